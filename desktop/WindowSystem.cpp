// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#if defined(Q_OS_LINUX)
namespace {

bool userChosePlatform(const QProcessEnvironment &environment, const QStringList &arguments)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return true;
    // Qt's own command-line option; it wins over the environment anyway.
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform")
            || argument.startsWith(QLatin1String("-platform=")) || argument.startsWith(QLatin1String("--platform=")))
            return true;
    }
    return false;
}

} // namespace

QByteArray PlatformForSession(const QProcessEnvironment &environment, const QStringList &arguments)
{
    if (userChosePlatform(environment, arguments))
        return {};
    const bool waylandSession = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
    const bool xServer = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    if (!waylandSession || !xServer)
        return {};
    // Should the X server not answer after all, Qt goes on to Wayland.
    return QByteArrayLiteral("xcb;wayland");
}

void ChooseWindowSystem(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QByteArray platform = PlatformForSession(QProcessEnvironment::systemEnvironment(), arguments);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

#endif

namespace {

constexpr Qt::WindowStates kResizingStates = Qt::WindowMaximized | Qt::WindowFullScreen;

bool holdsResizingState(const QWidget *window)
{
    return (window->windowState() & kResizingStates) && window->minimumSize() == window->maximumSize();
}

} // namespace

void KeepFixedSize(QWidget *window, const QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange || !holdsResizingState(window))
        return;
    // Not from within the report: on Wayland it arrives while Qt still handles
    // the compositor's maximised configure, and a request for the normal state
    // made then goes out before the maximised frame is committed, which
    // weston 14 never answers (the window stays at the maximised size). From
    // the event loop the request follows the committed frame.
    QTimer::singleShot(0, window, [window] {
        if (holdsResizingState(window))
            window->setWindowState(window->windowState() & ~kResizingStates);
    });
}

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void bringBack(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (!handle || !window->isVisible() || window->windowModality() == Qt::NonModal)
        return;
    if (onWayland()) {
        // The compositor hid the window and tells nobody, nor lets a client
        // undo it. A window shown anew is a new surface to it, shown
        // normally. Past QDialog's own setVisible, which would end the modal
        // loop.
        if (window->windowState() & Qt::WindowMinimized)
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->QWidget::setVisible(false);
        window->QWidget::setVisible(true);
        window->activateWindow();
        return;
    }
    // X11: asking for the normal state maps the window again, and the window
    // manager then shows it. The widget knows of the state only where the
    // window manager reported it; with no window manager nobody does, and
    // only the window itself holds the state asked for.
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    else if (handle->windowStates() & Qt::WindowMinimized)
        handle->setWindowStates(handle->windowStates() & ~Qt::WindowMinimized);
}

void bringBackSoon(QWidget *window)
{
    // Not from inside the state change itself.
    QTimer::singleShot(0, window, [window] { bringBack(window); });
}

} // namespace

void KeepWithinReach(QWidget *window, const QEvent *event)
{
    // The window manager's report, also of an iconify of its own: it reaches
    // the widget once. Qt 6.8 no longer emits the window's state signal for a
    // report that repeats a state asked for.
    if (event->type() == QEvent::WindowStateChange) {
        if (window->windowState() & Qt::WindowMinimized)
            bringBackSoon(window);
        return;
    }
    static constexpr char watched[] = "steuerlupeKeepsWithinReach";
    QWindow *handle = window->windowHandle();
    if (event->type() != QEvent::Show || !handle || handle->property(watched).toBool())
        return;
    handle->setProperty(watched, true);
    // The request itself, as the minimise button of Qt's own Wayland
    // decoration makes it: on Wayland and on an X server without a window
    // manager no report follows.
    QObject::connect(handle, &QWindow::windowStateChanged, window, [window](Qt::WindowState state) {
        if (state == Qt::WindowMinimized)
            bringBackSoon(window);
    });
}
