#include "app/haupt.h"
#include "app/info.h"
#include "controls/Buttons2.h"
#include "controls/NumEd.h"
#include "platform/Color.h"
#include "platform/Locale.h"

#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <memory>


// What a screen reader learns about the controls of both windows, and how the
// painted controls look on a screen with two device pixels per pixel.
class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void numberFieldIsNamedByItsLabel_data();
    void numberFieldIsNamedByItsLabel();
    void buttonIsNamedByItsCaption_data();
    void buttonIsNamedByItsCaption();
    void bitmapButtonNameFollowsItsCaption();
    void linkSaysThatItOpensTheWebSite_data();
    void linkSaysThatItOpensTheWebSite();
    void everyTabStopHasAName_data();
    void everyTabStopHasAName();

    void glyphIsDrawnAtDevicePixels_data();
    void glyphIsDrawnAtDevicePixels();
    void kindGlyphStaysUnblurredAtDoubleDensity();
    void pressedOutlinesAreEvenAtDoubleDensity();

private:
    QWidget *control(const QString &window, const QString &name) const;

    std::unique_ptr<TForm1> m_form;
    TInfoBox *m_box = nullptr; // owned by m_form
};

namespace {

QAccessibleInterface *accessible(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(widget->objectName()));
    return iface;
}

QString nameOf(QWidget *widget)
{
    return accessible(widget)->text(QAccessible::Name);
}

// The widget as painted into an image of that pixel density.
QImage renderAt(QWidget *widget, qreal ratio)
{
    QImage image(qRound(widget->width() * ratio), qRound(widget->height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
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

void tst_Accessibility::initTestCase()
{
    SetDecimalSeparator(u',');
}

void tst_Accessibility::init()
{
    m_form = std::make_unique<TForm1>();
    m_box = new TInfoBox(m_form.get());
}

void tst_Accessibility::cleanup()
{
    m_form.reset();
    m_box = nullptr;
}

QWidget *tst_Accessibility::control(const QString &window, const QString &name) const
{
    QWidget *root = window == QLatin1String("box") ? static_cast<QWidget *>(m_box) : m_form.get();
    auto *found = root->findChild<QWidget *>(name);
    if (!found)
        qFatal("no control %s in %s", qPrintable(name), qPrintable(window));
    return found;
}

void tst_Accessibility::numberFieldIsNamedByItsLabel_data()
{
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("AktPreisEdit") << "Label1" << "aktueller Preis" << false;
    QTest::newRow("AktMwstSatzEdit") << "Label2" << "aktueller Mwst.-Satz" << false;
    QTest::newRow("AktMwstEdit") << "Label6" << "akt. enthaltene Mwst." << true;
    QTest::newRow("NettoPreisEdit") << "Label8" << "Nettopreis" << true;
    QTest::newRow("NeuerMwstSatzEdit") << "Label10" << "neuer Mwst.-Satz" << false;
    QTest::newRow("NeuerPreisEdit") << "Label12" << "neuer Preis" << true;
    QTest::newRow("PreisIncAbsEdit") << "Label14" << "Preiserhöhung absolut" << true;
    QTest::newRow("PreisIncProzEdit") << "Label16" << "Preiserhöhung prozentual" << true;
}

void tst_Accessibility::numberFieldIsNamedByItsLabel()
{
    QFETCH(QString, labelName);
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QWidget *field = control(QStringLiteral("form"), QString::fromLatin1(QTest::currentDataTag()));
    auto *label = qobject_cast<QLabel *>(control(QStringLiteral("form"), labelName));
    QVERIFY(label);

    QAccessibleInterface *iface = accessible(field);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The name is the label as the window shows it, without its colon.
    QCOMPARE(label->text(), name + u':');
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(bool(iface->state().readOnly), readOnly);
    // The value read out is the number shown.
    QCOMPARE(iface->text(QAccessible::Value), qobject_cast<TNumEditQ *>(field)->text());

    // The label is announced as the field's label, and it is the one beside it.
    QCOMPARE(label->buddy(), field);
    const auto labels = iface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), label);
    QVERIFY(label->y() + label->height() / 2 > field->y());
    QVERIFY(label->y() < field->y() + field->height());
}

void tst_Accessibility::buttonIsNamedByItsCaption_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::newRow("LoeschBtn") << "form" << "Neu";
    for (int i = 1; i <= 6; ++i) {
        const QByteArray button = "Button" + QByteArray::number(i);
        QTest::newRow(button.constData()) << "form" << QString::number(16 + i);
    }
    QTest::newRow("OKBtn") << "box" << "OK";
}

void tst_Accessibility::buttonIsNamedByItsCaption()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    auto *button = qobject_cast<QAbstractButton *>(control(window, QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(button);
    QAccessibleInterface *iface = accessible(button);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), QAccessible::Button);
    QVERIFY(iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

void tst_Accessibility::bitmapButtonNameFollowsItsCaption()
{
    // The button paints its caption itself; the name still comes from it, also
    // for a kind button and after the caption changed.
    TBitBtn2 button;
    button.setKind(bkOK);
    QCOMPARE(nameOf(&button), QString());
    QVERIFY(button.setProperty("Caption", QStringLiteral("&Übernehmen")));
    QCOMPARE(nameOf(&button), QStringLiteral("Übernehmen"));
    QVERIFY(button.setProperty("Caption", QStringLiteral("Schließen")));
    QCOMPARE(nameOf(&button), QStringLiteral("Schließen"));
}

void tst_Accessibility::linkSaysThatItOpensTheWebSite_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Label19") << "form";
    QTest::newRow("Label1") << "box";
}

void tst_Accessibility::linkSaysThatItOpensTheWebSite()
{
    QFETCH(QString, window);
    QWidget *link = control(window, QString::fromLatin1(QTest::currentDataTag()));
    QAccessibleInterface *iface = accessible(link);
    QCOMPARE(iface->text(QAccessible::Name), MakerWebHost());
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Öffnet die Website im Browser"));
}

void tst_Accessibility::everyTabStopHasAName_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "form";
    QTest::newRow("about box") << "box";
}

void tst_Accessibility::everyTabStopHasAName()
{
    QFETCH(QString, window);
    QWidget *root = window == QLatin1String("box") ? static_cast<QWidget *>(m_box) : m_form.get();
    int tabStops = 0;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->window() != root || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        ++tabStops;
        QVERIFY2(!nameOf(widget).trimmed().isEmpty(), qPrintable(widget->objectName()));
    }
    QCOMPARE(tabStops, window == QLatin1String("box") ? 1 : 15);
}

void tst_Accessibility::glyphIsDrawnAtDevicePixels_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("down");
    QTest::newRow("up") << false << false;
    QTest::newRow("checked") << true << false;
    QTest::newRow("down") << false << true;
}

void tst_Accessibility::glyphIsDrawnAtDevicePixels()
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
    button->setChecked(checked);
    window.show(); // the button makes its first image at the window's own density
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowTimeout));
    button->setDown(down);

    QVERIFY(!button->grab().isNull()); // painted once at density 1
    const QImage twice = renderAt(button, 2.0);
    const int origin = down ? 6 : 4; // the glyph's corner in device pixels, one pixel further when pressed
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb expected = checked ? halfAndHalf(picture.pixel(x, y), ColorToRGB(clWhite).rgb())
                                          : picture.pixel(x, y);
            if (twice.pixel(origin + x, origin + y) != expected)
                ++wrong;
        }
    QCOMPARE(wrong, 0);
}

void tst_Accessibility::kindGlyphStaysUnblurredAtDoubleDensity()
{
    // The kind glyphs are pixel art: stretched over the face they stay blocky,
    // and no colour appears that the picture does not have.
    TBitBtn2 button;
    button.resize(89, 30);
    button.setKind(bkOK);
    const QImage &picture = KindGlyph(bkOK)->Image();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() / 2; ++x)
            colours.insert(picture.pixel(x, y));
    QVERIFY(colours.size() > 1);

    const QImage twice = renderAt(&button, 2.0);
    QSet<QRgb> seen;
    for (int y = 4; y < 4 + 2 * 26; ++y)
        for (int x = 4; x < 4 + 2 * 85; ++x)
            seen.insert(twice.pixel(x, y));
    QCOMPARE(seen, colours);
}

void tst_Accessibility::pressedOutlinesAreEvenAtDoubleDensity()
{
    SKIP_WITHOUT_ACTIVATION();
    QDialog dialog;
    dialog.resize(120, 50);
    auto *button = new TBitBtn2(&dialog);
    button->setGeometry(10, 10, 89, 23);
    button->setColor(clRed);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(WaitActive(&dialog));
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

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
