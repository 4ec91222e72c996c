#pragma once

class QWidget;

// Gives the edit fields and group boxes below `root` the classic looks where
// the desktop's style differs: edit fields with a flat one-pixel border in the
// window-frame colour instead of a sunken one, and etched group box frames
// whose top line runs through the middle of a caption line. The style belongs
// to `root`.
void ApplyClassicLook(QWidget *root);
