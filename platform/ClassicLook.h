// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

class QWidget;

// Gives the edit fields and group boxes below `root` the classic looks where
// the desktop's style differs: edit fields with a flat one-pixel border in the
// window-frame colour instead of a sunken one, and etched group box frames
// whose top line runs through the middle of a caption line. The style belongs
// to `root`.
void ApplyClassicLook(QWidget *root);

// The classic system colours as a palette: white fields with black text,
// button faces RGB(212,208,200) with black text, navy selection, grey for
// disabled text, pale yellow tooltips.
QPalette ClassicPalette();

// Fills every colour role that `window`'s description leaves open with the
// classic system colour. A window that fixes some of its colours (its
// background, its text) gets the rest fixed with them, so that what is drawn
// on its background (field faces, buttons, the menu bar's text) keeps the
// contrast it was designed with on a dark desktop palette too. The roles
// children fix themselves stay theirs.
void ApplyClassicColours(QWidget *window);
