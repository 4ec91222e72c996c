// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// A colour value as the windows' descriptions store it: 0x00BBGGRR for an RGB
// colour, or 0x80000000 plus a system colour index, resolved through the
// application palette when it is drawn.
using TColor = quint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;

constexpr bool IsSystemColor(TColor color)
{
    return (color & clSystemColor) != 0;
}

// Builds the RGB colour value 0x00BBGGRR.
constexpr TColor RGBColor(int red, int green, int blue)
{
    return TColor(red & 0xFF) | TColor(green & 0xFF) << 8 | TColor(blue & 0xFF) << 16;
}

// The colour that is drawn for a value. System colours come from
// QApplication::palette() (active group): clBtnFace is QPalette::Button,
// clBtnShadow QPalette::Dark, clWindowFrame QPalette::WindowText; the other
// system indices map to their nearest palette role. An RGB value gives its own
// colour; clNone gives Qt::transparent. The result is always opaque except for
// clNone.
QColor ColorToRGB(TColor color);
// The same, with system colours taken from `palette` (active group): for a
// control that draws with the colours its window fixes.
QColor ColorToRGB(TColor color, const QPalette &palette);

// The RGB colour value of a QColor (alpha is dropped); never a system colour.
TColor ColorFromQColor(const QColor &color);
