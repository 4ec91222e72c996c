#include "WindowTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

bool ShowActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, kWindowTimeout))
        return false;
    return QTest::qWaitFor([window] { return window->isActiveWindow(); }, kWindowTimeout);
}
