// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontSize.h"

#include <QFont>
#include <QtMath>

#include <algorithm>

namespace {

constexpr double kPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

bool isPixelSized(const QFont &font)
{
    // A font set in points reports a pixel size of -1.
    return font.pixelSize() > 0;
}

} // namespace

int PointSizeOf(const QFont &font)
{
    // 16 pixels give 16 × 72 / 96 = 12 points; 13 pixels give 9.75, rounded to 10.
    if (isPixelSized(font))
        return qRound(font.pixelSize() * kPointsPerInch / kPixelsPerInch);
    return qRound(font.pointSizeF());
}

void SetPointSize(QFont &font, int points)
{
    // 9 points become 12 pixels; zero or negative points are raised to size 1 in either unit.
    if (isPixelSized(font))
        font.setPixelSize(std::max(1, qRound(points * kPixelsPerInch / kPointsPerInch)));
    else
        font.setPointSize(std::max(1, points));
}
