// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bitmap.h"

#include "ImageTestSupport.h"

#include <QTest>

// Checks a bitmap class through its pictures and its change handler: each load or assignment made
// with a handler set must call it exactly once, whether the new picture comes from another bitmap,
// from itself, from null or from a load that fails.
class tst_Bitmap : public QObject
{
    Q_OBJECT
private slots:
    void bitmapAssignCopiesAndNotifies();
    void bitmapTransparentColourIsTheBottomLeftPixel();
    void bitmapMissingResourceGivesEmpty();
};

void tst_Bitmap::bitmapAssignCopiesAndNotifies()
{
    TBitmap source(Filled(5, 3, Qt::red));
    TBitmap target;
    int changes = 0;
    TBitmap *sender = nullptr;
    target.OnChange = [&](TBitmap *from) {
        ++changes;
        sender = from;
    };

    target.Assign(&source);
    QCOMPARE(changes, 1);
    QCOMPARE(sender, &target);
    QCOMPARE(target.Width(), 5);
    QCOMPARE(target.Height(), 3);

    source.LoadFromImage(Filled(5, 3, Qt::blue));
    QCOMPARE(target.Image().pixelColor(0, 0), QColor(Qt::red)); // a copy, not a view

    // Assigning a bitmap to itself keeps the picture but still counts as a change.
    target.Assign(&target);
    QCOMPARE(changes, 2);
    QCOMPARE(target.Image().pixelColor(0, 0), QColor(Qt::red));

    target.Assign(nullptr);
    QCOMPARE(changes, 3);
    QVERIFY(target.Empty());
    QCOMPARE(target.Width(), 0);
}

void tst_Bitmap::bitmapTransparentColourIsTheBottomLeftPixel()
{
    QImage image = Filled(4, 3, Qt::white);
    image.setPixelColor(0, 2, QColor(1, 2, 3));
    QCOMPARE(TBitmap(image).TransparentColor(), RGBColor(1, 2, 3));

    // Qt's default colour table makes index 0 black, so the clWhite expected here does not come
    // from the corner pixel. A bitmap without a picture gives clNone.
    QImage mono(4, 3, QImage::Format_Mono);
    mono.fill(0);
    QCOMPARE(TBitmap(mono).TransparentColor(), clWhite);
    QCOMPARE(TBitmap().TransparentColor(), clNone);
}

void tst_Bitmap::bitmapMissingResourceGivesEmpty()
{
    TBitmap bitmap(Filled(2, 2, Qt::red));
    int changes = 0;
    bitmap.OnChange = [&](TBitmap *) { ++changes; };
    // A failed load drops the red picture instead of keeping it, and still notifies once.
    QVERIFY(!bitmap.LoadFromFile(QStringLiteral(":/glyphs/NOSUCH.bmp")));
    QVERIFY(bitmap.Empty());
    QCOMPARE(changes, 1);
}

QTEST_MAIN(tst_Bitmap)
#include "tst_bitmap.moc"
