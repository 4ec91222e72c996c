// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Color.h"

#include <QApplication>
#include <QPalette>

namespace {

// System colour indices of the original palette and the palette role that
// plays the same part in Qt.
QPalette::ColorRole roleFor(quint32 index)
{
    switch (index) {
    case 1:
        return QPalette::Window; // desktop
    case 4:
        return QPalette::Window; // menu
    case 5:
        return QPalette::Base; // window
    case 6:
        return QPalette::WindowText; // window frame
    case 7:
        return QPalette::WindowText; // menu text
    case 8:
        return QPalette::Text; // window text
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button; // button face
    case 16:
        return QPalette::Dark; // button shadow
    case 17:
        return QPalette::PlaceholderText; // grey text
    case 18:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light; // button highlight
    case 21:
        return QPalette::Shadow; // 3D dark shadow
    case 22:
        return QPalette::Midlight; // 3D light
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor ColorToRGB(TColor color)
{
    return ColorToRGB(color, QApplication::palette());
}

QColor ColorToRGB(TColor color, const QPalette &palette)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    if (IsSystemColor(color)) {
        QColor resolved = palette.color(QPalette::Active, roleFor(color & 0xFF));
        resolved.setAlpha(255);
        return resolved;
    }
    return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

TColor ColorFromQColor(const QColor &color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}
