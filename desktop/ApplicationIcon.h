// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon: its own 32 x 32 picture, and the same motif drawn in the
// other sizes desktops ask for (16 to 256 pixels). A size is made into a
// picture only when asked for, and none is kept. It offers 16 to 64 pixels:
// X11 takes every size offered once for each window, Windows two, a Wayland
// compositor none, and the about box the 32 x 32 one; 128 and 256 pixels are
// there for whoever asks for them by size.
QIcon ApplicationIcon();
