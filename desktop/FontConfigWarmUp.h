// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// Reads the desktop's font configuration on a thread of its own while the
// application object connects to the window system. Where Qt draws text with
// fontconfig (Linux), the first font the windows ask for would otherwise read
// and parse every configuration file on the spot, the largest single cost of
// a start; the connection waits on the display server meanwhile and leaves a
// processor idle. Elsewhere, and where fontconfig is not loaded, it does
// nothing. Create one first thing in main(); call finished() before the first
// window is built, so that Qt finds the configuration ready and nobody reads
// it twice.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Whether the configuration is being (or was) read ahead: fontconfig was
    // found in the process.
    bool readsAhead() const { return m_readsAhead; }

    // Waits until the configuration is read.
    void finished();

private:
    std::thread m_reader;
    bool m_readsAhead = false;
};
