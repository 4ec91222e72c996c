/*
 * Steers Qt's platform choice on Linux through QT_QPA_PLATFORM, and takes back the maximising of
 * fixed-size windows. ChooseWindowSystem gathers arguments and environment, PlatformForSession
 * decides from these alone, and a non-empty answer goes back into the environment. Qt reads that
 * variable while the application object is constructed, so a later write would have no effect.
 */
#include "platform/WindowSystem.h"

#include <QEvent>
#include <QWidget>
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
    // Both must hold: WAYLAND_DISPLAY=wayland-0 with DISPLAY=:0 gives "xcb;wayland", while a
    // missing DISPLAY gives an empty value.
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

void KeepFixedSize(QWidget *window, const QEvent *event)
{
    // Equal minimum and maximum sizes mark a window as fixed. Clearing the flag below raises
    // another WindowStateChange, which finds the window no longer maximised and ends here.
    if (event->type() != QEvent::WindowStateChange || !(window->windowState() & Qt::WindowMaximized)
        || window->minimumSize() != window->maximumSize())
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
}
