// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

#include <chrono>
#include <functional>

// Opens documents and web addresses with the desktop's opener and tells the
// caller when nothing could open them.
namespace DesktopOpener {

// How long after the start an unsuccessful end of the opener still counts as
// a refusal. xdg-open answers within a second when it finds no way to open an
// address; without a desktop environment it runs the browser in the
// foreground and ends only when that browser ends, which says nothing about
// the request.
inline constexpr std::chrono::milliseconds kAnswerTime{5000};

using Refused = std::function<void()>;

// Hands `address` to the desktop and returns without waiting for the opener.
// `refused` runs at most once: when the opener cannot be started, or when it
// ends without success (an exit code other than 0, or a crash) within
// `answerTime`; then from the event loop, or before open() returns where the
// refusal is known at once.
// On Windows the opener is the shell's "open" request (ShellExecute, through
// QDesktopServices), which answers at once. Elsewhere it is xdg-open, started
// as a process without a shell with the address as its only argument; where
// xdg-open is missing, a browser the desktop names (BROWSER, x-www-browser),
// started the same way, and with neither the refusal comes at once. A
// sandboxed program (Flatpak, Snap) hands the address to Qt, which passes it
// to the desktop portal; the portal answers the user, not the program, so
// there a refusal is known only when Qt cannot hand the address on at all.
void open(const QUrl &address, Refused refused, std::chrono::milliseconds answerTime = kAnswerTime);

} // namespace DesktopOpener
