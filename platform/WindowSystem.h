#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// How the program meets the desktop's window system. In a Wayland session it
// prefers the session's X server (XWayland) where there is one: through X11
// the desktop's window manager centres the main window at its first showing,
// keeps the about box on top and draws the frames without a maximise button
// and without resize handles, while a Wayland client can do none of the
// three. Without XWayland, or when the user chose a platform, nothing changes.

// The Qt platform to ask for, as a QT_QPA_PLATFORM value, or an empty value
// when Qt's own choice stands. `arguments` are the program's command line.
QByteArray PlatformForSession(const QProcessEnvironment &environment, const QStringList &arguments);

// Applies that choice to this process; call it before the application object.
void ChooseWindowSystem(int argc, char **argv);
