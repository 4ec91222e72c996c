// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What the window descriptions cannot say by themselves: fonts given by their
// height in pixels (Designer stores only point sizes; the dynamic property
// "fontPixelSize" carries the height, which also keeps the layout unscaled
// whatever the desktop's text size). Applies them to `root` and its children.
void ApplyFontPixelSizes(QWidget *root);
