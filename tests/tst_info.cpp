// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WebSite.h"
#include "app/haupt.h"
#include "app/info.h"
#include "controls/Buttons2.h"
#include "controls/NumEd.h"
#include "controls/ShadLab.h"

#include "ImageTestSupport.h"
#include "MainWindowFixture.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QUrl>
#include <QtEndian>

#include <functional>
#include <memory>

class tst_Info : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void windowFrame();
    void maximiseRequestChangesNothing_data();
    void maximiseRequestChangesNothing();
    void looks_data();
    void looks();
    void rendering();
    void logoAndIcon();
    void logoImgShowsTheApplicationIcon();
    void termsText();

    void captionsSetOnEveryShow();
    void linkSizedToItsTextWhenShown();
    void closing_data();
    void closing();
    void centredAtFirstShowThenKeepsItsPlace();
    void memoIsReadOnlyAndTabReachesOnlyOk();

    void infoMenuShowsBoxModally();
    void focusAfterInfoBox_data();
    void focusAfterInfoBox();
    void minimisedWhileModalComesBack();

private:
    // How a modal showing of the box went.
    struct ModalRun
    {
        bool shown = false; // the box became the active modal window
        int result = 0;
    };

    ModalRun runModal(const std::function<void()> &whileShown);
    TForm1 *form() const { return m_main->form.get(); }
    TInfoBox *box() const { return m_main->box; }

    std::unique_ptr<MainWindowFixture> m_main;
};

namespace {

// The version of the build (cmake/version.cmake).
const QString kVersion = QStringLiteral("Version " STEUERLUPE_VERSION_TEXT);
const QColor kFormColour(236, 233, 216);

} // namespace

void tst_Info::initTestCase()
{
    // As the application object does: the windows show the application icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.xpm")));
}

void tst_Info::init()
{
    m_main = std::make_unique<MainWindowFixture>();
}

void tst_Info::cleanup()
{
    if (box() && box()->isVisible())
        box()->done(-1);
    const QPointer<TInfoBox> shownBox = m_main->box;
    m_main->form.reset();
    QVERIFY(shownBox.isNull()); // the main window owns the box
    QCOMPARE(InfoBox, nullptr);
    QCOMPARE(m_main->errors, QStringList());
    m_main.reset();
}

// Shows the box modally, as "&Info" does, runs `whileShown` once the box is
// the active window, and says whether it got there and the result the box
// ended with (-1: still up afterwards, ended by force).
tst_Info::ModalRun tst_Info::runModal(const std::function<void()> &whileShown)
{
    ModalRun run;
    run.shown = WhileModal([&] { run.result = box()->exec(); }, [&](QDialog *) { whileShown(); });
    return run;
}

void tst_Info::layout_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");

    auto row = [](const char *name, const char *cls, const char *parent, int x, int y, int w, int h) {
        QTest::newRow(name) << QString::fromLatin1(cls) << QString::fromLatin1(parent) << QRect(x, y, w, h);
    };
    row("TextPan", "QFrame", "TInfoBox", 12, 16, 547, 321);
    row("EiImg", "QLabel", "TextPan", 13, 77, 59, 59);
    row("Shape1", "QFrame", "TextPan", 12, 60, 523, 2);
    row("Memo1", "QPlainTextEdit", "TextPan", 88, 64, 447, 220);
    row("TitPan", "QFrame", "TextPan", 8, 7, 532, 49);
    row("TitelLabel", "TShadowLabel", "TitPan", 84, 5, 430, 23);
    row("LogoImg", "QLabel", "TitPan", 19, 6, 32, 32);
    row("VersLab", "TShadowLabel", "TitPan", 84, 25, 430, 17);
    row("AMPan", "QFrame", "TInfoBox", 104, 307, 317, 22);
    row("OKBtn", "TBitBtn2", "TInfoBox", 241, 350, 89, 23);
}

void tst_Info::layout()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    m_main->checkPlacement(Window::About, QTest::currentDataTag(), className, parentName, geometry);
}

void tst_Info::windowFrame()
{
    QCOMPARE(box()->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(box()->size(), QSize(570, 384));
    QCOMPARE(box()->minimumSize(), QSize(570, 384));
    QCOMPARE(box()->maximumSize(), QSize(570, 384));
    const Qt::WindowFlags flags = box()->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QVERIFY(!box()->isVisible());
    QCOMPARE(box()->parentWidget(), form());
    QCOMPARE(InfoBox, box());

    auto *link = m_main->child<QLabel>(Window::About, "Label1");
    QCOMPARE(link->text(), MakerWebHost());
    QCOMPARE(link->pos(), QPoint(0, 1));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    auto *ok = m_main->child<TBitBtn2>(Window::About, "OKBtn");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->Default());
    QVERIFY(ok->Cancel());
    QCOMPARE(ok->ModalResult(), mrOk);
    QCOMPARE(ok->Shadow(), 0);
    QCOMPARE(ok->SelColor(), clBlack);
    QCOMPARE(ok->Kind(), bkCustom);
    QVERIFY(ok->Glyph()->Empty());

    for (const char *name : {"TitelLabel", "VersLab"}) {
        auto *label = m_main->child<TShadowLabel>(Window::About, name);
        QVERIFY(!label->AutoSize());
        QVERIFY(label->wordWrap());
        QVERIFY(label->Transparent());
        QCOMPARE(label->Shadow(), 0);
        QCOMPARE(label->Alignment(), TShadowLabel::taLeftJustify);
        QCOMPARE(label->Layout(), TShadowLabel::tlTop);
        QCOMPARE(label->text(), QStringLiteral("..."));
    }
}

void tst_Info::maximiseRequestChangesNothing_data()
{
    QTest::addColumn<Window>("which");
    QTest::addColumn<QSize>("size");
    QTest::newRow("main window") << Window::Main << QSize(); // as it was shown
    QTest::newRow("about box") << Window::About << QSize(570, 384);
}

// A maximise request leaves either window as it is: a window manager refuses
// it, and what Qt's own Wayland decoration (which draws a maximise button
// whatever the window's flags and size limits) asks for is taken back.
void tst_Info::maximiseRequestChangesNothing()
{
    QFETCH(Window, which);
    QFETCH(QSize, size);
    QWidget *window = m_main->window(which);
    QVERIFY(m_main->showActive(which));
    if (!size.isValid())
        size = window->size();
    const MaximiseAnswer answer = RequestMaximise(window);
    if (answer == MaximiseAnswer::None && !WindowManagerRuns())
        QSKIP("No window manager here: nothing answers a maximise request");
    // A window manager refuses it (no answer at all); where it is reported
    // (Qt's own Wayland decoration), the window takes it back.
    QCOMPARE_NE(answer, MaximiseAnswer::Stayed);
    QVERIFY(!(window->windowState() & Qt::WindowMaximized));
    QTRY_COMPARE(window->size(), size);
}

void tst_Info::looks_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("TInfoBox") << 11 << false << false << QColor(Qt::black);
    QTest::newRow("Memo1") << 12 << false << false << QColor(81, 81, 78);
    QTest::newRow("TitelLabel") << 15 << true << false << QColor(Qt::black);
    QTest::newRow("VersLab") << 11 << false << false << QColor(Qt::black);
    QTest::newRow("Label1") << 13 << true << true << QColor(0, 0, 255);
    QTest::newRow("OKBtn") << 11 << false << false << QColor(Qt::black);
}

void tst_Info::looks()
{
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(QColor, colour);
    QWidget *control = m_main->child<QWidget>(Window::About, QTest::currentDataTag());
    QCOMPARE(control->font().family(), QStringLiteral("Arial"));
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->font().underline(), underline);
    QCOMPARE(control->font().italic(), false);
    const bool text = qobject_cast<QPlainTextEdit *>(control);
    QCOMPARE(control->palette().color(text ? QPalette::Text : control->foregroundRole()), colour);
}

void tst_Info::rendering()
{
    const QImage image = box()->grab().toImage();
    const auto at = [&](const char *name, QPoint pos) {
        QWidget *control = m_main->child<QWidget>(Window::About, name);
        return image.pixelColor(control->mapTo(box(), pos));
    };
    const auto lightness = [](const QColor &colour) { return colour.lightness(); };

    QCOMPARE(image.pixelColor(5, 5), kFormColour);
    // The rule under the title: black over its whole box.
    auto *rule = m_main->child<QWidget>(Window::About, "Shape1");
    QCOMPARE(CountColour(image, Qt::black, QRect(rule->mapTo(box(), QPoint()), rule->size())), 523 * 2);
    // The panel's bevel: lowered outside, raised inside, one pixel each.
    QCOMPARE_LT(lightness(at("TextPan", QPoint(200, 0))), lightness(at("TextPan", QPoint(200, 1))));
    QCOMPARE_LT(lightness(at("TextPan", QPoint(0, 200))), lightness(at("TextPan", QPoint(1, 200))));
    QCOMPARE_GT(lightness(at("TextPan", QPoint(200, 320))), lightness(at("TextPan", QPoint(200, 319))));
    QCOMPARE_GT(lightness(at("TextPan", QPoint(546, 200))), lightness(at("TextPan", QPoint(545, 200))));
    QCOMPARE(at("TextPan", QPoint(200, 2)), kFormColour);
    // The text shows on the form's colour in its own grey; its first line is empty.
    auto *memo = m_main->child<QWidget>(Window::About, "Memo1");
    QCOMPARE(at("Memo1", QPoint(200, 3)), kFormColour);
    QCOMPARE_GT(CountColour(image, QColor(81, 81, 78), QRect(memo->mapTo(box(), QPoint()), QSize(400, 220))), 100);
    // The link is blue; the logo is drawn as its bitmap.
    auto *link = m_main->child<QWidget>(Window::About, "Label1");
    QCOMPARE_GT(CountColour(image, QColor(0, 0, 255), QRect(link->mapTo(box(), QPoint()), link->size())), 100);
    const QImage logo = QImage(QStringLiteral(":/info/makerlogo.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(at("EiImg", QPoint(29, 29)), logo.pixelColor(29, 29));
    QCOMPARE(at("EiImg", QPoint(20, 40)), logo.pixelColor(20, 40));
}

void tst_Info::logoAndIcon()
{
    QFile file(QStringLiteral(":/info/makerlogo.bmp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24)); // bits per pixel
    const QImage logo = QImage::fromData(bytes);
    QCOMPARE(logo.size(), QSize(59, 59));
    QVERIFY(!logo.hasAlphaChannel());
    const QPixmap shown = m_main->child<QLabel>(Window::About, "EiImg")->pixmap();
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), logo.convertToFormat(QImage::Format_RGB32));

    const QPixmap icon = m_main->child<QLabel>(Window::About, "LogoImg")->pixmap();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.toImage(), QApplication::windowIcon().pixmap(QSize(32, 32)).toImage());
}

// The picture comes from the application's icon as it is at creation, not
// from a file of its own.
void tst_Info::logoImgShowsTheApplicationIcon()
{
    const QIcon saved = QApplication::windowIcon();
    QPixmap red(32, 32);
    red.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(red));
    TInfoBox another(form());
    QApplication::setWindowIcon(saved);

    const QImage shown = another.findChild<QLabel *>(QStringLiteral("LogoImg"))->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(32, 32));
    QCOMPARE(CountColour(shown, Qt::red), 32 * 32);
    // Only the first box made is the run's about box.
    QCOMPARE(InfoBox, box());
}

void tst_Info::termsText()
{
    auto *memo = m_main->child<QPlainTextEdit>(Window::About, "Memo1");
    QStringList lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    QCOMPARE(lines.size(), 28);

    // Line numbers count from 1: the blank lines between the blocks of text.
    const QList<int> empty{1, 4, 9, 17, 21, 26};
    const QList<int> paragraphs{11, 18, 22, 27}; // first line of each paragraph of the terms
    for (int n = 1; n <= 28; ++n) {
        const QString &line = lines.at(n - 1);
        QVERIFY2(line.size() <= 75, qPrintable(QStringLiteral("line %1 is too long").arg(n)));
        QCOMPARE(line.isEmpty(), empty.contains(n));
        if (n < paragraphs.first() || line.isEmpty())
            continue;
        // Every line of a paragraph but its last ends with a blank, the last does not.
        const bool lastOfParagraph = n == 28 || lines.at(n).isEmpty();
        QVERIFY2(line.endsWith(u' ') != lastOfParagraph, qPrintable(QStringLiteral("line %1").arg(n)));
    }
    QVERIFY(lines.at(7).contains(MakerWebHost()));
    QVERIFY(lines.at(7).contains(u'@' + MakerWebHost().mid(MakerWebHost().indexOf(u'.') + 1)));
}

void tst_Info::captionsSetOnEveryShow()
{
    auto *title = m_main->child<TShadowLabel>(Window::About, "TitelLabel");
    auto *version = m_main->child<TShadowLabel>(Window::About, "VersLab");
    QStringList seen;
    const auto look = [&] {
        seen << title->text() << version->text();
        QTest::keyClick(box()->windowHandle(), Qt::Key_Escape);
    };

    ModalRun run = runModal(look);
    QVERIFY(run.shown);
    QCOMPARE(run.result, int(mrOk));
    QCOMPARE(seen, (QStringList{form()->windowTitle(), kVersion}));
    QCOMPARE(form()->windowTitle(), QStringLiteral("Steuerlupe - Rechner zur Mehrwertsteuererhöhung"));

    seen.clear();
    form()->setWindowTitle(QStringLiteral("Anderer Titel"));
    version->setText(QStringLiteral("..."));
    run = runModal(look);
    QVERIFY(run.shown);
    QCOMPARE(run.result, int(mrOk));
    QCOMPARE(seen, (QStringList{QStringLiteral("Anderer Titel"), kVersion}));
}

void tst_Info::linkSizedToItsTextWhenShown()
{
    auto *link = m_main->child<QLabel>(Window::About, "Label1");
    QSize shownSize;
    ModalRun run = runModal([&] {
        shownSize = link->size();
        QTest::keyClick(box()->windowHandle(), Qt::Key_Escape);
    });
    QVERIFY(run.shown);
    QCOMPARE(shownSize, link->sizeHint());
    QCOMPARE_GE(shownSize.width(), link->fontMetrics().horizontalAdvance(MakerWebHost()));
}

void tst_Info::closing_data()
{
    QTest::addColumn<Source>("how");
    QTest::addColumn<bool>("inMemo"); // the focus first put into the memo by a click
    QTest::addColumn<int>("result");
    QTest::newRow("Esc") << Source::Escape << false << int(mrOk);
    QTest::newRow("Enter") << Source::Enter << false << int(mrOk);
    QTest::newRow("Esc in memo") << Source::Escape << true << int(mrOk);
    QTest::newRow("Enter in memo") << Source::Enter << true << int(mrOk);
    QTest::newRow("OK clicked") << Source::Mouse << false << int(mrOk);
    QTest::newRow("Space on OK") << Source::Space << false << int(mrOk);
    QTest::newRow("close box") << Source::CloseBox << false << int(mrCancel);
    QTest::newRow("close()") << Source::CloseCall << false << int(mrCancel);
}

void tst_Info::closing()
{
    QFETCH(Source, how);
    QFETCH(bool, inMemo);
    QFETCH(int, result);
    // These reach the memo or the button through the keyboard focus.
    if (inMemo || how == Source::Space)
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    auto *ok = m_main->child<TBitBtn2>(Window::About, "OKBtn");
    auto *memo = m_main->child<QPlainTextEdit>(Window::About, "Memo1");
    QWidget *clickedInto = nullptr; // where a click into the memo put the focus
    const auto closeBox = [&] {
        QWindow *window = box()->windowHandle();
        if (inMemo) {
            QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(memo, QPoint(40, 40)));
            clickedInto = QApplication::focusWidget();
            if (clickedInto != memo)
                return;
        }
        // Through the window, as a user acts: keys to the focused control.
        act(how, ok, window);
    };
    ModalRun run = runModal(closeBox);
    QVERIFY(run.shown);
    if (inMemo)
        QCOMPARE(clickedInto, memo);
    QCOMPARE(run.result, result);
    QVERIFY(!m_main->box.isNull()); // hidden, not destroyed
    QVERIFY(box()->isHidden());
    QCOMPARE(box()->result(), result);
    QCOMPARE(m_main->dialogs, QStringList());

    // The same box shows again.
    bool shownAgain = false;
    run = runModal([&] {
        shownAgain = box()->isVisible();
        QTest::keyClick(box()->windowHandle(), Qt::Key_Escape);
    });
    QVERIFY(run.shown);
    QCOMPARE(run.result, int(mrOk));
    QVERIFY(shownAgain);
}

void tst_Info::centredAtFirstShowThenKeepsItsPlace()
{
    SKIP_UNLESS(CanPlaceWindows(), kWhyNoPlacement);
    QVERIFY(m_main->showActive(Window::About));
    QTRY_COMPARE_WITH_TIMEOUT(OffCentre(box()), QString(), kWindowTimeout);
    // The widget learns of its frame with the window system's answer to the placement.
    QTRY_COMPARE_WITH_TIMEOUT(box()->frameGeometry(), box()->windowHandle()->frameGeometry(), kWindowTimeout);

    const QPoint moved = box()->screen()->availableGeometry().topLeft() + QPoint(23, 31);
    box()->move(moved);
    QTRY_COMPARE_WITH_TIMEOUT(box()->windowHandle()->frameGeometry().topLeft(), moved, kWindowTimeout);
    box()->windowHandle()->close();
    QTRY_VERIFY(box()->isHidden());

    QVERIFY(m_main->showActive(Window::About));
    QTest::qWait(200);
    QCOMPARE(box()->windowHandle()->frameGeometry().topLeft(), moved);
    QCOMPARE(m_main->child<TShadowLabel>(Window::About, "TitelLabel")->text(), form()->windowTitle());
    QCOMPARE(m_main->child<TShadowLabel>(Window::About, "VersLab")->text(), kVersion);
}

void tst_Info::memoIsReadOnlyAndTabReachesOnlyOk()
{
    auto *ok = m_main->child<TBitBtn2>(Window::About, "OKBtn");
    auto *memo = m_main->child<QPlainTextEdit>(Window::About, "Memo1");
    for (QWidget *control : box()->findChildren<QWidget *>())
        QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), control == ok);

    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    QVERIFY(m_main->showActive(Window::About));
    QCOMPARE(QApplication::focusWidget(), ok);
    QWindow *window = box()->windowHandle();
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), ok);

    // A click puts the focus into the text (to select and copy); typing changes nothing.
    const QString text = memo->toPlainText();
    QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(memo, QPoint(40, 40)));
    QCOMPARE(QApplication::focusWidget(), memo);
    for (char key : {'a', 'b', 'c'})
        QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(memo->toPlainText(), text);
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(box()->isVisible());
}

// "&Info" shows the box modally: while it is up, the main window takes no
// input, and the box shows the main window's title.
void tst_Info::infoMenuShowsBoxModally()
{
    QVERIFY(m_main->showActive(Window::Main));
    auto *price = m_main->child<TNumEditQ>(Window::Main, "AktPreisEdit");
    const QString priceText = price->text();
    QString title;
    bool modal = false;
    const bool ran =
        WhileModal([&] { m_main->child<QAction>(Window::Main, "Info1")->trigger(); },
                   [&](QDialog *shown) {
                       modal = shown == box() && QApplication::activeModalWidget() == box();
                       title = m_main->child<TShadowLabel>(Window::About, "TitelLabel")->text();
                       QWindow *main = form()->windowHandle();
                       QTest::mouseClick(main, Qt::LeftButton, {},
                                         InWindow(m_main->child<QWidget>(Window::Main, "LoeschBtn"), QPoint(20, 10)));
                       QTest::mousePress(main, Qt::LeftButton, {},
                                         InWindow(m_main->child<QWidget>(Window::Main, "Label19"), QPoint(10, 8)));
                       QTest::keyClick(box()->windowHandle(), Qt::Key_Escape);
                   });
    QVERIFY(ran);
    QVERIFY(modal);
    QVERIFY(box()->isHidden());
    QCOMPARE(box()->result(), int(mrOk));
    QCOMPARE(title, form()->windowTitle());
    QCOMPARE(price->text(), priceText); // "Neu" was not pressed
    QTest::qWait(300);
    QCOMPARE(m_main->opener.launches(), QStringList()); // nor the main window's link
}

void tst_Info::focusAfterInfoBox_data()
{
    // One row a line, as a table reads.
    // clang-format off
    QTest::addColumn<QString>("focusedBefore"); // empty: none, as after start
    QTest::addColumn<QString>("focusedAfter");
    QTest::addColumn<bool>("selected");
    QTest::newRow("none") << QString() << "AktPreisEdit" << true;
    QTest::newRow("price field") << "AktPreisEdit" << "AktPreisEdit" << false;
    QTest::newRow("result field") << "NettoPreisEdit" << "NettoPreisEdit" << false;
    QTest::newRow("button") << "LoeschBtn" << "LoeschBtn" << false;
    // clang-format on
}

// After "&Info" and Esc the focus goes back where it was (or to the price
// field, all selected), and nothing is recalculated.
void tst_Info::focusAfterInfoBox()
{
    QFETCH(QString, focusedBefore);
    QFETCH(QString, focusedAfter);
    QFETCH(bool, selected);
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    QVERIFY(m_main->showActive(Window::Main));
    if (!focusedBefore.isEmpty()) {
        QWidget *control = m_main->child<QWidget>(Window::Main, qPrintable(focusedBefore));
        control->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);
        if (auto *field = qobject_cast<QLineEdit *>(control))
            field->deselect();
    }
    m_main->markResults();

    QVERIFY(WhileModal([&] { m_main->child<QAction>(Window::Main, "Info1")->trigger(); },
                       [&](QDialog *) { QTest::keyClick(box()->windowHandle(), Qt::Key_Escape); }));
    QCOMPARE(box()->result(), int(mrOk));
    // Without a window manager the main window is activated by hand.
    QVERIFY(Activate(form()));

    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focusedAfter);
    if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        QCOMPARE(field->hasSelectedText(), selected);
        if (selected)
            QCOMPARE(field->selectedText(), field->text());
    }
    QCOMPARE(m_main->results(), kSentinels);
}

// Minimising the modal box (Qt's own Wayland decoration offers it, and an
// X11 window manager may iconify any window) would leave the main window,
// which takes no input meanwhile, as the only thing to see: the box comes
// back at once, still modal, and its modal loop goes on.
void tst_Info::minimisedWhileModalComesBack()
{
    QVERIFY(m_main->showActive(Window::Main));
    bool back = false;
    bool stillModal = false;
    const ModalRun run = runModal([&] {
        // What the decoration's minimise button does; a window manager's
        // iconify comes back through the same window state.
        box()->windowHandle()->setWindowStates(Qt::WindowMinimized);
        back = QTest::qWaitFor(
            [&] {
                return box()->isVisible() && !(box()->windowState() & Qt::WindowMinimized)
                    && !(box()->windowHandle()->windowStates() & Qt::WindowMinimized)
                    && box()->windowHandle()->isExposed();
            },
            kWindowTimeout);
        // A Wayland compositor hides a minimised window without a word to Qt;
        // it then stops the window's frame callbacks, and within a few
        // repaints Qt counts the window as not exposed. Shown anew, it stays.
        QElapsedTimer watch;
        watch.start();
        while (back && watch.elapsed() < 1500) {
            box()->update();
            QTest::qWait(50);
            back = box()->windowHandle()->isExposed() && box()->isVisible();
        }
        stillModal = QApplication::activeModalWidget() == box();
        QTest::keyClick(box()->windowHandle(), Qt::Key_Escape);
    });
    QVERIFY(run.shown);
    QVERIFY2(back, "the box did not come back, or did not stay");
    QVERIFY(stillModal);
    QCOMPARE(run.result, int(mrOk));
}

QTEST_MAIN(tst_Info)
#include "tst_info.moc"
