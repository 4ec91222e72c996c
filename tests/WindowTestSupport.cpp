#include "WindowTestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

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

namespace {

// Notes whether the window was ever reported maximised.
class MaximiseWatch : public QObject
{
public:
    explicit MaximiseWatch(QWidget *window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowStateChange
            && (m_window->windowState() & Qt::WindowMaximized))
            seen = true;
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

MaximiseAnswer RequestMaximise(QWidget *window)
{
    MaximiseWatch watch(window);
    window->windowHandle()->setWindowStates(window->windowHandle()->windowStates() | Qt::WindowMaximized);
    if (!QTest::qWaitFor([&] { return watch.seen; }, 3000))
        return MaximiseAnswer::None;
    const bool back = QTest::qWaitFor(
        [&] {
            return !(window->windowState() & Qt::WindowMaximized)
                   && !(window->windowHandle()->windowStates() & Qt::WindowMaximized);
        },
        kWindowTimeout);
    return back ? MaximiseAnswer::TakenBack : MaximiseAnswer::Stayed;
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
