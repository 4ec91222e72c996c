// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageTestSupport.h"

#include <QEvent>
#include <QWidget>

// Makes one-colour pictures and answers questions about an image by visiting its pixels one at a
// time. Counting and collecting colours first settle their area through areaOf; the two box
// searches share boxWhere and differ only in the test they hand it. Pixels are compared as whole
// QRgb values, so on an RGB32 image, whose alpha reads as 255, a translucent colour matches
// nothing.
QImage Filled(int width, int height, const QColor &colour)
{
    return Filled(QSize(width, height), colour);
}

QImage Filled(QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

namespace {

QRect areaOf(const QImage &image, const QRect &area)
{
    return area.isNull() ? image.rect() : area;
}

// The smallest rectangle around the pixels for which `take` holds.
template<typename Take>
QRect boxWhere(const QImage &image, Take take)
{
    // Starts null and grows by union: hits at (2,3) and (5,4) give a box at 2,3 of size 4x2.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (take(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

int CountColour(const QImage &image, const QColor &colour, const QRect &area)
{
    const QRect where = areaOf(image, area);
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=.
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            count += image.pixel(x, y) == colour.rgba();
    return count;
}

QSet<QRgb> ColoursIn(const QImage &image, const QRect &area)
{
    const QRect where = areaOf(image, area);
    QSet<QRgb> colours;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

QRect BoxOf(const QImage &image, const QColor &colour)
{
    return boxWhere(image, [&](QRgb pixel) { return pixel == colour.rgba(); });
}

QRect BoxOfAllBut(const QImage &image, const QColor &colour)
{
    return boxWhere(image, [&](QRgb pixel) { return pixel != colour.rgba(); });
}

PaintCounter::PaintCounter(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++count;
    return false;
}
