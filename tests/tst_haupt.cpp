// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/haupt.h"
#include "controls/NumEd.h"

#include "ImageTestSupport.h"
#include "MainWindowFixture.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <tuple>

// Drives the whole VAT calculator window through simulated keyboard, mouse and clipboard input,
// and compares geometry, fonts, pixels, focus, texts and reported errors with fixed expectations.
// Each test function, and each data row, runs on a window of its own that init() builds and
// cleanup() destroys. Tests usually show that window, feed input fields through type() or paste(),
// then read the five result texts in the order tax, net price, new price, increase, increase in
// percent. Where it matters whether a recalculation took place, markResults() puts sentinel texts
// into the results first: a sentinel still there afterwards means that the result was not written.
class tst_Haupt : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // QtTest pairs this with layout() by name alone: a function whose name ends in _data supplies
    // the rows for the slot without that ending. Rename both together, or the test runs without
    // its rows.
    void layout_data();
    void layout();
    void windowFrame();
    void numberFieldLooks_data();
    void numberFieldLooks();
    void fonts_data();
    void fonts();
    void panelsAndBevel();

    void firstShowRecalculatesAndFocusesNothing();
    void tabOrder();

    void workedExamples_data();
    void workedExamples();
    void typedCharacterByCharacter();
    void faults_data();
    void faults();
    void rateMinus100TypedAfterMinus10();
    void pasteOfOneMegabyte_data();
    void pasteOfOneMegabyte();

    void quickRateButtons_data();
    void quickRateButtons();
    void quickRateButtonShowingItsRateDoesNotRecalculate();
    void neuClearsPriceAndFocusesIt();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void beendenClosesWindow_data();
    void beendenClosesWindow();

    void longValuesShowTheirStart();

private:
    // Sends one key per character, so the form sees each intermediate text: typing "-10" passes
    // through "-" and "-1". Use paste() when the intermediate texts must not be calculated.
    void type(TNumEditQ *field, const QString &text);
    // Replaces the content in one step from the system clipboard. Callers first check
    // CanUseClipboard(), since the text travels through the real clipboard.
    void paste(TNumEditQ *field, const QString &text);
    // A borrowed pointer into the fixture, valid only between init() and cleanup(). Don't keep it
    // beyond a test.
    TForm1 *form() const { return m_main->form.get(); }

    // Owns the fixture and through it the window under test. It is empty before the first init()
    // and after each cleanup().
    std::unique_ptr<MainWindowFixture> m_main;
};

namespace {

// Renders the widget afresh for each call, children included, and reads one pixel in the widget's
// own coordinates. For many pixels of one widget, grab once and keep the image, as
// numberFieldLooks() does.
QColor pixelAt(QWidget *widget, QPoint pos)
{
    return widget->grab().toImage().pixelColor(pos);
}

} // namespace

void tst_Haupt::init()
{
    // QtTest calls init() before each data row too, so no row inherits texts, focus or errors from
    // the one before.
    m_main = std::make_unique<MainWindowFixture>();
}

void tst_Haupt::cleanup()
{
    // Destroying the window here matters: the assignment in init() would build the new fixture
    // before it released the old one, and two main windows would exist for a moment. QtTest calls
    // cleanup() also after a failed or skipped test.
    m_main.reset();
}

// Types into a field as a user would: click into it, select everything, type.
void tst_Haupt::type(TNumEditQ *field, const QString &text)
{
    // The click gives the field the focus, which also makes the field that had it before rewrite
    // its own text. Ctrl+A then selects the old text, so that the first key replaces it.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Without a character to replace the selection, the old text has to be deleted explicitly.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

void tst_Haupt::paste(TNumEditQ *field, const QString &text)
{
    // The clipboard must be filled before Ctrl+V. The paste then replaces the selection, so a
    // field going from "16,00" to "-100" never holds "-1" or "-10".
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void tst_Haupt::layout_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    // Relative to the parent widget: Label1 at (24, 32) in GroupBox1, itself at (12, 14), lies at
    // (36, 46) in the central widget.
    QTest::addColumn<QRect>("geometry"); // width and height -1: sized to its text

    // The row's name is the object name of the control; layout() takes it back from
    // currentDataTag(). A new control needs a row here under exactly its object name.
    auto row = [](const char *name, const char *cls, const char *parent, int x, int y, int w, int h) {
        QTest::newRow(name) << QString::fromLatin1(cls) << QString::fromLatin1(parent) << QRect(x, y, w, h);
    };
    auto text = [&row](const char *name, const char *parent, int x, int y) {
        row(name, "QLabel", parent, x, y, -1, -1);
    };
    // The number fields share one size, 89 x 25. numberFieldLooks() relies on it for its corner
    // pixels (88, 24), so change both together.
    auto number = [&row](const char *name, const char *parent, int x, int y) {
        row(name, "TNumEditQ", parent, x, y, 89, 25);
    };
    row("Label3", "QLabel", "centralwidget", 32, 214, 497, 17);
    row("Label20", "QLabel", "centralwidget", 32, 228, 497, 19);
    row("GroupBox1", "QGroupBox", "centralwidget", 12, 14, 521, 185);
    row("GroupBox3", "QGroupBox", "centralwidget", 12, 260, 521, 185);
    row("Panel1", "QLabel", "centralwidget", 8, 11, 57, 21);
    row("Panel2", "QLabel", "centralwidget", 8, 257, 57, 21);
    row("Panel3", "QFrame", "centralwidget", 12, 460, 521, 33);

    text("Label1", "GroupBox1", 24, 32);
    number("AktPreisEdit", "GroupBox1", 184, 27);
    text("Label4", "GroupBox1", 288, 32);
    row("LoeschBtn", "TButton", "GroupBox1", 440, 27, 64, 25);
    text("Label2", "GroupBox1", 24, 64);
    number("AktMwstSatzEdit", "GroupBox1", 184, 59);
    text("Label5", "GroupBox1", 288, 64);
    row("Bevel2", "QFrame", "GroupBox1", 24, 96, 481, 9);
    text("Label6", "GroupBox1", 24, 112);
    number("AktMwstEdit", "GroupBox1", 184, 107);
    text("Label7", "GroupBox1", 288, 112);
    text("Label8", "GroupBox1", 24, 144);
    number("NettoPreisEdit", "GroupBox1", 184, 139);
    text("Label9", "GroupBox1", 288, 144);

    text("Label10", "GroupBox3", 24, 32);
    number("NeuerMwstSatzEdit", "GroupBox3", 184, 27);
    text("Label11", "GroupBox3", 288, 32);
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "Button" + QByteArray::number(i + 1);
        // Six buttons side by side without a gap: Button1 starts at 312, Button6 at 312 + 32 * 5 =
        // 472 and ends at 504, flush with the right edge of LoeschBtn (440 + 64).
        row(name.constData(), "TButton", "GroupBox3", 312 + 32 * i, 27, 32, 25);
    }
    row("Bevel1", "QFrame", "GroupBox3", 24, 64, 481, 9);
    text("Label12", "GroupBox3", 24, 80);
    number("NeuerPreisEdit", "GroupBox3", 184, 75);
    text("Label13", "GroupBox3", 288, 80);
    text("Label14", "GroupBox3", 24, 112);
    number("PreisIncAbsEdit", "GroupBox3", 184, 107);
    text("Label15", "GroupBox3", 288, 112);
    text("Label16", "GroupBox3", 24, 144);
    number("PreisIncProzEdit", "GroupBox3", 184, 139);
    text("Label17", "GroupBox3", 288, 144);
    row("Label21", "QLabel", "GroupBox3", 376, 158, 129, 19);

    text("Label18", "Panel3", 88, 7);
    text("Label19", "Panel3", 320, 7);
}

void tst_Haupt::layout()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QVERIFY(m_main->showActive(Window::Main));
    // The expected size -1 x -1 of a text label is passed on as it is; the fixture's check has to
    // treat it as "no fixed size".
    m_main->checkPlacement(Window::Main, QTest::currentDataTag(), className, parentName, geometry);
}

void tst_Haupt::windowFrame()
{
    QVERIFY(m_main->showActive(Window::Main));
    QCOMPARE(form()->windowTitle(), QStringLiteral("Steuerlupe - Rechner zur Mehrwertsteuererhöhung"));
    // The fixed 546 x 503 belong to the central widget. The menu bar's height depends on style and
    // font, so it is read from the window and added rather than written as a number.
    QCOMPARE(form()->centralWidget()->geometry(), QRect(0, form()->menuBar()->height(), 546, 503));
    QCOMPARE(form()->size(), QSize(546, 503 + form()->menuBar()->height()));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window; the
    // missing maximize button below goes with that.
    QCOMPARE(form()->minimumSize(), form()->maximumSize());
    QVERIFY(!(form()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form()->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form()->windowFlags() & Qt::WindowSystemMenuHint);
    // A spot of bare window: GroupBox1 ends at y = 14 + 185 = 199, and Label3 starts only at y =
    // 214 and x = 32.
    QCOMPARE(pixelAt(form()->centralWidget(), QPoint(5, 205)), QColor(236, 233, 216));

    const QList<QAction *> entries = form()->menuBar()->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0]->objectName(), QStringLiteral("Beenden1"));
    QCOMPARE(entries[0]->text(), QStringLiteral("&Beenden"));
    QCOMPARE(entries[1]->objectName(), QStringLiteral("Info1"));
    QCOMPARE(entries[1]->text(), QStringLiteral("&Info"));
    // Both entries are plain actions in the bar, without a drop-down menu, so one click or
    // mnemonic triggers them. beendenClosesWindow() depends on this.
    QVERIFY(!entries[0]->menu() && !entries[1]->menu());

    // Kept last, so that the checks above still count on a platform where windows cannot be
    // placed.
    SKIP_UNLESS(CanPlaceWindows(), kWhyNoPlacement);
    // Centred with its frame, also once a window manager has added it.
    QTRY_COMPARE_WITH_TIMEOUT(OffCentre(form()), QString(), kWindowTimeout);
}

void tst_Haupt::numberFieldLooks_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("background");
    const QColor result(221, 216, 183);
    // Taken from the palette, because these two fields follow the desktop's own input background,
    // while the new rate's field is expected in plain white whatever the palette says.
    const QColor window = QApplication::palette().color(QPalette::Base);
    QTest::newRow("AktPreisEdit") << false << QColor(0, 128, 0) << window;
    QTest::newRow("AktMwstSatzEdit") << false << QColor(0, 0, 0) << window;
    QTest::newRow("AktMwstEdit") << true << QColor(0, 0, 0) << result;
    QTest::newRow("NettoPreisEdit") << true << QColor(0, 0, 0) << result;
    QTest::newRow("NeuerMwstSatzEdit") << false << QColor(0, 0, 0) << QColor(255, 255, 255);
    // A darker red than the pure one: 4.96:1 on the result background, where
    // RGB(255,0,0) gives 2.8:1.
    QTest::newRow("NeuerPreisEdit") << true << QColor(180, 0, 0) << result;
    QTest::newRow("PreisIncAbsEdit") << true << QColor(0, 0, 0) << result;
    QTest::newRow("PreisIncProzEdit") << true << QColor(0, 0, 0) << result;
}

void tst_Haupt::numberFieldLooks()
{
    QFETCH(bool, readOnly);
    QFETCH(QColor, ink);
    QFETCH(QColor, background);
    QVERIFY(m_main->showActive(Window::Main));
    // The row's name is the object name of the field. The lookup happens after the window is
    // shown, since colours and text are judged from what is drawn.
    TNumEditQ *field = m_main->child<TNumEditQ>(Window::Main, QTest::currentDataTag());
    QCOMPARE(field->isReadOnly(), readOnly);
    QCOMPARE(field->Nkst(), 2);
    // Read-only result fields can be reached with Tab too; tabOrder() walks through them.
    QCOMPARE(field->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    // One grab serves all the pixel checks below. With 89 x 25 pixels the valid coordinates run
    // from (0, 0) to (88, 24).
    const QImage image = field->grab().toImage();
    const QColor frame(0, 0, 0);
    // A flat one-pixel border, then the background right inside it.
    for (QPoint corner : {QPoint(0, 0), QPoint(88, 0), QPoint(0, 24), QPoint(88, 24), QPoint(44, 0), QPoint(44, 24)})
        QCOMPARE(image.pixelColor(corner), frame);
    QCOMPARE(image.pixelColor(1, 1), background);
    // The innermost corner opposite to (1, 1): one pixel in from (88, 24). Together they show that
    // the border is a single pixel wide on each side.
    QCOMPARE(image.pixelColor(87, 23), background);
    QCOMPARE(image.pixelColor(86, 12), background);
    QCOMPARE_GT(CountColour(image, ink), 0); // a pixel in the text colour
}

// A sample of the controls, at least one for each font in use among them, with sizes in pixels so
// that the result does not depend on the screen's resolution.
void tst_Haupt::fonts_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::newRow("Label1") << 12 << true << false << false;
    QTest::newRow("GroupBox3") << 12 << true << false << false;
    QTest::newRow("Label3") << 11 << false << false << false;
    QTest::newRow("Label21") << 9 << false << false << false;
    QTest::newRow("Panel1") << 11 << true << false << false;
    QTest::newRow("LoeschBtn") << 11 << true << false << false;
    QTest::newRow("Button6") << 11 << true << false << false;
    QTest::newRow("AktPreisEdit") << 16 << true << false << false;
    QTest::newRow("PreisIncProzEdit") << 16 << true << false << false;
    QTest::newRow("Label18") << 13 << true << true << false;
    QTest::newRow("Label19") << 13 << true << true << true;
}

void tst_Haupt::fonts()
{
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    const QFont font = m_main->child<QWidget>(Window::Main, QTest::currentDataTag())->font();
    // pixelSize() is -1 for a font set in points, so this also catches a font that was given a
    // point size.
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.underline(), underline);
    // QFont only repeats the family that was asked for; QFontInfo names the one the system really
    // matched, which is what the user sees.
    QCOMPARE(QFontInfo(font).family(), ArialFace());
}

void tst_Haupt::panelsAndBevel()
{
    QVERIFY(m_main->showActive(Window::Main));
    auto *heute = m_main->child<QLabel>(Window::Main, "Panel1");
    QCOMPARE(heute->text(), QStringLiteral("Heute"));
    QCOMPARE(m_main->child<QLabel>(Window::Main, "Panel2")->text(), QStringLiteral("Zukunft"));
    QCOMPARE(heute->focusPolicy(), Qt::NoFocus);
    QCOMPARE(pixelAt(heute, QPoint(0, 0)), QColor(0, 0, 0));
    QCOMPARE(pixelAt(heute, QPoint(2, 2)), QColor(255, 241, 187));
    auto *panel3 = m_main->child<QFrame>(Window::Main, "Panel3");
    // The bottom right corner of a panel of 521 x 33 pixels, hence the black border; (3, 3) is its
    // white inside.
    QCOMPARE(pixelAt(panel3, QPoint(520, 32)), QColor(0, 0, 0));
    QCOMPARE(pixelAt(panel3, QPoint(3, 3)), QColor(255, 255, 255));

    // Panels lie above the group boxes they title.
    QWidget *central = form()->centralWidget();
    // The point (20, 20) lies in Panel1 (from 8, 11 with 57 x 21) and in GroupBox1 (from 12, 14)
    // at once. childAt() returns the topmost child, so the stacking order decides the answer.
    QCOMPARE(central->childAt(20, 20), heute);

    auto *link = m_main->child<QLabel>(Window::Main, "Label19");
    QCOMPARE(link->text(), QStringLiteral("www.steuerlupe.example"));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE_GT(CountColour(link->grab().toImage(), QColor(0, 0, 255)), 0);

    // An etched line along the top edge of the bevel's box.
    auto *bevel = m_main->child<QFrame>(Window::Main, "Bevel2");
    const QImage line = bevel->grab().toImage();
    // Dark row 0, light row 1, and by row 4 the plain window colour again: of the bevel's nine
    // rows just the top ones are drawn. The colours come from the widget's palette, so the check
    // follows its theme.
    QCOMPARE(line.pixel(200, 0), bevel->palette().color(QPalette::Dark).rgb());
    QCOMPARE(line.pixel(200, 1), bevel->palette().color(QPalette::Light).rgb());
    QCOMPARE(line.pixel(200, 4), bevel->palette().color(QPalette::Window).rgb());
}

void tst_Haupt::firstShowRecalculatesAndFocusesNothing()
{
    // Before the first show nothing has been calculated yet, although the input fields already
    // have their starting texts; showing the window triggers the first calculation.
    QCOMPARE(m_main->results(), QStringList(5, QStringLiteral("0,00")));
    QVERIFY(m_main->showActive(Window::Main));
    // The three inputs checked next lead to these numbers: 149 / 1.16 = 128.45 net, 20.55 tax, and
    // 128.45 * 1.18 = 151.57 as the new price.
    QCOMPARE(m_main->results(), kStartResults);
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit")->text(), QStringLiteral("149,00"));
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "AktMwstSatzEdit")->text(), QStringLiteral("16,00"));
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "NeuerMwstSatzEdit")->text(), QStringLiteral("18,00"));

    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    // May be null when nothing has the focus, which is allowed here. qobject_cast accepts null and
    // returns null, so the two checks below hold in that case as well.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(!qobject_cast<QLineEdit *>(focused));
    QVERIFY(!qobject_cast<QAbstractButton *>(focused));
    for (TNumEditQ *field : form()->findChildren<TNumEditQ *>())
        QVERIFY(!field->hasSelectedText());

    // With no focused widget the key goes to the window itself. The first Tab has to lead to the
    // price, where a user starts.
    QTest::keyClick(focused ? focused : form(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit"));
}

void tst_Haupt::tabOrder()
{
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    QVERIFY(m_main->showActive(Window::Main));
    // Nothing needs to have the focus after the first show, so the first Tab may have to go to the
    // form. From then on a focused widget exists, and the loop uses it directly.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form(), Qt::Key_Tab);
    QStringList visited{QApplication::focusWidget()->objectName()};
    // The first Tab plus 15 more give 16 names: the 15 stops and, as the last, the first one
    // again, which proves that the order is a closed circle.
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    const QStringList expected{"AktPreisEdit",     "LoeschBtn",         "AktMwstSatzEdit", "AktMwstEdit",
                               "NettoPreisEdit",   "NeuerMwstSatzEdit", "NeuerPreisEdit",  "PreisIncAbsEdit",
                               "PreisIncProzEdit", "Button1",           "Button2",         "Button3",
                               "Button4",          "Button5",           "Button6",         "AktPreisEdit"};
    QCOMPARE(visited, expected);
    // Tabbing leaves each number field once and makes it rewrite its text. With texts already in
    // their final form that must not alter any result.
    QCOMPARE(m_main->results(), kStartResults);
}

void tst_Haupt::workedExamples_data()
{
    // Price and rates are given as typed, the expected texts in the order tax, net, new price,
    // increase, increase in percent.
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("pastePrice");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("newRate");
    QTest::addColumn<QStringList>("expected");

    // The optional last argument has the price pasted instead of typed; just the exponent row at
    // the end uses it.
    auto row = [](const char *name, const char *price, const char *rate, const char *newRate, QStringList expected,
                  bool paste = false) {
        QTest::newRow(name) << QString::fromUtf8(price) << paste << QString::fromUtf8(rate)
                            << QString::fromUtf8(newRate) << expected;
    };
    row("149 at 17", "149,00", "16,00", "17,00", {"20,55", "128,45", "150,28", "1,28", "0,86"});
    row("149 at 18", "149,00", "16,00", "18,00", {"20,55", "128,45", "151,57", "2,57", "1,72"});
    row("149 at 19", "149,00", "16,00", "19,00", {"20,55", "128,45", "152,85", "3,85", "2,59"});
    row("149 at 20", "149,00", "16,00", "20,00", {"20,55", "128,45", "154,14", "5,14", "3,45"});
    row("149 at 21", "149,00", "16,00", "21,00", {"20,55", "128,45", "155,42", "6,42", "4,31"});
    row("149 at 22", "149,00", "16,00", "22,00", {"20,55", "128,45", "156,71", "7,71", "5,17"});
    // A falling rate: 100 / 1.19 = 84.03 net, times 1.16 gives 97.48. Both increases read -2,52,
    // since on a price of 100 the amount and the percentage are the same number.
    row("100 from 19 to 16", "100", "19", "16", {"15,97", "84,03", "97,48", "-2,52", "-2,52"});
    row("19,99", "19,99", "16,00", "19,00", {"2,76", "17,23", "20,51", "0,52", "2,59"});
    row("one million", "1000000", "16", "18", {"137931,03", "862068,97", "1017241,38", "17241,38", "1,72"});
    // The price is negative, and so is the change of -0.86; their quotient is positive, so the
    // percentage stays 1,72 as for any price between these two rates.
    row("negative price", "-50", "16", "18", {"-6,90", "-43,10", "-50,86", "-0,86", "1,72"});
    row("zero rates", "149,00", "0", "0", {"0,00", "149,00", "149,00", "0,00", "0,00"});
    // The factor for the new price becomes 1 - 100 / 100 = 0, which is fine for a multiplication.
    // The same value as the current rate would be a divisor of zero; see faults_data().
    row("new rate -100", "149,00", "16,00", "-100", {"20,55", "128,45", "0,00", "-149,00", "-100,00"});
    row("empty price", "", "16,00", "18,00", {"0,00", "0,00", "0,00", "0,00", "0,00"});
    // The sign of a negative zero survives in net and new price, while their difference from the
    // entered price comes out as a positive zero.
    row("minus zero", "-0", "16,00", "18,00", {"0,00", "-0,00", "-0,00", "0,00", "0,00"});
    // A text that is no number, here with two commas and in the next row with a point for
    // thousands, counts as zero and is not reported as an error.
    row("1,2,3", "1,2,3", "16,00", "18,00", {"0,00", "0,00", "0,00", "0,00", "0,00"});
    row("1.234,56", "1.234,56", "16,00", "18,00", {"0,00", "0,00", "0,00", "0,00", "0,00"});
    row("equal rates, 149", "149,00", "16,00", "16,00", {"20,55", "128,45", "149,00", "0,00", "0,00"});
    // Dividing by 1.16 and multiplying again does not give back exactly 1 but a little less, so
    // the increase is a tiny negative number and shows as "-0,00". With 149 in the row above no
    // such remainder shows.
    row("equal rates, 1", "1,00", "16,00", "16,00", {"0,14", "0,86", "1,00", "-0,00", "-0,00"});
    // Numbers too long for the fixed form switch to exponent form with a leading blank and a
    // four-digit exponent. The percentage is small, so it keeps two decimals.
    row("1e40 pasted", "1e40", "16", "18", {" 1,4E+0039", " 8,6E+0039", " 1,0E+0040", " 1,7E+0038", "1,72"}, true);
}

void tst_Haupt::workedExamples()
{
    QFETCH(QString, price);
    QFETCH(bool, pastePrice);
    QFETCH(QString, rate);
    QFETCH(QString, newRate);
    QFETCH(QStringList, expected);
    if (pastePrice)
        SKIP_UNLESS(CanUseClipboard(), kWhyNoClipboard);
    QVERIFY(m_main->showActive(Window::Main));
    // The price comes last on purpose: a field rewrites its text when it loses the focus, so "100"
    // would have become "100,00" before the comparison below.
    type(m_main->child<TNumEditQ>(Window::Main, "NeuerMwstSatzEdit"), newRate);
    type(m_main->child<TNumEditQ>(Window::Main, "AktMwstSatzEdit"), rate);
    if (pastePrice)
        paste(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit"), price);
    else
        type(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit"), price);
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit")->text(), price);
    QCOMPARE(m_main->results(), expected);
    // Covers the intermediate texts as well, since typing recalculates at each key: none of them
    // may report an error.
    QCOMPARE(m_main->errors, QStringList());
}

void tst_Haupt::typedCharacterByCharacter()
{
    QVERIFY(m_main->showActive(Window::Main));
    TNumEditQ *price = m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit");
    // Emptying the field first makes the loop start from nothing, so its first key gives "1" and
    // not an insertion into "149,00".
    type(price, QString());
    // The net price after each key: "1" and "1," give 1 / 1.16 = 0.86, "1,2" gives 1.03, and from
    // the second comma on the text is no number and counts as zero.
    const QStringList net{"0,86", "0,86", "1,03", "0,00", "0,00"};
    const QString typed = QStringLiteral("1,2,3");
    for (int i = 0; i < typed.size(); ++i) {
        // Marked again before each key, because neighbouring texts such as "1" and "1," give equal
        // results; only the sentinels tell a fresh result from one left over.
        m_main->markResults();
        QTest::keyClick(price, typed[i].toLatin1());
        QCOMPARE(price->text(), typed.left(i + 1));
        QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "NettoPreisEdit")->text(), net[i]);
        QVERIFY(!m_main->results().contains(kSentinels[4])); // every result written again
    }
}

void tst_Haupt::faults_data()
{
    // One row a line, as a table reads.
    // clang-format off
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("newRate");
    // The object name of the input that receives its text last and so causes the fault. The other
    // two must make a harmless combination with the starting value of this one.
    QTest::addColumn<QString>("lastInput");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("expected");

    const QString zeroDivide = QStringLiteral("Gleitkommadivision durch Null.");
    const QString invalid = QStringLiteral("Ungültige Gleitkommaoperation.");
    const QString overflow = QStringLiteral("Gleitkommaüberlauf.");
    // A one with 309 zeros, that is 1e309: just beyond the largest double of about 1.8e308, while
    // written out as plain digits without an exponent.
    const QString digits310 = QStringLiteral("1") + QString(309, u'0');
    // The rate enters the divisor as 1 + rate / 100, which is zero here. 149 / 0 is a division by
    // zero; with a price of 0 in the next row it is 0 / 0 and therefore an invalid operation with
    // a message of its own.
    QTest::newRow("rate -100") << "149,00" << "-100" << "18,00" << "AktMwstSatzEdit" << zeroDivide << kSentinels;
    QTest::newRow("rate -100, price 0") << "0" << "-100" << "18,00" << "AktMwstSatzEdit" << invalid << kSentinels;
    QTest::newRow("price of 310 digits") << digits310 << "16,00" << "18,00" << "AktPreisEdit" << overflow << kSentinels;
    QTest::newRow("rate of 310 digits") << "149,00" << digits310 << "18,00" << "AktMwstSatzEdit" << overflow << kSentinels;
    QTest::newRow("new rate of 310 digits") << "149,00" << "16,00" << digits310 << "NeuerMwstSatzEdit" << overflow
                                            << kSentinels;
    // Each input fits a double, but the divisor is 1 - 0.9999 = 0.0001, so the net price would be
    // 1e312.
    QTest::newRow("net beyond double") << "1E308" << "-99,99" << "18,00" << "AktMwstSatzEdit" << overflow << kSentinels;
    // 1.5e308 / 100 × 128.45 is about 1.9e308, just beyond the largest double.
    QTest::newRow("new price beyond double")
        << "149,00" << "16,00" << "1,5E308" << "NeuerMwstSatzEdit" << overflow
        << QStringList{"20,55", "128,45", kSentinels[2], kSentinels[3], kSentinels[4]};
    // Expected to fail differently from the price of 310 digits: an invalid operation, not an
    // overflow.
    QTest::newRow("infinite price") << "1E5200" << "16,00" << "18,00" << "AktPreisEdit" << invalid << kSentinels;
    // clang-format on
}

void tst_Haupt::faults()
{
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QString, newRate);
    QFETCH(QString, lastInput);
    QFETCH(QString, error);
    QFETCH(QStringList, expected);
    SKIP_UNLESS(CanUseClipboard(), kWhyNoClipboard);
    QVERIFY(m_main->showActive(Window::Main));
    // Kept in a list so that the same three inputs can be walked twice, first without the last one
    // and then with it alone.
    const QList<std::pair<const char *, QString>> inputs{
        {"AktPreisEdit", price}, {"AktMwstSatzEdit", rate}, {"NeuerMwstSatzEdit", newRate}};
    TNumEditQ *last = m_main->child<TNumEditQ>(Window::Main, qPrintable(lastInput));
    // The other inputs go in by setText() before the sentinels are set, so that their
    // recalculations leave no trace in the check.
    for (const auto &[name, text] : inputs) {
        if (m_main->child<TNumEditQ>(Window::Main, name) != last)
            m_main->child<TNumEditQ>(Window::Main, name)->setText(text);
    }
    // Makes sure that the preparation was harmless; an error from it would otherwise be taken for
    // the one under test.
    QCOMPARE(m_main->errors, QStringList());
    m_main->markResults();
    for (const auto &[name, text] : inputs) {
        if (m_main->child<TNumEditQ>(Window::Main, name) == last)
            paste(last, text);
    }
    // Exactly one message: the paste is a single change and so leads to a single failed
    // calculation. Typed input would run through many texts.
    QCOMPARE(m_main->errors, QStringList{error});
    // Results calculated before the fault are written, later ones are not touched. For the new
    // price beyond double, tax and net are therefore real numbers and the other three still
    // sentinels.
    QCOMPARE(m_main->results(), expected);

    // The program goes on: the next change recalculates normally.
    m_main->errors.clear();
    // The rates are put right before the price field is clicked, because leaving a field that
    // cannot be read would report its error again. Where a rate already has this text, setText()
    // changes nothing and starts no calculation on the faulty price.
    m_main->child<TNumEditQ>(Window::Main, "AktMwstSatzEdit")->setText(QStringLiteral("16,00"));
    m_main->child<TNumEditQ>(Window::Main, "NeuerMwstSatzEdit")->setText(QStringLiteral("18,00"));
    type(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit"), QStringLiteral("149"));
    QCOMPARE(m_main->results(), kStartResults);
    QCOMPARE(m_main->errors, QStringList());
    QVERIFY(form()->isVisible());
}

void tst_Haupt::rateMinus100TypedAfterMinus10()
{
    QVERIFY(m_main->showActive(Window::Main));
    TNumEditQ *rate = m_main->child<TNumEditQ>(Window::Main, "AktMwstSatzEdit");
    type(rate, QStringLiteral("-10"));
    const QStringList minus10 = m_main->results();
    // A negative rate raises the net price: 149 / 0.9 = 165.56, tax -16.56, new price 165.56 *
    // 1.18 = 195.36.
    QCOMPARE(minus10, (QStringList{"-16,56", "165,56", "195,36", "46,36", "31,11"}));
    QCOMPARE(m_main->errors, QStringList());

    // One more key turns the valid "-10" into "-100", whose divisor is zero. The text stays as
    // typed, so that the user can go on editing it.
    QTest::keyClick(rate, '0');
    QCOMPARE(rate->text(), QStringLiteral("-100"));
    QCOMPARE(m_main->errors, QStringList{QStringLiteral("Gleitkommadivision durch Null.")});
    // No sentinels were set here, so this shows what a user sees: the results of the last valid
    // input remain in place beside the error.
    QCOMPARE(m_main->results(), minus10);

    m_main->errors.clear();
    // The results already equal minus10, so without marking them the check after Backspace would
    // pass even if nothing was recalculated.
    m_main->markResults();
    QTest::keyClick(rate, Qt::Key_Backspace);
    QCOMPARE(m_main->results(), minus10);
    QCOMPARE(m_main->errors, QStringList());
}

void tst_Haupt::pasteOfOneMegabyte_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("overflows");
    QTest::addColumn<QStringList>("asZero"); // the results while the field reads as zero
    QTest::addColumn<QString>("startText");

    const qsizetype megabyte = 1 << 20;
    QString digits;
    digits.reserve(megabyte);
    // The block has ten characters and 2^20 = 1048576 is no multiple of ten, so the loop
    // overshoots to 1048580 and truncate() cuts it to size.
    while (digits.size() < megabyte)
        digits += QStringLiteral("1234567890");
    digits.truncate(megabyte);
    // Letters, blanks, digits and signs in the middle, and characters beyond
    // Latin-1 and beyond the basic plane: not a number anywhere.
    QString text;
    text.reserve(megabyte);
    while (text.size() < megabyte)
        text += QStringLiteral("Preis 149,00 € inkl. Mwst. – Grüße aus Köln, 東京 🙂 ");
    text.truncate(megabyte);

    // For each input the five results when it counts as zero. A current rate of zero makes the net
    // price 149,00 and the new one 149 * 1.18 = 175.82; a new rate of zero makes the new price the
    // net price, 128,45.
    const QList<std::tuple<const char *, QStringList, const char *>> fields{
        {"AktPreisEdit", {"0,00", "0,00", "0,00", "0,00", "0,00"}, "149,00"},
        {"AktMwstSatzEdit", {"0,00", "149,00", "175,82", "26,82", "18,00"}, "16,00"},
        {"NeuerMwstSatzEdit", {"20,55", "128,45", "128,45", "-20,55", "-13,79"}, "18,00"},
    };
    // Two rows for each field: digits make a number far beyond a double and report an overflow,
    // the mixed text is no number and silently counts as zero.
    for (const auto &[field, asZero, startText] : fields) {
        QTest::addRow("%s, digits", field)
            << QString::fromLatin1(field) << digits << true << asZero << QString::fromLatin1(startText);
        QTest::addRow("%s, text", field) << QString::fromLatin1(field) << text << false << asZero
                                         << QString::fromLatin1(startText);
    }
}

void tst_Haupt::pasteOfOneMegabyte()
{
    QFETCH(QString, field);
    QFETCH(QString, payload);
    QFETCH(bool, overflows);
    QFETCH(QStringList, asZero);
    QFETCH(QString, startText);
    const QStringList overflow{QStringLiteral("Gleitkommaüberlauf.")};
    // Far above what a user would notice, so that a slow machine does not fail it.
    constexpr double responsiveMs = 2000;
    SKIP_UNLESS(CanUseClipboard(), kWhyNoClipboard);
    QVERIFY(m_main->showActive(Window::Main));
    TNumEditQ *input = m_main->child<TNumEditQ>(Window::Main, qPrintable(field));
    QTest::mouseClick(input, Qt::LeftButton);
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    // Filled outside the timed part, and before the spare field below, which pastes the same
    // payload.
    QGuiApplication::clipboard()->setText(payload);
    // The first large paste of a process pays once for setting up memory and
    // text layout; that cost belongs to no field, so a spare field takes it.
    static bool warmedUp = false;
    // Static, because it is a matter of the process and not of the window: the first row that gets
    // here pays, later rows skip it. It stays false if the paste brought no text, so the next row
    // tries again.
    if (!warmedUp) {
        QLineEdit spare;
        spare.paste();
        warmedUp = !spare.text().isEmpty();
    }
    m_main->markResults();
    m_main->errors.clear();

    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    const double pasteMs = timer.nsecsElapsed() / 1e6;
    // The field takes as much of the text as an edit field holds, in one change.
    const QString shown = input->text();
    // The limit comes from the field itself, so the test keeps working if its maxLength changes.
    // Where the payload is cut, the beginning is what stays.
    QVERIFY2(shown == payload.left(std::min(payload.size(), qsizetype(input->maxLength()))),
             qPrintable(QStringLiteral("%1 characters shown").arg(shown.size())));
    QCOMPARE(m_main->errors, overflows ? overflow : QStringList());
    // On overflow not one result is written; otherwise each is, even where its number is the same
    // as before.
    QCOMPARE(m_main->results(), overflows ? kSentinels : asZero);
    QVERIFY2(pasteMs < responsiveMs, qPrintable(QString::number(pasteMs)));

    // Leaving the field rewrites it, or reports again that it cannot be read.
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    // Marked again so that leaving the field is judged separately from the paste.
    m_main->markResults();
    timer.restart();
    QTest::keyClick(input, Qt::Key_Tab);
    const double leaveMs = timer.nsecsElapsed() / 1e6;
    QCOMPARE_NE(QApplication::focusWidget(), input);
    if (overflows) {
        // Two entries, one from the paste and one from leaving the field, since the list is not
        // cleared in between.
        QCOMPARE(m_main->errors, overflow + overflow);
        QCOMPARE(input->text(), shown);
        QCOMPARE(m_main->results(), kSentinels);
    } else {
        QCOMPARE(m_main->errors, QStringList());
        // The rewrite to "0,00" changes the text and so recalculates, which is why the sentinels
        // are replaced by the same results as after the paste.
        QCOMPARE(input->text(), QStringLiteral("0,00"));
        QCOMPARE(m_main->results(), asZero);
    }
    qInfo("%lld characters held; paste and recalculation %.1f ms, leaving the field %.1f ms", qlonglong(shown.size()),
          pasteMs, leaveMs);
    // The time limit is checked after the timings are printed, so a slow run still shows its
    // numbers.
    QVERIFY2(leaveMs < responsiveMs, qPrintable(QString::number(leaveMs)));

    // The program goes on: typing recalculates normally again.
    m_main->errors.clear();
    // Works on the field the row has spoilt; the other two still have their starting texts, so
    // this one value brings back the starting results.
    type(input, startText);
    QCOMPARE(m_main->results(), kStartResults);
    QCOMPARE(m_main->errors, QStringList());
}

void tst_Haupt::quickRateButtons_data()
{
    // One row a line, as a table reads.
    // clang-format off
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<QString>("newPrice");
    // Button2 is absent because its rate of 18 is already shown at the start;
    // quickRateButtonShowingItsRateDoesNotRecalculate() covers it.
    QTest::newRow("Button1") << "17,00" << "150,28";
    QTest::newRow("Button3") << "19,00" << "152,85";
    QTest::newRow("Button4") << "20,00" << "154,14";
    QTest::newRow("Button5") << "21,00" << "155,42";
    QTest::newRow("Button6") << "22,00" << "156,71";
    // clang-format on
}

void tst_Haupt::quickRateButtons()
{
    QFETCH(QString, rateText);
    QFETCH(QString, newPrice);
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    QVERIFY(m_main->showActive(Window::Main));
    // A price typed in short form is rewritten when the button takes the focus.
    type(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit"), QStringLiteral("149"));
    auto *button = m_main->child<QPushButton>(Window::Main, QTest::currentDataTag());
    // The caption is the rate without decimals: "17" for "17,00".
    QCOMPARE(button->text(), rateText.left(2));
    QTest::mouseClick(button, Qt::LeftButton);
    // The button must really take the focus on a click, as the rewriting of the price checked next
    // depends on the price field losing it.
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit")->text(), QStringLiteral("149,00"));
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "NeuerMwstSatzEdit")->text(), rateText);
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "NeuerPreisEdit")->text(), newPrice);
}

void tst_Haupt::quickRateButtonShowingItsRateDoesNotRecalculate()
{
    QVERIFY(m_main->showActive(Window::Main));
    m_main->markResults();
    // The rate already reads "18,00". Setting an equal text is no change for a line edit, so no
    // recalculation follows and the sentinels stay.
    QTest::mouseClick(m_main->child<QPushButton>(Window::Main, "Button2"), Qt::LeftButton);
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "NeuerMwstSatzEdit")->text(), QStringLiteral("18,00"));
    QCOMPARE(m_main->results(), kSentinels);
    // The counterpart: a button with another rate does recalculate, which shows that the sentinels
    // above stayed for want of a change and not because the buttons do nothing.
    QTest::mouseClick(m_main->child<QPushButton>(Window::Main, "Button1"), Qt::LeftButton);
    QCOMPARE(m_main->results(), (QStringList{"20,55", "128,45", "150,28", "1,28", "0,86"}));
}

void tst_Haupt::neuClearsPriceAndFocusesIt()
{
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    QVERIFY(m_main->showActive(Window::Main));
    auto *neu = m_main->child<QPushButton>(Window::Main, "LoeschBtn");
    QCOMPARE(neu->text(), QStringLiteral("Neu"));
    QTest::mouseClick(neu, Qt::LeftButton);
    TNumEditQ *price = m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit");
    // Empty, not "0,00": the user can type the new price at once. The results already count the
    // empty field as zero.
    QCOMPARE(price->text(), QString());
    QCOMPARE(QApplication::focusWidget(), price);
    QCOMPARE(m_main->results(), QStringList(5, QStringLiteral("0,00")));

    // "Neu" on an empty price changes nothing, so nothing is recalculated. (A
    // mouse click would first take the focus from the price field, whose
    // rewrite as 0,00 is a change of its own.)
    m_main->markResults();
    // click() triggers the button without moving the focus, unlike QTest::mouseClick().
    neu->click();
    QCOMPARE(m_main->results(), kSentinels);
    QCOMPARE(QApplication::focusWidget(), price);

    QTest::keyClick(price, Qt::Key_Tab);
    QCOMPARE(price->text(), QStringLiteral("0,00"));
}

void tst_Haupt::enterClicksTheFocusedButton_data()
{
    // One row a line, as a table reads.
    // clang-format off
    QTest::addColumn<QString>("focused");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("newRate");
    QTest::addColumn<QString>("focusAfter");
    // Default-constructed flags mean no modifier at all.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    QTest::newRow("Return on 19") << "Button3" << Qt::Key_Return << none << "149,00" << "19,00" << "Button3";
    QTest::newRow("keypad Enter on 22") << "Button6" << Qt::Key_Enter << keypad << "149,00" << "22,00" << "Button6";
    // The empty price and the focus in AktPreisEdit are what a click on "Neu" leaves behind; the
    // rate stays at its starting value.
    QTest::newRow("Return on Neu") << "LoeschBtn" << Qt::Key_Return << none << "" << "18,00" << "AktPreisEdit";
    QTest::newRow("Ctrl+Return clicks nothing")
        << "Button1" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << "149,00" << "18,00"
        << "Button1";
    // A number field's Enter stays as it is: there is no default button here.
    QTest::newRow("Return in the new rate") << "NeuerMwstSatzEdit" << Qt::Key_Return << none << "149,00" << "18,00"
                                            << "NeuerMwstSatzEdit";
    // clang-format on
}

// Enter (Return or the keypad's Enter, with the text "\r" real keyboards
// send) clicks the focused push button, as Space does.
void tst_Haupt::enterClicksTheFocusedButton()
{
    QFETCH(QString, focused);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, price);
    QFETCH(QString, newRate);
    QFETCH(QString, focusAfter);
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    QVERIFY(m_main->showActive(Window::Main));
    QWidget *control = m_main->child<QWidget>(Window::Main, qPrintable(focused));
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());
    // Sent as separate press and release so that the text "\r" can be given. Both go to the same
    // control, even where the press has already moved the focus, as with "Neu".
    QTest::sendKeyEvent(QTest::Press, control, key, QStringLiteral("\r"), modifiers);
    QTest::sendKeyEvent(QTest::Release, control, key, QStringLiteral("\r"), modifiers);
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit")->text(), price);
    QCOMPARE(m_main->child<TNumEditQ>(Window::Main, "NeuerMwstSatzEdit")->text(), newRate);
    QCOMPARE(QApplication::focusWidget(), m_main->child<QWidget>(Window::Main, qPrintable(focusAfter)));
    QCOMPARE(m_main->errors, QStringList());
}

void tst_Haupt::beendenClosesWindow_data()
{
    QTest::addColumn<bool>("byKey");
    // The mnemonic comes from the "&" in the entry's text "&Beenden", so a new caption may need
    // another key here.
    QTest::newRow("Alt+B") << true;
    QTest::newRow("mouse") << false;
}

void tst_Haupt::beendenClosesWindow()
{
    QFETCH(bool, byKey);
    // A mnemonic goes to the active window.
    if (byKey)
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    QVERIFY(m_main->showActive(Window::Main));
    QMenuBar *bar = form()->menuBar();
    // A menu bar entry is an action and not a widget, so the mouse case has to ask the bar for the
    // rectangle in which it draws the entry.
    QAction *beenden = m_main->child<QAction>(Window::Main, "Beenden1");
    if (byKey)
        QTest::keyClick(form(), Qt::Key_B, Qt::AltModifier);
    else
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(beenden).center());
    // Waits through the event loop, so a window that closes a little after the input still passes.
    QTRY_VERIFY(!form()->isVisible());
}

// A price of 12000000 makes four of the numbers wider than their fields; each
// field shows its number from the first digit on (as a field that holds only
// the first four characters shows them), and the whole number in its tooltip.
void tst_Haupt::longValuesShowTheirStart()
{
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation); // the price is typed and left by Tab
    QVERIFY(m_main->showActive(Window::Main));
    type(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit"), QStringLiteral("12000000"));
    QTest::keyClick(m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit"), Qt::Key_Tab); // rewritten as 12000000,00
    QCOMPARE(m_main->results(), (QStringList{"1655172,41", "10344827,59", "12206896,55", "206896,55", "1,72"}));
    const char *const fields[] = {"AktPreisEdit",      "AktMwstSatzEdit", "AktMwstEdit",     "NettoPreisEdit",
                                  "NeuerMwstSatzEdit", "NeuerPreisEdit",  "PreisIncAbsEdit", "PreisIncProzEdit"};
    // Counts the fields whose number does not fit. Without this count a wider field or a smaller
    // font could make the test pass without meeting a single long number.
    int wider = 0;
    for (const char *name : fields) {
        TNumEditQ *field = m_main->child<TNumEditQ>(Window::Main, name);
        // The start of the number is promised for fields at rest; in the focused one the view
        // follows the cursor. Tab has moved the focus on to a button.
        QVERIFY2(!field->hasFocus(), name);
        QCOMPARE(field->cursorPosition(), 0);
        const QFontMetrics metrics(field->font());
        // Six pixels are set aside for border and margins, leaving 83 of the 89. "12000000,00"
        // does not fit that, "206896,55" does.
        const bool tooWide = metrics.horizontalAdvance(field->text()) > field->width() - 6;
        wider += tooWide ? 1 : 0;
        // A number that fits gets no tooltip, so an old one must also be removed when a shorter
        // number follows.
        QCOMPARE(field->toolTip(), tooWide ? field->text() : QString());

        // A reference field that differs only in its text: same parent, size, font, palette, style
        // and read-only state, so that a difference in pixels can come from the text alone. It
        // lives for one round of the loop.
        TNumEditQ start(field->parentWidget());
        start.setGeometry(field->geometry());
        start.setFont(field->font());
        start.setPalette(field->palette());
        start.setStyle(field->style());
        start.setReadOnly(field->isReadOnly());
        start.setText(field->text().left(4));
        // The strip to compare ends about where the fourth character does. Further right the
        // pictures differ rightly, since the real field goes on with more digits.
        const int columns = 2 + metrics.horizontalAdvance(field->text().left(4));
        const QImage shown = field->grab().toImage();
        const QImage expected = start.grab().toImage();
        QVERIFY2(shown.copy(0, 0, columns, shown.height()) == expected.copy(0, 0, columns, expected.height()),
                 qPrintable(QStringLiteral("%1 does not show \"%2\" from its start").arg(name, field->text())));
    }
    // Price, tax, net price and new price; the increase, the percentage and the two rates fit.
    QCOMPARE(wider, 4);
}

// Creates the QApplication that the widgets need before the test object runs.
QTEST_MAIN(tst_Haupt)
#include "tst_haupt.moc"
