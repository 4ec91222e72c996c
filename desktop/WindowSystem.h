// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

class QEvent;
class QWidget;

// How the program meets the desktop's window system. In a Wayland session it
// prefers the session's X server (XWayland) where there is one: through X11
// the desktop's window manager centres the main window at its first showing,
// keeps the about box on top and draws the frames without a maximise button
// and without resize handles, while a Wayland client can do none of the
// three. Without XWayland, or when the user chose a platform, nothing changes.

#if defined(Q_OS_LINUX)
// The Qt platform to ask for, as a QT_QPA_PLATFORM value, or an empty value
// when Qt's own choice stands. `arguments` are the program's command line.
QByteArray PlatformForSession(const QProcessEnvironment &environment, const QStringList &arguments);

// Applies that choice to this process; call it before the application object.
// (Linux only: elsewhere Qt has one window system.)
void ChooseWindowSystem(int argc, char **argv);
#endif

// Takes back a maximised or full-screen state that the window system reports
// for a window of fixed size. Qt's own Wayland decoration draws a maximise
// button whatever the window's flags and size limits, and some X11 window
// managers (openbox) grant a full-screen request to any window; this makes
// both do nothing. Call it from the window's changeEvent().
void KeepFixedSize(QWidget *window, const QEvent *event);

// Takes back a minimised state of a modal window while it is shown: its
// parent takes no input meanwhile, so a minimised modal window would leave
// the program without a window to use. Qt's own Wayland decoration offers to
// minimise any window, and a Wayland compositor never tells the client that a
// window is minimised, nor lets it undo that: the window is shown anew there.
// On X11 it asks for the normal state again, whether the window manager
// reported the state or there is none. Call it from the window's showEvent()
// and changeEvent().
void KeepWithinReach(QWidget *window, const QEvent *event);
