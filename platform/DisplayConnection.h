// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Watches the application object's connection to the window system. Qt ends
// a program whose display cannot be reached with an abort, a core dump and
// the advice to reinstall it; while a DisplayConnection lives, that end
// becomes one line on standard error that names the display tried, and exit
// status 1. What Qt says on the way is held back and passed on once the
// connection stands. Create one before the application object and call
// established() right after it.
class DisplayConnection
{
public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection &) = delete;
    DisplayConnection &operator=(const DisplayConnection &) = delete;

    // Passes on what Qt said while connecting, and watches no longer.
    void established();
};

// The line said when no display answers, for the platforms Qt tried (in
// order, e.g. "xcb", "wayland"), in German for a German locale. `display` and
// `waylandDisplay` are the values of DISPLAY and WAYLAND_DISPLAY.
QString NoDisplayMessage(const QStringList &platforms, const QString &display, const QString &waylandDisplay,
                         bool german);
