#pragma once

#include "app/haupt.h"
#include "app/info.h"

#include "WindowTestSupport.h"

#include <QPointer>
#include <QStringList>

#include <memory>

// The calculator's windows for one test, made as the program makes them: the
// main window and its about box, not shown yet. The error boxes and message
// dialogs they would show are recorded instead, and a stand-in opener catches
// the addresses their links open. Decimal comma.
struct MainWindowFixture
{
    MainWindowFixture();
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    FakeOpener opener;   // the address catcher
    QStringList errors;  // the texts of the error boxes
    QStringList dialogs; // the message dialogs, as "caption|text"
    std::unique_ptr<TForm1> form;
    QPointer<TInfoBox> box; // owned by the form
};
