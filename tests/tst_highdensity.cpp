// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonKinds.h"
#include "controls/Buttons2.h"
#include "platform/Color.h"

#include "ImageTestSupport.h"
#include "WindowTestSupport.h"

#include <QDialog>
#include <QSet>
#include <QTest>

// How the painted controls look on a screen with two device pixels per pixel.
class tst_HighDensity : public QObject
{
    Q_OBJECT

private slots:
    void glyphIsDrawnAtDevicePixels_data();
    void glyphIsDrawnAtDevicePixels();
    void kindGlyphStaysUnblurredAtDoubleDensity();
    void pressedOutlinesAreEvenAtDoubleDensity();
};

namespace {

// The widget as painted into an image of that pixel density.
QImage renderAt(QWidget *widget, qreal ratio)
{
    QImage image = Filled(qRound(widget->width() * ratio), qRound(widget->height() * ratio), Qt::magenta);
    image.setDevicePixelRatio(ratio);
    widget->render(&image);
    return image;
}

// Squares of one pixel in two colours, as fine as a picture can be.
QImage checkerboard(int width, int height, QRgb even, QRgb odd)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, (x + y) % 2 ? odd : even);
    return picture;
}

QRgb halfAndHalf(QRgb a, QRgb b)
{
    return qRgb((qRed(a) + qRed(b)) / 2, (qGreen(a) + qGreen(b)) / 2, (qBlue(a) + qBlue(b)) / 2);
}

} // namespace

void tst_HighDensity::glyphIsDrawnAtDevicePixels_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("down");
    QTest::newRow("up") << false << false;
    QTest::newRow("checked") << true << false;
    QTest::newRow("down") << false << true;
}

void tst_HighDensity::glyphIsDrawnAtDevicePixels()
{
    QFETCH(bool, checked);
    QFETCH(bool, down);
    // The glyph of a 40 x 20 button covers 36 x 16 pixels, 72 x 32 device
    // pixels at a density of 2: a picture of that size shows every one of its
    // pixels, none of them lost to drawing at half the density and enlarging.
    QWidget window;
    window.resize(60, 40);
    auto *button = new TBitBtn2(&window);
    button->setGeometry(10, 10, 40, 20);
    button->setFocusPolicy(Qt::NoFocus); // the focus rectangle would cross the glyph
    const QRgb yellow = qRgb(255, 255, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QImage picture = checkerboard(72, 32, yellow, blue);
    const TBitmap glyph(picture);
    button->setGlyph(&glyph);
    button->setCheckedLook(checked);
    window.show(); // the button makes its first image at the window's own density
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowTimeout));
    button->setDown(down);

    QVERIFY(!button->grab().isNull()); // painted once at density 1
    const QImage twice = renderAt(button, 2.0);
    const int origin = down ? 6 : 4; // the glyph's corner in device pixels, one pixel further when pressed
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb expected =
                checked ? halfAndHalf(picture.pixel(x, y), ColorToRGB(clWhite).rgb()) : picture.pixel(x, y);
            if (twice.pixel(origin + x, origin + y) != expected)
                ++wrong;
        }
    QCOMPARE(wrong, 0);
}

void tst_HighDensity::kindGlyphStaysUnblurredAtDoubleDensity()
{
    // The kind glyphs are pixel art: stretched over the face they stay blocky,
    // and no colour appears that the picture does not have.
    TBitBtn2 button;
    button.resize(89, 30);
    button.setKind(bkOK);
    const QImage &picture = KindGlyph(bkOK)->Image();
    const QSet<QRgb> colours = ColoursIn(picture, QRect(0, 0, picture.width() / 2, picture.height()));
    QCOMPARE_GT(colours.size(), 1);

    const QImage twice = renderAt(&button, 2.0);
    QCOMPARE(ColoursIn(twice, QRect(4, 4, 2 * 85, 2 * 26)), colours);
}

void tst_HighDensity::pressedOutlinesAreEvenAtDoubleDensity()
{
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    QDialog dialog;
    dialog.resize(120, 50);
    auto *button = new TBitBtn2(&dialog);
    button->setGeometry(10, 10, 89, 23);
    button->setColor(clRed);
    QVERIFY(ShowActive(&dialog));
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    button->setDown(true);

    // At a density of 2 each outline is two device pixels wide on every side:
    // the dark one along the edge, the shadow one inside it, then the face.
    const QImage twice = renderAt(button, 2.0);
    const QRgb frame = ColorToRGB(clWindowFrame).rgb();
    const QRgb shadow = ColorToRGB(clBtnShadow).rgb();
    const QRgb face = ColorToRGB(clRed).rgb();
    const int right = twice.width() - 1;
    const int bottom = twice.height() - 1;
    const int midX = twice.width() / 2;
    const int midY = twice.height() / 2;
    const QRgb expected[] = {frame, frame, shadow, shadow, face};
    for (int depth = 0; depth < 5; ++depth) {
        QCOMPARE(twice.pixel(depth, midY), expected[depth]);
        QCOMPARE(twice.pixel(right - depth, midY), expected[depth]);
        QCOMPARE(twice.pixel(midX, depth), expected[depth]);
        QCOMPARE(twice.pixel(midX, bottom - depth), expected[depth]);
    }
}

QTEST_MAIN(tst_HighDensity)
#include "tst_highdensity.moc"
