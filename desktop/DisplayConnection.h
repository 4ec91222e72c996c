// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
