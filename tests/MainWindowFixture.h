// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/haupt.h"
#include "app/info.h"

#include "WindowTestSupport.h"

#include <QMetaType>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <memory>

// The main window's five result fields, in the order VAT, net, new price,
// rise in euros, rise in per cent.
inline const char *const kResultNames[] = {"AktMwstEdit", "NettoPreisEdit", "NeuerPreisEdit", "PreisIncAbsEdit",
                                           "PreisIncProzEdit"};
// The results the window shows at its first showing, from the inputs of its
// window description (149,00 at 16 and 18 per cent).
inline const QStringList kStartResults{"20,55", "128,45", "151,57", "2,57", "1,72"};
// Texts that no recalculation writes: marked results show which ones a
// recalculation (or a part of one) has written.
inline const QStringList kSentinels{"r1", "r2", "r3", "r4", "r5"};

// The address the links of both windows open: the maker's site, with the
// program named as the visitor's source.
inline const QString kSiteAddress = QStringLiteral("http://www.steuerlupe.example/?srcid=steuerlupe");

// One of the calculator's two windows.
enum class Window { Main, About };
Q_DECLARE_METATYPE(Window)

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

    // The texts of the five result fields, in the order of kResultNames.
    QStringList results() const;
    // Writes the sentinels into the result fields.
    void markResults();

    QWidget *window(Window which) const;
    // The named control of the window (or the window itself).
    template<typename T>
    T *child(Window which, const char *name) const
    {
        return Child<T>(window(which), name);
    }
    // The check of both windows' layout tables: the control's class (exactly:
    // a base class or a subclass is another control), its parent's name and
    // its geometry, where a width of -1 means sized to its text (a label whose
    // whole text fits).
    void checkPlacement(Window which, const char *name, const QString &className, const QString &parentName,
                        const QRect &geometry) const;
    // Shows the window active: the main window, or the about box opened
    // without waiting for it to close (modal, as "&Info" shows it). False
    // when it never got there.
    [[nodiscard]] bool showActive(Window which);

    FakeOpener opener;   // the address catcher
    QStringList errors;  // the texts of the error boxes
    QStringList dialogs; // the message dialogs, as "caption|text"
    std::unique_ptr<TForm1> form;
    QPointer<TInfoBox> box; // owned by the form
};
