// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Color.h"

#include "ImageTestSupport.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

// Checks the conversion between TColor values and QColor in both directions, then the system
// colours, which take their value from the application palette. The fixed colours run as table
// rows through one slot. The palette slot swaps in its own application-wide palette, reads three
// system colours through it, and puts the original back before its last checks.
class tst_Color : public QObject
{
    Q_OBJECT
private slots:
    void colourValues_data();
    void colourValues();
    void systemColoursFollowTheApplicationPalette();
};

void tst_Color::colourValues_data()
{
    QTest::addColumn<TColor>("value");
    QTest::addColumn<QColor>("rgb");
    QTest::newRow("clBlack") << clBlack << QColor(0, 0, 0);
    QTest::newRow("clWhite") << clWhite << QColor(255, 255, 255);
    QTest::newRow("clGray") << clGray << QColor(128, 128, 128);
    QTest::newRow("clOlive") << clOlive << QColor(128, 128, 0);
    QTest::newRow("clGreen") << clGreen << QColor(0, 128, 0);
    QTest::newRow("clRed") << clRed << QColor(255, 0, 0);
    QTest::newRow("clBlue") << clBlue << QColor(0, 0, 255);
    // Three different bytes expose a swapped channel: red comes from the low byte 0x56, green from
    // 0x34, blue from 0x12.
    QTest::newRow("mixed") << TColor(0x123456) << QColor(0x56, 0x34, 0x12);
}

void tst_Color::colourValues()
{
    QFETCH(TColor, value);
    QFETCH(QColor, rgb);
    QCOMPARE(ColorToRGB(value), rgb);
    QCOMPARE(ColorFromQColor(rgb), value);
    QVERIFY(!IsSystemColor(value));
}

void tst_Color::systemColoursFollowTheApplicationPalette()
{
    const QPalette original = QApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::Button, QColor(11, 22, 33));
    palette.setColor(QPalette::Dark, QColor(44, 55, 66));
    palette.setColor(QPalette::WindowText, QColor(77, 88, 99));
    QApplication::setPalette(palette);
    QCOMPARE(ColorToRGB(clBtnFace), QColor(11, 22, 33));
    QCOMPARE(ColorToRGB(clBtnShadow), QColor(44, 55, 66));
    QCOMPARE(ColorToRGB(clWindowFrame), QColor(77, 88, 99));
    QApplication::setPalette(original);
    // Asking again for a colour already resolved above shows that ColorToRGB follows the restored
    // palette and keeps no earlier answer.
    QCOMPARE(ColorToRGB(clBtnFace), original.color(QPalette::Active, QPalette::Button));
    QCOMPARE(clBtnFace, TColor(0x8000000F));
    QCOMPARE(clWindowFrame, TColor(0x80000006));
    QCOMPARE(clBtnShadow, TColor(0x80000010));
    QCOMPARE(ColorToRGB(clNone).alpha(), 0);
}

QTEST_MAIN(tst_Color)
#include "tst_color.moc"
