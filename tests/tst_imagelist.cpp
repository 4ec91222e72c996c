// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImageList.h"

#include "ImageTestSupport.h"

#include <QPainter>
#include <QTest>

namespace {

// Checks how TImageList::Draw paints an entry: the colours each style yields, with or without a
// mask, and the part of the picture a smaller target size takes. Both tests fill entry 0, draw it
// at (1, 1) on a plain canvas, then compare single pixels inside and around the target.
const QColor olive(128, 128, 0);

} // namespace

class tst_ImageList : public QObject
{
    Q_OBJECT
private slots:
    void imageListDrawStyles_data();
    void imageListDrawStyles();
    void drawTakesThePartFromTheTopLeftCorner();
};

void tst_ImageList::imageListDrawStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QColor>("atRed");
    QTest::addColumn<QColor>("atOlive");

    // Must equal the fill colour in the test body: a masked pixel drawn transparently is expected
    // to leave the canvas showing.
    const QColor canvas(10, 20, 30);
    QTest::newRow("normal, opaque") << int(TImageList::ildNormal) << false << QColor(255, 0, 0) << olive;
    QTest::newRow("normal, masked, background")
        << int(TImageList::ildNormal) << true << QColor(255, 0, 0) << QColor(0, 0, 255);
    QTest::newRow("transparent, masked") << int(TImageList::ildTransparent) << true << QColor(255, 0, 0) << canvas;
    QTest::newRow("transparent, opaque") << int(TImageList::ildTransparent) << false << QColor(255, 0, 0) << olive;
    // Each channel is averaged with white, rounded down: 128 gives (128 + 255) / 2 = 191, and 0
    // gives 127.
    QTest::newRow("blend with white") << int(TImageList::ildBlend50) << false << QColor(255, 127, 127)
                                      << QColor(191, 191, 127);
}

void tst_ImageList::imageListDrawStyles()
{
    QFETCH(int, style);
    QFETCH(bool, masked);
    QFETCH(QColor, atRed);
    QFETCH(QColor, atOlive);

    TImageList list(2, 1);
    list.Add();
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, olive);
    if (masked)
        list.ReplaceMasked(0, image, clOlive);
    else
        list.Replace(0, image);

    QImage canvas = Filled(4, 3, QColor(10, 20, 30));
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        list.Draw(painter, 0, 1, 1, 2, 1, TImageList::DrawStyle(style), clBlue, clWhite);
    }
    QCOMPARE(canvas.pixelColor(1, 1), atRed);
    QCOMPARE(canvas.pixelColor(2, 1), atOlive);
    // The target covers x 1 to 2 in row 1 only, so its neighbours keep the fill.
    QCOMPARE(canvas.pixelColor(0, 1), QColor(10, 20, 30));
    QCOMPARE(canvas.pixelColor(3, 1), QColor(10, 20, 30));
    QCOMPARE(canvas.pixelColor(1, 0), QColor(10, 20, 30));
}

void tst_ImageList::drawTakesThePartFromTheTopLeftCorner()
{
    TImageList list(4, 4);
    list.Add();
    QImage image = Filled(4, 4, Qt::red);
    // The one green pixel marks the picture's corner; a part taken from elsewhere would put red at
    // (1, 1).
    image.setPixelColor(0, 0, Qt::green);
    list.Replace(0, image);

    QImage canvas = Filled(6, 6, Qt::black);
    {
        QPainter painter(&canvas);
        // A 2 x 3 part of the 4 x 4 picture covers x 1 to 2 and y 1 to 3.
        list.Draw(painter, 0, 1, 1, 2, 3, TImageList::ildNormal);
    }
    QCOMPARE(canvas.pixelColor(1, 1), QColor(Qt::green));
    QCOMPARE(canvas.pixelColor(2, 3), QColor(Qt::red));
    QCOMPARE(canvas.pixelColor(3, 1), QColor(Qt::black)); // beyond dx
    QCOMPARE(canvas.pixelColor(1, 4), QColor(Qt::black)); // beyond dy
}

QTEST_MAIN(tst_ImageList)
#include "tst_imagelist.moc"
