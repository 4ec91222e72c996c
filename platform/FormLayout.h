#pragma once

class QWidget;

// What the window descriptions cannot say by themselves: fonts given by their
// height in pixels (Designer stores only point sizes; the dynamic property
// "fontPixelSize" carries the height, which also keeps the layout unscaled
// whatever the desktop's text size), and the placement at first showing.
void ApplyFontPixelSizes(QWidget *root);

// Moves a top-level window so that its frame stands in the middle of its
// screen's available area, never beyond the area's top or left edge.
void PlaceInMiddleOfScreen(QWidget *window);
