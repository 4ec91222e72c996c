// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Buttons2.h"
#include "platform/DialogButtons.h"
#include "platform/ErrorBox.h"
#include "platform/Help.h"

#include "ImageTestSupport.h"
#include "WindowTestSupport.h"
#include "ui_glyphbutton.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTest>

#include <memory>

// Drives TBitBtn2 buttons in real windows and checks their properties, painting, activation and
// the way clicks and keys end a dialog. A recording style, installed once for the whole
// application, notes the frames and focus rectangles drawn, while grabbed images give the pixels.
// Error texts and help topics go through handlers into lists that init() empties before each test,
// and cleanup() fails a test that left an error text. Small fixtures build the windows; their
// open() or show() must succeed before a test relies on focus, activation or paint counts.
Q_DECLARE_METATYPE(TBitBtnKind)

namespace {

// The application's style, recording the button frames and focus rectangles it draws.
class RecordingStyle : public QProxyStyle
{
public:
    // One recorded drawing call, with the state and rectangle copied out of the style option,
    // which need not outlive the call.
    struct Call
    {
        PrimitiveElement element;
        State state;
        QRect rect;
    };
    QList<Call> calls;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // The override has to be const, so the list is changed through a const_cast. That is valid
        // because the style object itself is created non-const in initTestCase().
        if (element == PE_PanelButtonCommand || element == PE_FrameFocusRect)
            const_cast<RecordingStyle *>(this)->calls.append({element, option->state, option->rect});
        // Drawing still goes on to the real style, so grabbed images show what a user would see.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // Returns copies in drawing order, so a result stays usable after calls is cleared.
    QList<Call> callsOf(PrimitiveElement element) const
    {
        QList<Call> found;
        for (const Call &call : calls)
            if (call.element == element)
                found.append(call);
        return found;
    }
};

// The cast is unchecked and holds only once initTestCase() has installed the RecordingStyle. No
// test may replace the application style.
RecordingStyle *recordingStyle()
{
    return static_cast<RecordingStyle *>(QApplication::style());
}

// Resolves a TColor, system colours such as clBtnShadow included, to the form that QImage::pixel()
// returns.
QRgb rgb(TColor color)
{
    return ColorToRGB(color).rgb();
}

// A picture of two cells, as the kind glyphs are laid out.
const QSize kTwoCells(36, 18);

// How a test changes a button's glyph.
enum class GlyphChange { Assign, Resize, Transparent, Load };

// Lets pending update requests turn into paints.
void flushPaints()
{
    // Handling one event can post another, as an update request leads to a paint, so a single
    // round might stop too early.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A dialog with an edit field and three buttons, to be opened (open()). The
// buttons have no modal result, so clicking them leaves the dialog open.
struct DialogFixture
{
    // The order of the members matters. The dialog comes first because the widgets take it as
    // their parent, and the spies come last because they need the buttons. On destruction the
    // spies go first, and the dialog then deletes its children.
    QDialog dialog;
    QLineEdit *edit = new QLineEdit(&dialog);
    TBitBtn2 *first = new TBitBtn2(&dialog);
    TBitBtn2 *defaultButton = new TBitBtn2(&dialog);
    TBitBtn2 *cancelButton = new TBitBtn2(&dialog);
    QSignalSpy firstClicks{first, &QAbstractButton::clicked};
    QSignalSpy defaultClicks{defaultButton, &QAbstractButton::clicked};
    QSignalSpy cancelClicks{cancelButton, &QAbstractButton::clicked};

    DialogFixture()
    {
        dialog.resize(330, 100);
        edit->setGeometry(10, 10, 150, 24);
        first->setGeometry(10, 50, 100, 30);
        defaultButton->setGeometry(115, 50, 100, 30);
        cancelButton->setGeometry(220, 50, 100, 30);
        first->setText(QStringLiteral("Erster"));
        defaultButton->setText(QStringLiteral("Vorgabe"));
        defaultButton->setDefault(true);
        cancelButton->setText(QStringLiteral("Abbruch"));
        cancelButton->setCancel(true);
    }

    // Opens the dialog and waits until it is active; false when it never got there.
    [[nodiscard]] bool open() { return OpenActive(&dialog); }

    // Focus may arrive only after the window system has answered, hence the waiting check. By
    // default a failed check leaves just this function, so the calling test runs on, although it
    // is already marked as failed.
    void focus(QWidget *widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(widget->hasFocus());
    }

    // The order is first, default, cancel, the same as in the click lists of the data tables: {0,
    // 1, 0} means one click on the default button and none on the others.
    QList<int> clicks() const
    {
        return {int(firstClicks.count()), int(defaultClicks.count()), int(cancelClicks.count())};
    }
};

// A window with one button, 100 × 30, whose paints are counted once it is
// shown (show()). An edit field holds the focus, so the button is not the active one.
struct ShownButton
{
    // Declared before its children and the paint counter for the same reason as in DialogFixture:
    // they are built from it and from each other in this order.
    QWidget window;
    QLineEdit *edit = new QLineEdit(&window);
    TBitBtn2 *button = new TBitBtn2(&window);
    PaintCounter paints{button};

    ShownButton()
    {
        window.resize(200, 80);
        edit->setGeometry(10, 45, 100, 24);
        button->setGeometry(10, 10, 100, 30);
        // Asked for before the window is shown, so the edit field takes the focus when the window
        // becomes active and the button does not get it first.
        edit->setFocus();
    }

    // Shows the window and starts counting the paints that follow; false when
    // it never came on screen or the button took the active look.
    [[nodiscard]] bool show()
    {
        // An active look would add a focus rectangle and spoil the pixel checks, so it counts as a
        // failure. The paints of the first showing are flushed before the counter is reset;
        // otherwise they would be taken for repaints caused by the test.
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, kWindowTimeout) || button->ActiveLook())
            return false;
        flushPaints();
        paints.count = 0;
        return true;
    }
};

// A dialog with an edit field and an OK button as the about box has one:
// Default and Cancel, modal result mrOk. Not shown yet.
struct OkDialog
{
    // The dialog owns both widgets, so they live exactly as long as the fixture.
    QDialog dialog;
    QLineEdit *edit = new QLineEdit(&dialog);
    TBitBtn2 *ok = new TBitBtn2(&dialog);

    OkDialog()
    {
        dialog.resize(200, 100);
        edit->setGeometry(10, 10, 100, 24);
        ok->setGeometry(10, 50, 75, 25);
        ok->setText(QStringLiteral("OK"));
        ok->setDefault(true);
        // With both Default and Cancel set, Enter and Esc lead to the same button, and Esc
        // therefore ends the dialog with mrOk instead of mrCancel.
        ok->setCancel(true);
        ok->setModalResult(mrOk);
    }
};

} // namespace

Q_DECLARE_METATYPE(GlyphChange)

class tst_BitBtn2 : public QObject
{
    Q_OBJECT

private:
    // Filled by the error handler and compared with an empty list in cleanup(), so an unexpected
    // error text fails whichever test caused it.
    QStringList failures;
    QList<int> helpTopics;

private slots:
    void initTestCase()
    {
        // The application takes ownership of the style. This must run before init(), which already
        // casts the application style to RecordingStyle. The handlers capture this and stay
        // installed for all tests.
        QApplication::setStyle(new RecordingStyle);
        ErrorBox::setHandler([this](const QString &, const QString &text) { failures.append(text); });
        Help::setHandler([this](int topic) { helpTopics.append(topic); });
    }

    // Also drops drawing calls left over from the previous test. Tests that count calls clear the
    // list once more, just before they grab.
    void init()
    {
        failures.clear();
        helpTopics.clear();
        recordingStyle()->calls.clear();
    }

    void cleanup() { QCOMPARE(failures, QStringList()); }

    void newButtonHasTheDefaults()
    {
        TBitBtn2 button;
        QCOMPARE(button.Kind(), bkCustom);
        QCOMPARE(button.Style(), bsAutoDetect);
        QCOMPARE(button.Style3D(), 2);
        QCOMPARE(button.Shadow(), 1);
        QCOMPARE(button.Margin(), 0);
        QCOMPARE(button.NumGlyphs(), 1);
        QCOMPARE(button.Color(), clBtnFace);
        QCOMPARE(button.SelColor(), clWhite);
        QCOMPARE(button.Checked(), false);
        QCOMPARE(button.Transparent(), false);
        // Glyph() gives an object even when there is no picture, so emptiness is asked of the
        // bitmap, not tested with a null pointer.
        QVERIFY(button.Glyph()->Empty());
        QCOMPARE(button.Default(), false);
        QCOMPARE(button.Cancel(), false);
        QCOMPARE(button.ModalResult(), mrNone);
        QCOMPARE(button.ActiveLook(), false);
        // The properties answer by name as a window description sets them.
        QCOMPARE(button.property("Color").value<TColor>(), clBtnFace);
        QCOMPARE(button.property("SelColor").value<TColor>(), clWhite);
        QCOMPARE(button.property("Kind").value<TBitBtnKind>(), bkCustom);
    }

    void kindPresetsButtonAndKeepsCaption_data()
    {
        QTest::addColumn<TBitBtnKind>("kind");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("modalResult");
        QTest::newRow("bkOK") << bkOK << true << false << mrOk;
        QTest::newRow("bkCancel") << bkCancel << false << true << mrCancel;
        // Help and Close carry no modal result. What they do on a click is covered by
        // helpKindAsksForNearestHelpTopic() and closeKindEndsModalDialogWithCancel().
        QTest::newRow("bkHelp") << bkHelp << false << false << mrNone;
        QTest::newRow("bkYes") << bkYes << true << false << mrYes;
        QTest::newRow("bkNo") << bkNo << false << true << mrNo;
        QTest::newRow("bkClose") << bkClose << false << false << mrNone;
        QTest::newRow("bkAbort") << bkAbort << false << false << mrAbort;
        QTest::newRow("bkRetry") << bkRetry << false << false << mrRetry;
        QTest::newRow("bkIgnore") << bkIgnore << false << false << mrIgnore;
        QTest::newRow("bkAll") << bkAll << false << false << mrAll;
    }

    void kindPresetsButtonAndKeepsCaption()
    {
        QFETCH(TBitBtnKind, kind);
        QFETCH(bool, isDefault);
        QFETCH(bool, cancel);
        QFETCH(int, modalResult);
        // The empty caption matters as much as the set one: a kind must not fill in a text of its
        // own.
        for (const QString &caption : {QString(), QStringLiteral("&Weiter")}) {
            TBitBtn2 button;
            button.setText(caption);
            // Values that no kind has, so that every kind must set all three.
            button.setDefault(!isDefault);
            button.setCancel(!cancel);
            button.setModalResult(99);
            // Set by name, as a window description would do it. setProperty() returns false for a
            // property that is not declared or a value that cannot be converted, so the check also
            // guards the declaration.
            QVERIFY(button.setProperty("Kind", QVariant::fromValue(kind)));
            QCOMPARE(button.Default(), isDefault);
            QCOMPARE(button.Cancel(), cancel);
            QCOMPARE(button.ModalResult(), modalResult);
            QCOMPARE(button.NumGlyphs(), 2);
            QVERIFY(!button.Glyph()->Empty());
            // Compares the pictures themselves, so the test does not depend on whether the button
            // shares the bitmap that KindGlyph() returns.
            QCOMPARE(button.Glyph()->Image(), KindGlyph(kind)->Image());
            QCOMPARE(button.text(), caption);
            QCOMPARE(button.Kind(), kind);
        }
    }

    // A window description can give a button its picture; it is assigned
    // through the Glyph property like any other glyph.
    void glyphFromWindowDescription()
    {
        QDialog dialog;
        Ui::GlyphDialog ui;
        ui.setupUi(&dialog);
        TBitBtn2 *button = ui.YesBtn;
        QCOMPARE(button->Glyph()->Image(), KindGlyph(bkYes)->Image());
        QCOMPARE(button->NumGlyphs(), 2);
        // QImage equality includes the pixel format, and a pixmap may convert to another format
        // than the kind's picture has. Without the conversion equal pictures could compare as
        // different.
        QCOMPARE(button->property("Glyph").value<QPixmap>().toImage().convertToFormat(QImage::Format_RGB32),
                 KindGlyph(bkYes)->Image());
        // The picture matches bkYes, but a matching picture alone does not make the button that
        // kind; just setting Kind does.
        QCOMPARE(button->Kind(), bkCustom);
        QVERIFY(button->Transparent());
        // Painted: the check mark's green shows, the olive background is
        // the face colour (the description sets Transparent as well).
        const QImage face = button->grab().toImage();
        // A lower bound is enough for the check mark, since its exact pixel count depends on how
        // the glyph is drawn. The olive count has to be exactly zero, because one leftover pixel
        // would mean an incomplete mask.
        QCOMPARE_GT(CountColour(face, ColorToRGB(clGreen)), 10);
        QCOMPARE(CountColour(face, ColorToRGB(clOlive)), 0);
    }

    void customKindKeepsWhatTheKindSet()
    {
        TBitBtn2 button;
        button.setKind(bkNo);
        // Going to bkCustom changes the kind alone. Cancel, ModalResult, the cell count and the
        // picture remain as bkNo left them, so the order of the two calls is the point of the
        // test.
        button.setKind(bkCustom);
        QCOMPARE(button.Kind(), bkCustom);
        QCOMPARE(button.Cancel(), true);
        QCOMPARE(button.Default(), false);
        QCOMPARE(button.ModalResult(), mrNo);
        QCOMPARE(button.NumGlyphs(), 2);
        QCOMPARE(button.Glyph()->Image(), KindGlyph(bkNo)->Image());
    }

    void kindReadsCustomOnceItsValuesDiffer_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("changed");
        QTest::addColumn<bool>("restoredBeforeRead");
        QTest::addColumn<TBitBtnKind>("reads");
        QTest::newRow("ModalResult read while changed")
            << QByteArray("ModalResult") << QVariant(2) << false << bkCustom;
        // The value goes to 2 and back to mrOk with no read in between, so the button still reads
        // bkOK. The row above differs only in reading Kind while the value is 2, and that loses
        // the kind for good.
        QTest::newRow("ModalResult restored before read") << QByteArray("ModalResult") << QVariant(2) << true << bkOK;
        QTest::newRow("Default read while changed") << QByteArray("Default") << QVariant(false) << false << bkCustom;
        QTest::newRow("Cancel read while changed") << QByteArray("Cancel") << QVariant(true) << false << bkCustom;
        QTest::newRow("Cancel restored before read") << QByteArray("Cancel") << QVariant(true) << true << bkOK;
        // The cell count and the caption take no part in the comparison, so the kind survives
        // although they no longer have the values it had after setKind().
        QTest::newRow("NumGlyphs is not compared") << QByteArray("NumGlyphs") << QVariant(1) << false << bkOK;
        QTest::newRow("Caption is not compared")
            << QByteArray("Caption") << QVariant(QStringLiteral("Ja")) << false << bkOK;
    }

    void kindReadsCustomOnceItsValuesDiffer()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, changed);
        QFETCH(bool, restoredBeforeRead);
        QFETCH(TBitBtnKind, reads);
        TBitBtn2 button;
        button.setKind(bkOK);
        // Taken after setKind(), so restoring puts back the value the kind had set and not the
        // default of a new button.
        const QVariant original = button.property(property);
        QVERIFY(button.setProperty(property, changed));
        if (restoredBeforeRead)
            button.setProperty(property, original);
        // This read is part of the test, not a mere look. Values that differ at this moment turn
        // the kind into bkCustom lastingly, which is why the second read further down expects the
        // same answer even with the original value back.
        QCOMPARE(button.Kind(), reads);
        // Restoring afterwards does not bring a lost kind back.
        button.setProperty(property, original);
        QCOMPARE(button.Kind(), reads);
    }

    void glyphChangesDecideTheKind_data()
    {
        QTest::addColumn<GlyphChange>("change");
        QTest::addColumn<TBitBtnKind>("reads");
        QTest::addColumn<bool>("showsBlue"); // the new blue picture, where there is one
        QTest::newRow("Glyph assigned") << GlyphChange::Assign << bkCustom << true;
        QTest::newRow("resized") << GlyphChange::Resize << bkCustom << false;
        QTest::newRow("Transparent changed") << GlyphChange::Transparent << bkCustom << false;
        // Loading into the existing bitmap keeps the kind, whereas assigning a glyph loses it.
        // Both must show the new picture.
        QTest::newRow("picture loaded into Glyph") << GlyphChange::Load << bkYes << true;
    }

    void glyphChangesDecideTheKind()
    {
        QFETCH(GlyphChange, change);
        QFETCH(TBitBtnKind, reads);
        QFETCH(bool, showsBlue);
        ShownButton shown;
        QVERIFY(shown.show());
        TBitBtn2 *button = shown.button;
        button->setKind(bkYes);
        flushPaints();
        // Setting the kind repaints the button as well. Flushing and resetting here makes sure
        // that the count below belongs to the change under test.
        shown.paints.count = 0;
        const QImage blue = Filled(kTwoCells, Qt::blue);
        switch (change) {
        case GlyphChange::Assign: {
            // The bitmap is gone at the end of this block, before the button is painted again, so
            // the test also relies on setGlyph() not holding on to the pointer.
            const TBitmap picture(blue);
            button->setGlyph(&picture);
            break;
        }
        // Only the width changes, from 100 to 90, and that is already enough to make the kind read
        // bkCustom.
        case GlyphChange::Resize:
            button->resize(90, 30);
            break;
        case GlyphChange::Transparent:
            button->setTransparent(true);
            break;
        case GlyphChange::Load:
            button->Glyph()->LoadFromImage(blue);
            break;
        }
        flushPaints();
        QCOMPARE_GT(shown.paints.count, 0);
        QCOMPARE(button->Kind(), reads);
        // A new picture shows at once: the old state images were dropped.
        const QImage look = button->grab().toImage();
        // The button has no caption and the blue fills both cells, so this point is blue whichever
        // cell is drawn. In the rows without a new picture it must not be blue.
        QCOMPARE(look.pixel(20, 15) == QColor(Qt::blue).rgb(), showsBlue);
    }

    void settersRepaintAsTheirRulesSay_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("repaints");
        QTest::addColumn<QVariant>("stored");
        // Wraps a TColor so that it can stand in a QVariant column next to integers and booleans.
        const auto color = [](TColor c) { return QVariant::fromValue(c); };
        // Color is the exception among these rows: it repaints even when the value stays the same.
        // The other "same" rows expect no paint.
        QTest::newRow("Color same") << QByteArray("Color") << color(clBtnFace) << true << color(clBtnFace);
        QTest::newRow("Color other") << QByteArray("Color") << color(clRed) << true << color(clRed);
        QTest::newRow("Shadow same") << QByteArray("Shadow") << QVariant(1) << false << QVariant(1);
        QTest::newRow("Shadow other") << QByteArray("Shadow") << QVariant(3) << true << QVariant(3);
        QTest::newRow("Style same") << QByteArray("Style") << QVariant::fromValue(bsAutoDetect) << false
                                    << QVariant::fromValue(bsAutoDetect);
        QTest::newRow("Style other") << QByteArray("Style") << QVariant::fromValue(bsNew) << true
                                     << QVariant::fromValue(bsNew);
        QTest::newRow("Style3D same") << QByteArray("Style3D") << QVariant(2) << false << QVariant(2);
        QTest::newRow("Style3D other") << QByteArray("Style3D") << QVariant(7) << true << QVariant(7);
        QTest::newRow("Margin same") << QByteArray("Margin") << QVariant(0) << false << QVariant(0);
        QTest::newRow("Margin -1") << QByteArray("Margin") << QVariant(-1) << true << QVariant(-1);
        // -1 is the lowest margin accepted. -2 is dropped without a repaint, and the margin stays
        // at 0.
        QTest::newRow("Margin -2 ignored") << QByteArray("Margin") << QVariant(-2) << false << QVariant(0);
        QTest::newRow("Checked same") << QByteArray("Checked") << QVariant(false) << false << QVariant(false);
        QTest::newRow("Checked other") << QByteArray("Checked") << QVariant(true) << true << QVariant(true);
        QTest::newRow("SelColor same") << QByteArray("SelColor") << color(clWhite) << false << color(clWhite);
        QTest::newRow("SelColor other") << QByteArray("SelColor") << color(clBlack) << true << color(clBlack);
        QTest::newRow("NumGlyphs same") << QByteArray("NumGlyphs") << QVariant(1) << false << QVariant(1);
        // The count is held between 1 and 4: 7 is stored as 4, and 0 leaves 1. The row with 0
        // still repaints although the stored value does not change, unlike the ignored margin.
        QTest::newRow("NumGlyphs 7 capped") << QByteArray("NumGlyphs") << QVariant(7) << true << QVariant(4);
        QTest::newRow("NumGlyphs 0 kept") << QByteArray("NumGlyphs") << QVariant(0) << true << QVariant(1);
        QTest::newRow("Transparent same") << QByteArray("Transparent") << QVariant(false) << false << QVariant(false);
        QTest::newRow("Transparent other") << QByteArray("Transparent") << QVariant(true) << true << QVariant(true);
        // Cancel and ModalResult have no effect on the look, so changing them must not cause a
        // paint.
        QTest::newRow("Cancel") << QByteArray("Cancel") << QVariant(true) << false << QVariant(true);
        QTest::newRow("ModalResult") << QByteArray("ModalResult") << QVariant(3) << false << QVariant(3);
    }

    void settersRepaintAsTheirRulesSay()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(bool, repaints);
        QFETCH(QVariant, stored);
        ShownButton shown;
        QVERIFY(shown.show());
        QVERIFY(shown.button->setProperty(property, value));
        flushPaints();
        // Asks only whether there was a paint, since several update requests may be merged into
        // one.
        QCOMPARE(shown.paints.count > 0, repaints);
        // Read back through the property, so capped and ignored values show up as what was really
        // stored.
        QCOMPARE(shown.button->property(property), stored);
    }

    void closeKindEndsModalDialogWithCancel_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("clicked"); // clicked() emitted
        // Closing the dialog takes the place of the click: the ways through the button's own
        // handling emit no clicked() at all.
        QTest::newRow("mouse") << Source::Mouse << 0;
        QTest::newRow("space") << Source::Space << 0;
        QTest::newRow("enter") << Source::Enter << 0;
        QTest::newRow("mnemonic") << Source::Mnemonic << 0;
        QTest::newRow("Click()") << Source::ClickCall << 0;
        // Qt's click() through the base class emits clicked by itself.
        QTest::newRow("QAbstractButton::click()") << Source::BaseClickCall << 1;
    }

    void closeKindEndsModalDialogWithCancel()
    {
        QFETCH(Source, source);
        QFETCH(int, clicked);
        // Enter goes to the focused button and a mnemonic to the active window.
        if (source == Source::Enter || source == Source::Mnemonic)
            SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        QDialog dialog;
        dialog.resize(200, 80);
        auto *button = new TBitBtn2(&dialog);
        button->setGeometry(10, 10, 100, 30);
        button->setText(QStringLiteral("&Zu"));
        button->setKind(bkClose);
        // Differs from the expected mrCancel, so a result taken from the button's own ModalResult
        // would be noticed.
        button->setModalResult(mrYes);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QSignalSpy finished(&dialog, &QDialog::finished);
        QVERIFY(OpenActive(&dialog));

        act(source, button);
        // Waits, because the end of the dialog may come through the event loop and not within
        // act().
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), mrCancel);
        QCOMPARE(dialog.result(), mrCancel);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(clicks.count(), clicked);
    }

    void helpKindAsksForNearestHelpTopic_data()
    {
        QTest::addColumn<int>("formTopic");
        QTest::addColumn<int>("panelTopic");
        QTest::addColumn<int>("buttonTopic");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<int>("clicked"); // clicked() emitted
        // A topic of 0 means none. The search goes from the button outwards and takes the first
        // topic set: with 100 on the dialog and 55 on the panel it asks for 55, and a 7 on the
        // button wins over both.
        QTest::newRow("form") << 100 << 0 << 0 << QList<int>{100} << 0;
        QTest::newRow("nearer panel") << 100 << 55 << 0 << QList<int>{55} << 0;
        QTest::newRow("button itself") << 100 << 55 << 7 << QList<int>{7} << 0;
        // With no topic anywhere in the chain the button acts as an ordinary one and emits
        // clicked(). In the other rows the help request replaces the click.
        QTest::newRow("none: plain click") << 0 << 0 << 0 << QList<int>() << 1;
    }

    void helpKindAsksForNearestHelpTopic()
    {
        QFETCH(int, formTopic);
        QFETCH(int, panelTopic);
        QFETCH(int, buttonTopic);
        QFETCH(QList<int>, asked);
        QFETCH(int, clicked);
        QWidget owner;
        // Should the search go past the dialog, the last row would ask for 999 instead of for
        // nothing.
        Help::setContext(&owner, 999); // the dialog's owner window is not part of its chain
        QDialog dialog(&owner);
        dialog.resize(200, 80);
        auto *panel = new QWidget(&dialog);
        panel->setGeometry(0, 0, 200, 80);
        // The button is a child of the panel, not of the dialog, which puts the panel's topic
        // between the two.
        auto *button = new TBitBtn2(panel);
        button->setGeometry(10, 10, 100, 30);
        button->setKind(bkHelp);
        Help::setContext(&dialog, formTopic);
        Help::setContext(panel, panelTopic);
        Help::setContext(button, buttonTopic);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kWindowTimeout));

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(helpTopics, asked);
        QCOMPARE(clicks.count(), clicked);
        // Asking for help must not end the dialog, whether or not a topic was found.
        QVERIFY(dialog.isVisible());
    }

    void dialogKeysClickTheRightButton_data()
    {
        QTest::addColumn<bool>("focusOnEdit");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("clicks"); // first, default, cancel
        const int none = Qt::NoModifier;
        QTest::newRow("Enter on a focused button") << false << int(Qt::Key_Return) << none << QList<int>{1, 0, 0};
        // The keypad key has its own key code and carries the keypad modifier, so a test for
        // Key_Return without modifiers alone would miss it.
        QTest::newRow("keypad Enter on a focused button")
            << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QList<int>{1, 0, 0};
        // Ctrl makes Enter mean nothing here, neither for the focused button nor, in the edit
        // field, for the default one.
        QTest::newRow("Ctrl+Enter on a focused button")
            << false << int(Qt::Key_Return) << int(Qt::ControlModifier) << QList<int>{0, 0, 0};
        QTest::newRow("Enter in the edit") << true << int(Qt::Key_Return) << none << QList<int>{0, 1, 0};
        QTest::newRow("Ctrl+Enter in the edit")
            << true << int(Qt::Key_Return) << int(Qt::ControlModifier) << QList<int>{0, 0, 0};
        QTest::newRow("Esc in the edit") << true << int(Qt::Key_Escape) << none << QList<int>{0, 0, 1};
        // Esc goes to the cancel button even while another button has the focus; Enter, in
        // contrast, goes to the focused button before the default one.
        QTest::newRow("Esc on a focused button") << false << int(Qt::Key_Escape) << none << QList<int>{0, 0, 1};
        QTest::newRow("Shift+Esc in the edit")
            << true << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << QList<int>{0, 0, 0};
    }

    void dialogKeysClickTheRightButton()
    {
        QFETCH(bool, focusOnEdit);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, clicks);
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        DialogFixture f;
        QVERIFY(f.open());
        // The cast gives both branches of the conditional one common type, as QLineEdit and
        // TBitBtn2 pointers do not convert to each other.
        QWidget *target = focusOnEdit ? static_cast<QWidget *>(f.edit) : f.first;
        f.focus(target);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.clicks(), clicks);
        // Matters most in the rows with no click: a key the buttons do not take must not close the
        // dialog by way of QDialog either.
        QVERIFY(f.dialog.isVisible());
    }

    void disabledCancelButtonTakesNoEsc()
    {
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        DialogFixture f;
        QVERIFY(f.open());
        // Disabled after opening, with the Cancel property still set. Only the clicks are checked
        // afterwards, not whether the dialog stays open.
        f.cancelButton->setEnabled(false);
        f.focus(f.edit);
        QTest::keyClick(f.edit, Qt::Key_Escape);
        QCOMPARE(f.clicks(), (QList<int>{0, 0, 0}));
    }

    void doubleClickGivesTwoClicks()
    {
        ShownButton shown;
        QVERIFY(shown.show());
        QSignalSpy clicks(shown.button, &QAbstractButton::clicked);
        // As the windowing system reports a double click: the second press comes as the double click.
        QTest::mouseClick(shown.button, Qt::LeftButton);
        QTest::mouseDClick(shown.button, Qt::LeftButton);
        // mouseDClick() delivers the second press alone. The button emits clicked() on release, so
        // without this line the count would stay at 1.
        QTest::mouseRelease(shown.button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 2);
    }

    void closingDialogEndsWithCancel_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("close box") << false;
        QTest::newRow("Esc without a Cancel button") << true;
    }

    void closingDialogEndsWithCancel()
    {
        QFETCH(bool, byEsc);
        QDialog dialog;
        auto *button = new TBitBtn2(&dialog);
        // A result other than mrCancel, so that the test would notice if closing went through the
        // button. The button is not marked as Cancel, so Esc is left to the dialog.
        button->setModalResult(mrOk);
        auto *edit = new QLineEdit(&dialog);
        edit->move(0, 40);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QVERIFY(OpenActive(&dialog));
        edit->setFocus();
        if (byEsc)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), mrCancel);
        QCOMPARE(clicks.count(), 0);
    }

    void releasedLookShowsFrameAndFace()
    {
        ShownButton shown;
        QVERIFY(shown.show());
        TBitBtn2 *button = shown.button;
        button->setColor(clRed);
        // Discards the calls from showing and recolouring the button, so that the single frame
        // expected below comes from the grab alone.
        recordingStyle()->calls.clear();
        const QImage look = button->grab().toImage();
        const QRgb red = rgb(clRed);
        // The face inside the frame's edge, one pixel of the edge at the top and left.
        QCOMPARE(look.pixel(1, 15), red);
        QCOMPARE(look.pixel(50, 1), red);
        QCOMPARE(look.pixel(97, 15), red);
        QCOMPARE(look.pixel(50, 27), red);
        QCOMPARE(look.pixel(50, 15), red);
        // The edge is uneven: one pixel at the top and left, two at the bottom and right. In a
        // button of 100 × 30 the face covers columns 1 to 97 and rows 1 to 27, and column 98 and
        // row 28 already belong to the edge.
        QCOMPARE_NE(look.pixel(98, 15), red);
        QCOMPARE_NE(look.pixel(50, 28), red);
        // Not the active button: no focus rectangle.
        QCOMPARE(look.pixel(3, 15), red);
        const auto frames = recordingStyle()->callsOf(QStyle::PE_PanelButtonCommand);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.at(0).rect, QRect(0, 0, 100, 30));
        QVERIFY(frames.at(0).state & QStyle::State_Enabled);
        QVERIFY(recordingStyle()->callsOf(QStyle::PE_FrameFocusRect).isEmpty());
    }

    void activeLooks_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::newRow("released") << false;
        QTest::newRow("pressed") << true;
    }

    void activeLooks()
    {
        QFETCH(bool, pressed);
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        DialogFixture f;
        QVERIFY(f.open());
        TBitBtn2 *button = f.first;
        button->setColor(clRed);
        // Without a caption no letters can cover the points sampled below.
        button->setText(QString());
        f.focus(button);
        QVERIFY(button->ActiveLook());
        // Set directly and not with the mouse, so the state holds during the grab and no click
        // follows. It comes after the focus change, as the active look is checked first.
        button->setDown(pressed);
        recordingStyle()->calls.clear();
        const QImage look = button->grab().toImage();
        const QRgb red = rgb(clRed);
        if (pressed) {
            // Dark outline along the edge, the shadow outline inside it, then the face.
            for (const QPoint p : {QPoint(0, 15), QPoint(99, 15), QPoint(50, 0), QPoint(50, 29)})
                QCOMPARE(look.pixel(p), rgb(clWindowFrame));
            for (const QPoint p : {QPoint(1, 15), QPoint(98, 15), QPoint(50, 1), QPoint(50, 28)})
                QCOMPARE(look.pixel(p), rgb(clBtnShadow));
            QCOMPARE(look.pixel(2, 15), red);
            // Pressed and active, the button draws its own outlines and does not ask the style for
            // a frame at all.
            QVERIFY(recordingStyle()->callsOf(QStyle::PE_PanelButtonCommand).isEmpty());
        } else {
            for (const QPoint p : {QPoint(0, 0), QPoint(0, 15), QPoint(99, 29)})
                QCOMPARE_NE(look.pixel(p), rgb(clWindowFrame));
            QCOMPARE(recordingStyle()->callsOf(QStyle::PE_PanelButtonCommand).size(), 1);
        }
        // The focus rectangle 3 pixels inside the edge, the face around it.
        QCOMPARE(look.pixel(2, 15), red);
        QCOMPARE_NE(look.pixel(3, 15), red);
        QCOMPARE_NE(look.pixel(96, 15), red);
        const auto focusRects = recordingStyle()->callsOf(QStyle::PE_FrameFocusRect);
        QCOMPARE(focusRects.size(), 1);
        // Three pixels are taken off each side: 100 - 6 = 94 and 30 - 6 = 24. The rectangle thus
        // covers columns 3 to 96, the two sampled above.
        QCOMPARE(focusRects.at(0).rect, QRect(3, 3, 94, 24));
    }

    void pressedLookMovesGlyphAndUsesShadowOutline()
    {
        ShownButton shown;
        QVERIFY(shown.show());
        TBitBtn2 *button = shown.button;
        button->setColor(clRed);
        button->Glyph()->LoadFromImage(Filled(kTwoCells, Qt::blue));
        const QRgb blue = QColor(Qt::blue).rgb();
        QImage look = button->grab().toImage();
        // With no caption and a margin of 0 the glyph is stretched over the face, so two opposite
        // corners are enough to fix its position and size.
        QCOMPARE(look.pixel(2, 2), blue);
        QCOMPARE(look.pixel(97, 27), blue);
        button->setDown(true);
        look = button->grab().toImage();
        // Not active and not focused: no dark outline, only the shadow outline.
        QCOMPARE_NE(look.pixel(0, 15), rgb(clWindowFrame));
        QCOMPARE(look.pixel(1, 15), rgb(clBtnShadow));
        // The released glyph began in column 2. Moved one pixel right and down it begins at (3,
        // 3), which uncovers the face here, and its far corner goes from (97, 27) to (98, 28).
        QCOMPARE(look.pixel(2, 15), rgb(clRed));
        QCOMPARE(look.pixel(3, 3), blue);
        QCOMPARE(look.pixel(98, 28), blue); // the moved glyph keeps its size
    }

    void disabledLookHasNoGlyphAndAnInactiveFrame()
    {
        ShownButton shown;
        QVERIFY(shown.show());
        TBitBtn2 *button = shown.button;
        // Gives the disabled look something to draw in grey; the glyph must not appear at all.
        button->setText(QStringLiteral("OK"));
        button->Glyph()->LoadFromImage(Filled(kTwoCells, Qt::blue));
        button->setEnabled(false);
        recordingStyle()->calls.clear();
        const QImage look = button->grab().toImage();
        QCOMPARE(CountColour(look, QColor(Qt::blue)), 0);
        QCOMPARE_GT(CountColour(look, ColorToRGB(clGray)), 0);
        const auto frames = recordingStyle()->callsOf(QStyle::PE_PanelButtonCommand);
        QCOMPARE(frames.size(), 1);
        // The frame is still drawn by the style, but with a state that lacks the enabled flag.
        QVERIFY(!(frames.at(0).state & QStyle::State_Enabled));
    }

    void defaultButtonIsActiveWhileNoButtonHasFocus()
    {
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        DialogFixture f;
        QVERIFY(f.open());
        f.focus(f.edit);
        QVERIFY(f.defaultButton->ActiveLook());
        QVERIFY(!f.first->ActiveLook());
        QVERIFY(!f.cancelButton->ActiveLook());
        QImage look = f.defaultButton->grab().toImage();
        // Column 3 is the left side of the focus rectangle and column 2 is bare face. They differ
        // when the rectangle is drawn and are equal, as checked further down, when it is not.
        QCOMPARE_NE(look.pixel(3, 15), look.pixel(2, 15));

        // The active look repaints at once, without waiting for the event loop.
        PaintCounter paints(f.defaultButton);
        f.first->setFocus(Qt::TabFocusReason);
        QVERIFY(f.first->hasFocus());
        // No events are processed between the focus change and this check, so an update that was
        // merely scheduled would leave the count at 0.
        QCOMPARE_GT(paints.count, 0);
        QVERIFY(!f.defaultButton->ActiveLook());
        QVERIFY(f.first->ActiveLook());
        look = f.defaultButton->grab().toImage();
        QCOMPARE(look.pixel(3, 15), look.pixel(2, 15));

        f.focus(f.edit);
        QVERIFY(f.defaultButton->ActiveLook());
        QVERIFY(!f.first->ActiveLook());

        // Default changed while the edit has the focus: the active button follows at once.
        f.defaultButton->setDefault(false);
        // The old default is cleared first, so there are never two defaults at once.
        f.cancelButton->setDefault(true);
        QVERIFY(!f.defaultButton->ActiveLook());
        QVERIFY(f.cancelButton->ActiveLook());
        QTest::keyClick(f.edit, Qt::Key_Return);
        // The cancel button is now the default as well, so Enter in the edit field counts as a
        // click on the third button.
        QCOMPARE(f.clicks(), (QList<int>{0, 0, 1}));
    }

    void aboutBoxOkButtonEndsDialogWithOk_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("focusOnEdit"); // else on the button
        QTest::newRow("mouse click") << Source::Mouse << false;
        QTest::newRow("Enter on the button") << Source::Enter << false;
        // Esc too ends with mrOk, because the button is its dialog's Cancel button and its modal
        // result decides.
        QTest::newRow("Esc on the button") << Source::Escape << false;
        QTest::newRow("Enter in the edit") << Source::Enter << true;
        QTest::newRow("Esc in the edit") << Source::Escape << true;
        QTest::newRow("QAbstractButton::click()") << Source::BaseClickCall << false;
    }

    void aboutBoxOkButtonEndsDialogWithOk()
    {
        QFETCH(Source, source);
        QFETCH(bool, focusOnEdit);
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        OkDialog box;
        QDialog &dialog = box.dialog;
        TBitBtn2 *ok = box.ok;
        // Shadow and selection colour are changed from their defaults to show that they influence
        // neither the kind nor the way the dialog ends.
        ok->setShadow(0);
        ok->setSelColor(clBlack);
        QCOMPARE(ok->Kind(), bkCustom);
        QVERIFY(ok->Glyph()->Empty());
        QSignalSpy clicks(ok, &QAbstractButton::clicked);
        QSignalSpy finished(&dialog, &QDialog::finished);
        QVERIFY(OpenActive(&dialog));
        QWidget *focus = focusOnEdit ? static_cast<QWidget *>(box.edit) : ok;
        focus->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(focus->hasFocus());
        QVERIFY(ok->ActiveLook());

        // The widget with the focus is passed along as well, since in the last rows the key goes
        // to the edit field and not to the button.
        act(source, ok, focus);

        // Exactly one end and one click: a key handled both by the button and by QDialog itself
        // would show up as a second end or as a wrong result.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), mrOk);
        QCOMPARE(dialog.result(), mrOk);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(clicks.count(), 1);
    }

    void clickSetsResultThenRunsHandlerThenEndsDialog_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("handlerKeepsOpen");
        // Each source gives two rows, one whose handler lets the dialog end and one whose handler
        // holds it open.
        for (const auto &[name, source] : {std::pair{"mouse", Source::Mouse}, std::pair{"enter", Source::Enter},
                                           std::pair{"escape", Source::Escape}, std::pair{"space", Source::Space}}) {
            QTest::addRow("%s", name) << source << false;
            QTest::addRow("%s, handler keeps it open", name) << source << true;
        }
    }

    // The dialog's result is set before the handlers run, they see the dialog
    // still shown, and one that sets the result back to mrNone keeps it open.
    void clickSetsResultThenRunsHandlerThenEndsDialog()
    {
        QFETCH(Source, source);
        QFETCH(bool, handlerKeepsOpen);
        OkDialog box;
        QDialog &dialog = box.dialog;
        TBitBtn2 *ok = box.ok;
        bool seenVisible = false;
        // Neither mrNone nor mrOk, so a handler that never ran cannot pass for one that saw a
        // result.
        int seenResult = -1;
        // The lambda captures by reference, so clearing handlerKeepsOpen later changes what the
        // same connection does on the next click. Setting the result to mrNone works because the
        // button looks at the dialog's result again after the handlers have run.
        connect(ok, &QAbstractButton::clicked, &dialog, [&] {
            seenVisible = dialog.isVisible();
            seenResult = dialog.result();
            if (handlerKeepsOpen)
                dialog.setResult(mrNone);
        });
        QSignalSpy finished(&dialog, &QDialog::finished);
        QVERIFY(OpenActive(&dialog));

        act(source, ok);
        QVERIFY(seenVisible);
        QCOMPARE(seenResult, mrOk);
        QCOMPARE(dialog.isVisible(), handlerKeepsOpen);
        // A dialog kept open must not have emitted finished() either; hiding and showing it again
        // would be noticed here.
        QCOMPARE(finished.count(), handlerKeepsOpen ? 0 : 1);
        QCOMPARE(dialog.result(), handlerKeepsOpen ? mrNone : mrOk);

        // Kept open, the next click ends it as usual.
        if (handlerKeepsOpen) {
            // From here on the handler leaves the result alone, so the second click goes the
            // ordinary way and brings the one finished() expected in total.
            handlerKeepsOpen = false;
            act(source, ok);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(finished.count(), 1);
            QCOMPARE(dialog.result(), mrOk);
        }
        QCOMPARE(failures, QStringList());
    }

    void okButtonEndsExecWithOk()
    {
        OkDialog box;
        int result = mrNone;
        // Should the key not end it, the dialog ends with a result no button has.
        QVERIFY(WhileModal([&] { result = box.dialog.exec(); },
                           [&](QDialog *) {
                               // Runs while exec() is in its own event loop. The key press ends
                               // that loop, and only then does exec() return and result get its
                               // value.
                               box.ok->setFocus();
                               QTest::keyClick(box.ok, Qt::Key_Return);
                           }));
        QCOMPARE(result, mrOk);
    }
};

// Creates the QApplication that widgets and styles need before the first test runs.
QTEST_MAIN(tst_BitBtn2)
#include "tst_bitbtn2.moc"
