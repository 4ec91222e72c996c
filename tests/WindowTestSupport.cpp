#include "WindowTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

bool CanActivateWindows()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

bool CanPlaceWindows()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

bool CanUseClipboard()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

bool WaitActive(QWidget *window)
{
    if (!CanActivateWindows())
        return QTest::qWaitForWindowExposed(window, kWindowTimeout);
    return QTest::qWaitForWindowActive(window, kWindowTimeout);
}

bool ShowActive(QWidget *window)
{
    window->show();
    if (!CanActivateWindows())
        return QTest::qWaitForWindowExposed(window, kWindowTimeout);
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, kWindowTimeout))
        return false;
    return QTest::qWaitFor([window] { return window->isActiveWindow(); }, kWindowTimeout);
}

QStringList ResultTexts(const QWidget *mainWindow)
{
    QStringList texts;
    for (const char *name : kResultNames)
        texts.append(Child<QLineEdit>(mainWindow, name)->text());
    return texts;
}

void MarkResults(QWidget *mainWindow)
{
    for (int i = 0; i < 5; ++i)
        Child<QLineEdit>(mainWindow, kResultNames[i])->setText(kSentinels[i]);
}
