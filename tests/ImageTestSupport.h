// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>

class QEvent;
class QWidget;

// What the tests of painted controls share: plain pictures and canvases, and
// questions about the colours of an image. A colour matches a pixel exactly,
// alpha included.

// An image of that size in one colour (Format_RGB32).
QImage Filled(int width, int height, const QColor &colour);
QImage Filled(QSize size, const QColor &colour);

// How many pixels of `area` (the whole image when it is null) have the colour.
int CountColour(const QImage &image, const QColor &colour, const QRect &area = QRect());

// The colours of the pixels of `area` (the whole image when it is null).
QSet<QRgb> ColoursIn(const QImage &image, const QRect &area = QRect());

// The smallest rectangle around the pixels of the colour; null when there are none.
QRect BoxOf(const QImage &image, const QColor &colour);
// The smallest rectangle around the pixels of any other colour: what was
// painted on a canvas of that colour.
QRect BoxOfAllBut(const QImage &image, const QColor &colour);

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget);
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The message of the EInvalidOperation that an image size refused by an image
// list raises.
inline const QString kInvalidImageSize = QStringLiteral("Ungültige Bildgröße");

// The message of the exception of type Fault that `body` throws, or "" when it
// throws none.
template<typename Fault, typename Body>
QString MessageOf(Body &&body)
{
    try {
        body();
    } catch (const Fault &fault) {
        return QString::fromUtf8(fault.what());
    }
    return QString();
}
