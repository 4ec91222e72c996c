#include "app/haupt.h"
#include "app/info.h"
#include "controls/Buttons2.h"
#include "controls/NumEd.h"
#include "controls/ShadLab.h"
#include "platform/ErrorBox.h"
#include "platform/Locale.h"
#include "platform/MessageDialog.h"

#include "WindowTestSupport.h"

#include <QAction>
#include <QApplication>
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
#include <QTimer>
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
    void maximiseRequestIsTakenBack();
    void looks_data();
    void looks();
    void rendering();
    void logoAndIcon();
    void logoImgShowsTheApplicationIcon();
    void termsText();

    void captionsSetOnEveryShow();
    void closing_data();
    void closing();
    void centredAtFirstShowThenKeepsItsPlace();
    void memoIsReadOnlyAndTabReachesOnlyOk();
    void linkOpensWebSiteOnAnyPress_data();
    void linkOpensWebSiteOnAnyPress();
    void quickPressesOnLinkGiveOneRequestEach();
    void refusalFromTheLinkKeepsTheBoxOpen();

    void infoMenuShowsBoxModally();
    void focusAfterInfoBox_data();
    void focusAfterInfoBox();

private:
    template<typename T> T *child(const char *name) const;
    template<typename T> T *formChild(const char *name) const;
    int runModal(const std::function<void()> &whileShown);
    void openBox();
    void showFormActive();
    QStringList results() const;

    std::unique_ptr<TForm1> m_form;
    QPointer<TInfoBox> m_box; // owned by m_form
    QStringList m_errors;
    QStringList m_dialogs;
};

namespace {

const QString kAddress = QStringLiteral("http://") + MakerWebHost() + QStringLiteral("/?srcid=steuerlupe");
const QString kVersion = QStringLiteral("Version 1.0.2005.07.27");
const QColor kFormColour(236, 233, 216);

int countColour(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                ++count;
    return count;
}

QPoint inWindow(QWidget *widget, QPoint pos)
{
    return widget->mapTo(widget->window(), pos);
}

} // namespace

void tst_Info::initTestCase()
{
    SetDecimalSeparator(u',');
    // As the application object does: the windows show the application icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.xpm")));
    ErrorBox::setHandler([this](const QString &, const QString &text) { m_errors.append(text); });
    MessageDialog::setHandler(
        [this](const QString &caption, const QString &text) { m_dialogs.append(caption + u'|' + text); });
}

void tst_Info::init()
{
    m_errors.clear();
    m_dialogs.clear();
    m_form = std::make_unique<TForm1>();
    m_box = new TInfoBox(m_form.get());
}

void tst_Info::cleanup()
{
    if (m_box && m_box->isVisible())
        m_box->done(-1);
    m_form.reset();
    QVERIFY(m_box.isNull()); // the main window owns the box
    QCOMPARE(InfoBox, nullptr);
    QCOMPARE(m_errors, QStringList());
}

template<typename T>
T *tst_Info::child(const char *name) const
{
    return Child<T>(m_box.data(), name);
}

template<typename T>
T *tst_Info::formChild(const char *name) const
{
    return Child<T>(m_form.get(), name);
}

QStringList tst_Info::results() const
{
    return ResultTexts(m_form.get());
}

// Shows the box modally, as "&Info" does, runs `whileShown` once the box is
// the active window, and returns the result the box ended with (-1: still up
// afterwards, ended by force).
int tst_Info::runModal(const std::function<void()> &whileShown)
{
    bool ran = false;
    QTimer::singleShot(0, m_box, [&] {
        if (QTest::qWaitForWindowExposed(m_box, kWindowTimeout)) {
            m_box->activateWindow();
            if (WaitActive(m_box))
                whileShown();
        }
        ran = true;
        if (m_box->isVisible())
            m_box->done(-1);
    });
    const int result = m_box->exec();
    [&] { QVERIFY(ran); }();
    return result;
}

// Shows the box without waiting for it to close.
void tst_Info::openBox()
{
    m_box->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_box, kWindowTimeout));
    m_box->activateWindow();
    QVERIFY(WaitActive(m_box));
}

void tst_Info::showFormActive()
{
    QVERIFY(ShowActive(m_form.get()));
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
    QWidget *control = child<QWidget>(QTest::currentDataTag());
    QVERIFY(control->inherits(qPrintable(className)));
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QCOMPARE(control->geometry(), geometry);
}

void tst_Info::windowFrame()
{
    QCOMPARE(m_box->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(m_box->size(), QSize(570, 384));
    QCOMPARE(m_box->minimumSize(), QSize(570, 384));
    QCOMPARE(m_box->maximumSize(), QSize(570, 384));
    const Qt::WindowFlags flags = m_box->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QVERIFY(!m_box->isVisible());
    QCOMPARE(m_box->parentWidget(), m_form.get());
    QCOMPARE(InfoBox, m_box.data());

    auto *link = child<QLabel>("Label1");
    QCOMPARE(link->text(), MakerWebHost());
    QCOMPARE(link->pos(), QPoint(0, 1));
    QCOMPARE(link->size(), link->sizeHint()); // sized to its text
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    auto *ok = child<TBitBtn2>("OKBtn");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->Default());
    QVERIFY(ok->Cancel());
    QCOMPARE(ok->ModalResult(), mrOk);
    QCOMPARE(ok->Shadow(), 0);
    QCOMPARE(ok->SelColor(), clBlack);
    QCOMPARE(ok->Kind(), bkCustom);
    QVERIFY(ok->Glyph()->Empty());

    for (const char *name : {"TitelLabel", "VersLab"}) {
        auto *label = child<TShadowLabel>(name);
        QVERIFY(!label->AutoSize());
        QVERIFY(label->wordWrap());
        QVERIFY(label->Transparent());
        QCOMPARE(label->Shadow(), 0);
        QCOMPARE(label->Alignment(), TShadowLabel::taLeftJustify);
        QCOMPARE(label->Layout(), TShadowLabel::tlTop);
        QCOMPARE(label->text(), QStringLiteral("..."));
    }
}

// As the main window: Qt's own Wayland decoration offers to maximise the box.
void tst_Info::maximiseRequestIsTakenBack()
{
    openBox();
    const MaximiseAnswer answer = RequestMaximise(m_box);
    if (answer == MaximiseAnswer::None)
        QSKIP("No window manager here: nothing answers a maximise request");
    QCOMPARE(answer, MaximiseAnswer::TakenBack);
    QTRY_COMPARE(m_box->size(), QSize(570, 384));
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
    const QByteArray name = QTest::currentDataTag();
    QWidget *control = name == "TInfoBox" ? m_box.data() : child<QWidget>(name.constData());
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
    const QImage image = m_box->grab().toImage();
    const auto at = [&](const char *name, QPoint pos) {
        QWidget *control = child<QWidget>(name);
        return image.pixelColor(control->mapTo(m_box, pos));
    };
    const auto lightness = [](const QColor &colour) { return colour.lightness(); };

    QCOMPARE(image.pixelColor(5, 5), kFormColour);
    // The rule under the title: black over its whole box.
    auto *rule = child<QWidget>("Shape1");
    QCOMPARE(countColour(image, QRect(rule->mapTo(m_box, QPoint()), rule->size()), Qt::black), 523 * 2);
    // The panel's bevel: lowered outside, raised inside, one pixel each.
    QVERIFY(lightness(at("TextPan", QPoint(200, 0))) < lightness(at("TextPan", QPoint(200, 1))));
    QVERIFY(lightness(at("TextPan", QPoint(0, 200))) < lightness(at("TextPan", QPoint(1, 200))));
    QVERIFY(lightness(at("TextPan", QPoint(200, 320))) > lightness(at("TextPan", QPoint(200, 319))));
    QVERIFY(lightness(at("TextPan", QPoint(546, 200))) > lightness(at("TextPan", QPoint(545, 200))));
    QCOMPARE(at("TextPan", QPoint(200, 2)), kFormColour);
    // The text shows on the form's colour in its own grey; its first line is empty.
    auto *memo = child<QWidget>("Memo1");
    QCOMPARE(at("Memo1", QPoint(200, 3)), kFormColour);
    QVERIFY(countColour(image, QRect(memo->mapTo(m_box, QPoint()), QSize(400, 220)), QColor(81, 81, 78)) > 100);
    // The link is blue; the logo is drawn as its bitmap.
    auto *link = child<QWidget>("Label1");
    QVERIFY(countColour(image, QRect(link->mapTo(m_box, QPoint()), link->size()), QColor(0, 0, 255)) > 100);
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
    const QPixmap shown = child<QLabel>("EiImg")->pixmap();
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), logo.convertToFormat(QImage::Format_RGB32));

    const QPixmap icon = child<QLabel>("LogoImg")->pixmap();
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
    TInfoBox box(m_form.get());
    QApplication::setWindowIcon(saved);

    const QImage shown = box.findChild<QLabel *>(QStringLiteral("LogoImg"))->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(32, 32));
    QCOMPARE(countColour(shown, shown.rect(), Qt::red), 32 * 32);
    // Only the first box made is the run's about box.
    QCOMPARE(InfoBox, m_box.data());
}

void tst_Info::termsText()
{
    auto *memo = child<QPlainTextEdit>("Memo1");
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
    auto *title = child<TShadowLabel>("TitelLabel");
    auto *version = child<TShadowLabel>("VersLab");
    QStringList seen;
    const auto look = [&] {
        seen << title->text() << version->text();
        QTest::keyClick(m_box->windowHandle(), Qt::Key_Escape);
    };

    QCOMPARE(runModal(look), int(mrOk));
    QCOMPARE(seen, (QStringList{m_form->windowTitle(), kVersion}));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Steuerlupe - Rechner zur Mehrwertsteuererhöhung"));

    seen.clear();
    m_form->setWindowTitle(QStringLiteral("Anderer Titel"));
    version->setText(QStringLiteral("..."));
    QCOMPARE(runModal(look), int(mrOk));
    QCOMPARE(seen, (QStringList{QStringLiteral("Anderer Titel"), kVersion}));
}

void tst_Info::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc") << "Esc" << int(mrOk);
    QTest::newRow("Enter") << "Enter" << int(mrOk);
    QTest::newRow("Esc in memo") << "Esc in memo" << int(mrOk);
    QTest::newRow("Enter in memo") << "Enter in memo" << int(mrOk);
    QTest::newRow("OK clicked") << "OK clicked" << int(mrOk);
    QTest::newRow("Space on OK") << "Space on OK" << int(mrOk);
    QTest::newRow("close box") << "close box" << int(mrCancel);
    QTest::newRow("close()") << "close()" << int(mrCancel);
}

void tst_Info::closing()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    // These reach the memo or the button through the keyboard focus.
    if (how.endsWith(QLatin1String("in memo")) || how == QLatin1String("Space on OK"))
        SKIP_WITHOUT_ACTIVATION();
    auto *ok = child<TBitBtn2>("OKBtn");
    auto *memo = child<QPlainTextEdit>("Memo1");
    const auto act = [&] {
        QWindow *window = m_box->windowHandle();
        if (how.endsWith(QLatin1String("in memo"))) {
            QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(memo, QPoint(40, 40)));
            QCOMPARE(QApplication::focusWidget(), memo);
        }
        if (how.startsWith(QLatin1String("Esc")))
            QTest::keyClick(window, Qt::Key_Escape);
        else if (how.startsWith(QLatin1String("Enter")))
            QTest::keyClick(window, Qt::Key_Return);
        else if (how == QLatin1String("OK clicked"))
            QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(ok, QPoint(40, 10)));
        else if (how == QLatin1String("Space on OK"))
            QTest::keyClick(window, Qt::Key_Space);
        else if (how == QLatin1String("close box"))
            window->close(); // the path of the title bar's close button
        else
            m_box->close();
    };
    QCOMPARE(runModal(act), result);
    QVERIFY(!m_box.isNull()); // hidden, not destroyed
    QVERIFY(m_box->isHidden());
    QCOMPARE(m_box->result(), result);
    QCOMPARE(m_dialogs, QStringList());

    // The same box shows again.
    bool shownAgain = false;
    QCOMPARE(runModal([&] { shownAgain = m_box->isVisible(); QTest::keyClick(m_box->windowHandle(), Qt::Key_Escape); }),
             int(mrOk));
    QVERIFY(shownAgain);
}

void tst_Info::centredAtFirstShowThenKeepsItsPlace()
{
    SKIP_WITHOUT_PLACEMENT();
    openBox();
    QTRY_COMPARE_WITH_TIMEOUT(OffCentre(m_box), QString(), kWindowTimeout);
    // The widget learns of its frame with the window system's answer to the placement.
    QTRY_COMPARE_WITH_TIMEOUT(m_box->frameGeometry(), m_box->windowHandle()->frameGeometry(), kWindowTimeout);

    const QPoint moved = m_box->screen()->availableGeometry().topLeft() + QPoint(23, 31);
    m_box->move(moved);
    QTRY_COMPARE_WITH_TIMEOUT(m_box->windowHandle()->frameGeometry().topLeft(), moved, kWindowTimeout);
    m_box->windowHandle()->close();
    QTRY_VERIFY(m_box->isHidden());

    openBox();
    QTest::qWait(200);
    QCOMPARE(m_box->windowHandle()->frameGeometry().topLeft(), moved);
    QCOMPARE(child<TShadowLabel>("TitelLabel")->text(), m_form->windowTitle());
    QCOMPARE(child<TShadowLabel>("VersLab")->text(), kVersion);
}

void tst_Info::memoIsReadOnlyAndTabReachesOnlyOk()
{
    auto *ok = child<TBitBtn2>("OKBtn");
    auto *memo = child<QPlainTextEdit>("Memo1");
    for (QWidget *control : m_box->findChildren<QWidget *>())
        QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), control == ok);

    SKIP_WITHOUT_ACTIVATION();
    openBox();
    QCOMPARE(QApplication::focusWidget(), ok);
    QWindow *window = m_box->windowHandle();
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), ok);

    // A click puts the focus into the text (to select and copy); typing changes nothing.
    const QString text = memo->toPlainText();
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(memo, QPoint(40, 40)));
    QCOMPARE(QApplication::focusWidget(), memo);
    for (char key : {'a', 'b', 'c'})
        QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(memo->toPlainText(), text);
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(m_box->isVisible());
}

void tst_Info::linkOpensWebSiteOnAnyPress_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void tst_Info::linkOpensWebSiteOnAnyPress()
{
    QFETCH(Qt::MouseButton, button);
    openBox();
    FakeOpener opener;
    const QPoint at = inWindow(child<QLabel>("Label1"), QPoint(10, 8));
    QTest::mousePress(m_box->windowHandle(), button, {}, at);
    QTRY_COMPARE(opener.launches(), QStringList{kAddress}); // on the press, before any release
    QTest::mouseRelease(m_box->windowHandle(), button, {}, at);
    QTRY_COMPARE(opener.ended(), 1);
    QCOMPARE(opener.launches().size(), 1);
    QVERIFY(m_box->isVisible());
    QCOMPARE(m_dialogs, QStringList());
}

void tst_Info::quickPressesOnLinkGiveOneRequestEach()
{
    openBox();
    FakeOpener opener;
    QWindow *window = m_box->windowHandle();
    const QPoint at = inWindow(child<QLabel>("Label1"), QPoint(10, 8));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at); // two presses, the second a double click
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QTest::mouseClick(window, Qt::RightButton, {}, at);
    QTRY_COMPARE(opener.ended(), 4);
    QCOMPARE(opener.launches(), QStringList(4, kAddress));
    // Beside the link, on its panel, nothing opens.
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(child<QFrame>("AMPan"), QPoint(300, 10)));
    QTest::qWait(300);
    QCOMPARE(opener.launches().size(), 4);
    QVERIFY(m_box->isVisible());
}

// A refusal is reported while the box stays open and unchanged.
void tst_Info::refusalFromTheLinkKeepsTheBoxOpen()
{
    openBox();
    FakeOpener refusing(3);
    const QString title = child<TShadowLabel>("TitelLabel")->text();
    QTest::mousePress(m_box->windowHandle(), Qt::LeftButton, {}, inWindow(child<QLabel>("Label1"), QPoint(10, 8)));
    QTRY_COMPARE(m_dialogs.size(), 1);
    QVERIFY(m_dialogs.first().startsWith(QStringLiteral("Fehler|Die Datei \"") + kAddress + u'"'));
    QVERIFY(m_box->isVisible());
    QCOMPARE(child<TShadowLabel>("TitelLabel")->text(), title);
}

// "&Info" shows the box modally: while it is up, the main window takes no
// input, and the box shows the main window's title.
void tst_Info::infoMenuShowsBoxModally()
{
    FakeOpener opener;
    showFormActive();
    auto *price = formChild<TNumEditQ>("AktPreisEdit");
    const QString priceText = price->text();
    QString title;
    bool modal = false;
    bool ran = false;
    QTimer::singleShot(0, m_box, [&] {
        if (QTest::qWaitForWindowExposed(m_box, kWindowTimeout)) {
            m_box->activateWindow();
            if (WaitActive(m_box)) {
                modal = QApplication::activeModalWidget() == m_box;
                title = child<TShadowLabel>("TitelLabel")->text();
                QWindow *main = m_form->windowHandle();
                QTest::mouseClick(main, Qt::LeftButton, {}, inWindow(formChild<QWidget>("LoeschBtn"), QPoint(20, 10)));
                QTest::mousePress(main, Qt::LeftButton, {}, inWindow(formChild<QWidget>("Label19"), QPoint(10, 8)));
                QTest::keyClick(m_box->windowHandle(), Qt::Key_Escape);
            }
        }
        ran = true;
        if (m_box->isVisible())
            m_box->done(-1);
    });
    formChild<QAction>("Info1")->trigger();
    QVERIFY(ran);
    QVERIFY(modal);
    QVERIFY(m_box->isHidden());
    QCOMPARE(m_box->result(), int(mrOk));
    QCOMPARE(title, m_form->windowTitle());
    QCOMPARE(price->text(), priceText); // "Neu" was not pressed
    QTest::qWait(300);
    QCOMPARE(opener.launches(), QStringList()); // nor the main window's link
}

void tst_Info::focusAfterInfoBox_data()
{
    QTest::addColumn<QString>("focusedBefore"); // empty: none, as after start
    QTest::addColumn<QString>("focusedAfter");
    QTest::addColumn<bool>("selected");
    QTest::newRow("none") << QString() << "AktPreisEdit" << true;
    QTest::newRow("price field") << "AktPreisEdit" << "AktPreisEdit" << false;
    QTest::newRow("result field") << "NettoPreisEdit" << "NettoPreisEdit" << false;
    QTest::newRow("button") << "LoeschBtn" << "LoeschBtn" << false;
}

// After "&Info" and Esc the focus goes back where it was (or to the price
// field, all selected), and nothing is recalculated.
void tst_Info::focusAfterInfoBox()
{
    QFETCH(QString, focusedBefore);
    QFETCH(QString, focusedAfter);
    QFETCH(bool, selected);
    SKIP_WITHOUT_ACTIVATION();
    showFormActive();
    if (!focusedBefore.isEmpty()) {
        QWidget *control = formChild<QWidget>(qPrintable(focusedBefore));
        control->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);
        if (auto *field = qobject_cast<QLineEdit *>(control))
            field->deselect();
    }
    MarkResults(m_form.get());

    QTimer::singleShot(0, m_box, [&] {
        if (QTest::qWaitForWindowExposed(m_box, kWindowTimeout)) {
            m_box->activateWindow();
            if (WaitActive(m_box))
                QTest::keyClick(m_box->windowHandle(), Qt::Key_Escape);
        }
        if (m_box->isVisible())
            m_box->done(-1);
    });
    formChild<QAction>("Info1")->trigger();
    QCOMPARE(m_box->result(), int(mrOk));
    // Without a window manager the main window is activated by hand.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get(), kWindowTimeout));
    QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), kWindowTimeout);

    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focusedAfter);
    if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        QCOMPARE(field->hasSelectedText(), selected);
        if (selected)
            QCOMPARE(field->selectedText(), field->text());
    }
    QCOMPARE(results(), kSentinels);
}

QTEST_MAIN(tst_Info)
#include "tst_info.moc"
