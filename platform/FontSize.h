// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFont;

// Font sizes in whole points, as a canvas's font size is set and read. The
// windows give their fonts by pixel height; at the 96 pixels per inch they
// are laid out for, points = pixels × 72 / 96.
int PointSizeOf(const QFont &font);

// Sets `font` to `points` points. A font given by pixel height stays one (at
// least one pixel high), so that it keeps its size whatever the screen's
// text size, as the rest of the window does.
void SetPointSize(QFont &font, int points);
