// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Centres a top-level window on its screen's available area, frame and title
// bar included. Called while the window is being shown (from its show event),
// it places the window before it appears. A window manager adds its frame
// only after that, so the window is placed again, once, as soon as the frame
// is known. Where windows cannot place themselves (Wayland), this does nothing.
void CentreOnScreen(QWidget *window);

// CentreOnScreen at the first showing of the window; later showings keep
// wherever it was last, also after the user moved it.
void CentreAtFirstShow(QWidget *window);
