// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ResultAnnouncer.h"
#include "app/WebSite.h"
#include "app/haupt.h"
#include "app/info.h"
#include "controls/Buttons2.h"
#include "controls/NumEd.h"
#include "platform/LineEditAccessible.h"

#include "MainWindowFixture.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

// How a row changes (or leaves unchanged) an input of the main window.
enum class Change {
    TypedPrice,
    TypedStartPrice,
    PastedPrice,
    QuickRate17,
    Neu,
    RewriteOnLeaving,
    SameQuickRate,
    NeuOnEmptyPrice,
    NeuOnZeroPrice,
    TypedAndTakenBack,
};
Q_DECLARE_METATYPE(Change)

// What a screen reader learns about the controls of both windows.
class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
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
    void lineEditReadsAsOneRun_data();
    void lineEditReadsAsOneRun();
    void lineEditCharactersLieWhereTheyAreDrawn();
    void otherLineEditsKeepQtsInterface();
    void aboutBoxTextReadsInWholeRuns();
    void windowSaysWhereToBegin();
    void changedResultsAreAnnounced_data();
    void changedResultsAreAnnounced();
    void nothingIsAnnouncedWithoutAChange_data();
    void nothingIsAnnouncedWithoutAChange();
    void rewriteBeforeTheDelayGivesOneAnnouncement();
    void faultMakesTheSameResultsNewsAgain_data();
    void faultMakesTheSameResultsNewsAgain();
    void everyMessageReachesTheScreenReader();

private:
    QWidget *control(Window window, const char *name) const { return Child<QWidget>(m_main->window(window), name); }

    void apply(Change change);

    std::unique_ptr<MainWindowFixture> m_main;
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

// Takes the accessibility events in place of the screen-reader bridge while it
// lives, and notes those of one object: each as "<event>: <text>", the text
// being the object's name when the event is raised (the message of an
// announcement). What a screen reader that keeps names learns is in there.
class AccessibleEventLog
{
public:
    explicit AccessibleEventLog(QObject *watched) : m_watched(watched)
    {
        current = this;
        m_previous = QAccessible::installUpdateHandler(&AccessibleEventLog::take);
    }
    ~AccessibleEventLog()
    {
        QAccessible::installUpdateHandler(m_previous);
        current = nullptr;
    }
    AccessibleEventLog(const AccessibleEventLog &) = delete;
    AccessibleEventLog &operator=(const AccessibleEventLog &) = delete;

    QStringList entries;

private:
    static void take(QAccessibleEvent *event)
    {
        if (!current || event->object() != current->m_watched)
            return;
        const QString name =
            event->accessibleInterface() ? event->accessibleInterface()->text(QAccessible::Name) : QString();
        switch (event->type()) {
        case QAccessible::NameChanged:
            current->entries.append(QStringLiteral("name changed: ") + name);
            break;
        case QAccessible::ObjectShow:
            current->entries.append(QStringLiteral("shown: ") + name);
            break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        case QAccessible::Announcement:
            current->entries.append(QStringLiteral("announced: ")
                                    + static_cast<QAccessibleAnnouncementEvent *>(event)->message());
            break;
#endif
        default:
            break;
        }
    }

    static inline AccessibleEventLog *current = nullptr;
    QObject *m_watched;
    QAccessible::UpdateHandler m_previous = nullptr;
};

// Counts the times a widget is shown: a screen reader speaks a notification
// at each showing.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *watched) { watched->installEventFilter(this); }

    int shows = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void tst_Accessibility::init()
{
    m_main = std::make_unique<MainWindowFixture>();
}

void tst_Accessibility::cleanup()
{
    m_main.reset();
}

void tst_Accessibility::numberFieldIsNamedByItsLabel_data()
{
    // One row a line, as a table reads.
    // clang-format off
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("unit");
    QTest::newRow("AktPreisEdit") << "Label1" << "aktueller Preis" << false << "Euro inklusive Mehrwertsteuer";
    QTest::newRow("AktMwstSatzEdit") << "Label2" << "aktueller Mwst.-Satz" << false << "Prozent";
    QTest::newRow("AktMwstEdit") << "Label6" << "akt. enthaltene Mwst." << true << "Euro";
    QTest::newRow("NettoPreisEdit") << "Label8" << "Nettopreis" << true << "Euro ohne Mehrwertsteuer";
    QTest::newRow("NeuerMwstSatzEdit") << "Label10" << "neuer Mwst.-Satz" << false << "Prozent";
    QTest::newRow("NeuerPreisEdit") << "Label12" << "neuer Preis" << true << "Euro inklusive Mehrwertsteuer";
    QTest::newRow("PreisIncAbsEdit") << "Label14" << "Preiserhöhung absolut" << true << "Euro";
    QTest::newRow("PreisIncProzEdit") << "Label16" << "Preiserhöhung prozentual" << true << "Prozent des aktuellen Preises";
    // clang-format on
}

void tst_Accessibility::numberFieldIsNamedByItsLabel()
{
    QFETCH(QString, labelName);
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QFETCH(QString, unit);
    QWidget *field = control(Window::Main, QTest::currentDataTag());
    auto *label = qobject_cast<QLabel *>(control(Window::Main, qPrintable(labelName)));
    QVERIFY(label);

    QAccessibleInterface *iface = accessible(field);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The name is the label as the window shows it, without its colon.
    QCOMPARE(label->text(), name + u':');
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(bool(iface->state().readOnly), readOnly);
    // The value read out is the number shown.
    QCOMPARE(iface->text(QAccessible::Value), qobject_cast<TNumEditQ *>(field)->text());
    // The unit, which the label beside the field shows, is its description.
    QCOMPARE(iface->text(QAccessible::Description), unit);

    // The label is announced as the field's label, and it is the one beside it.
    QCOMPARE(label->buddy(), field);
    const auto labels = iface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), label);
    QCOMPARE_GT(label->y() + label->height() / 2, field->y());
    QCOMPARE_LT(label->y(), field->y() + field->height());
}

void tst_Accessibility::buttonIsNamedByItsCaption_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("LoeschBtn") << Window::Main << "Neu"
                               << "Preis löschen";
    for (int i = 1; i <= 6; ++i) {
        const QByteArray button = "Button" + QByteArray::number(i);
        QTest::newRow(button.constData()) << Window::Main << QString::number(16 + i)
                                          << QStringLiteral("neuen Mwst.-Satz auf %1 % setzen").arg(16 + i);
    }
    QTest::newRow("OKBtn") << Window::About << "OK" << QString();
}

void tst_Accessibility::buttonIsNamedByItsCaption()
{
    QFETCH(Window, window);
    QFETCH(QString, name);
    QFETCH(QString, description);
    auto *button = qobject_cast<QAbstractButton *>(control(window, QTest::currentDataTag()));
    QVERIFY(button);
    QAccessibleInterface *iface = accessible(button);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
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
    QTest::addColumn<Window>("window");
    QTest::newRow("Label19") << Window::Main;
    QTest::newRow("Label1") << Window::About;
}

void tst_Accessibility::linkSaysThatItOpensTheWebSite()
{
    QFETCH(Window, window);
    QWidget *link = control(window, QTest::currentDataTag());
    QAccessibleInterface *iface = accessible(link);
    QCOMPARE(iface->text(QAccessible::Name), MakerWebHost());
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Öffnet die Website im Browser"));
}

void tst_Accessibility::everyTabStopHasAName_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<int>("tabStops");
    QTest::newRow("main window") << Window::Main << 15;
    QTest::newRow("about box") << Window::About << 1;
}

void tst_Accessibility::everyTabStopHasAName()
{
    QFETCH(Window, window);
    QFETCH(int, tabStops);
    QWidget *top = m_main->window(window);
    int found = 0;
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        if (widget->window() != top || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        ++found;
        QVERIFY2(!nameOf(widget).trimmed().isEmpty(), qPrintable(widget->objectName()));
    }
    QCOMPARE(found, tabStops);
}

void tst_Accessibility::lineEditReadsAsOneRun_data()
{
    QTest::addColumn<bool>("numberField");
    QTest::addColumn<QString>("text");
    QTest::newRow("contained VAT") << true << "20,55";
    QTest::newRow("price") << true << "149,00";
    QTest::newRow("rise in per cent") << true << "1,72";
    QTest::newRow("exponent form") << true << " 1,4E+0039";
    QTest::newRow("empty") << true << "";
    QTest::newRow("the numeric field's base") << false << "20,55";
}

void tst_Accessibility::lineEditReadsAsOneRun()
{
    QFETCH(bool, numberField);
    QFETCH(QString, text);
    // Every line edit of the program is read so, the numeric field's base included.
    TNumEditQ number;
    TEdit2 base;
    QLineEdit *edit = numberField ? &number : &base;
    edit->setText(text);

    QAccessibleInterface *iface = accessible(edit);
    QAccessibleTextInterface *textIface = iface->textInterface();
    QVERIFY(textIface);
    const int length = int(text.size());
    QCOMPARE(textIface->characterCount(), length);
    for (int offset = 0; offset <= length; ++offset) {
        int start = -1;
        int end = -1;
        QCOMPARE(textIface->attributes(offset, &start, &end), QString());
        QCOMPARE(start, 0);
        QCOMPARE(end, length);
    }

    // The rest is read as Qt reads a line edit.
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Value), text);
    QCOMPARE(textIface->text(0, length), text);
    int start = -1;
    int end = -1;
    QCOMPARE(textIface->textAtOffset(0, QAccessible::LineBoundary, &start, &end), text);
    if (length) { // an empty line has no offsets
        QCOMPARE(start, 0);
        QCOMPARE(end, length);
    }
    edit->selectAll();
    QCOMPARE(textIface->selectionCount(), length ? 1 : 0);
    if (length) {
        textIface->selection(0, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, length);
    }
    QCOMPARE(textIface->cursorPosition(), edit->cursorPosition());
    QVERIFY(iface->editableTextInterface());
    QVERIFY(iface->state().editable);
    edit->setReadOnly(true);
    QVERIFY(iface->state().readOnly);
    QVERIFY(!iface->state().editable);
}

// The fix of the line's runs is our edit controls' own: a line edit of
// another class keeps Qt's interface.
void tst_Accessibility::otherLineEditsKeepQtsInterface()
{
    TNumEditQ number;
    QLineEdit plain;
    QVERIFY(dynamic_cast<LineEditAccessible *>(accessible(&number)));
    QVERIFY(!dynamic_cast<LineEditAccessible *>(accessible(&plain)));
}

void tst_Accessibility::lineEditCharactersLieWhereTheyAreDrawn()
{
    // A magnifier or a mouse review finds each character at its place, and
    // the character at a point is the one drawn there.
    TNumEditQ edit;
    edit.setText(QStringLiteral("149,00"));
    edit.setGeometry(100, 100, 89, 25);
    QVERIFY(ShowActive(&edit));
    edit.setCursorPosition(3);
    QAccessibleTextInterface *text = accessible(&edit)->textInterface();
    QVERIFY(text);
    const QRect field(edit.mapToGlobal(QPoint(0, 0)), edit.size());
    int left = field.left();
    for (int i = 0; i < text->characterCount(); ++i) {
        const QRect character = text->characterRect(i);
        QVERIFY2(field.contains(character), qPrintable(QString::number(i)));
        QCOMPARE_GT(character.left(), left);
        QCOMPARE(text->offsetAtPoint(QPoint(character.left() + 1, character.center().y())), i);
        left = character.left();
    }
    QCOMPARE(text->characterRect(text->characterCount()), QRect());
}

void tst_Accessibility::aboutBoxTextReadsInWholeRuns()
{
    // The about box's terms are Qt's read-only text edit: its runs hold their
    // characters (no empty run that would cut a line short).
    QAccessibleTextInterface *text = accessible(control(Window::About, "Memo1"))->textInterface();
    QVERIFY(text);
    const int length = text->characterCount();
    QCOMPARE_GT(length, 0);
    for (int offset = 0; offset < length; ++offset) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        QVERIFY2(start <= offset && offset < end,
                 qPrintable(QStringLiteral("offset %1: run %2..%3").arg(offset).arg(start).arg(end)));
    }
}

void tst_Accessibility::windowSaysWhereToBegin()
{
    // At start the focus rests on the central area, and it says where to begin.
    QWidget *central = m_main->form->centralWidget();
    const QString description = accessible(central)->text(QAccessible::Description);
    QVERIFY2(description.contains(QStringLiteral("Tab")), qPrintable(description));
    QVERIFY2(description.contains(QStringLiteral("aktuellen Preis")), qPrintable(description));
}

void tst_Accessibility::apply(Change change)
{
    auto *price = Child<TNumEditQ>(m_main->form.get(), "AktPreisEdit");
    switch (change) {
    case Change::TypedPrice:
    case Change::TypedStartPrice:
        price->setFocus();
        price->selectAll();
        QTest::keyClicks(price, change == Change::TypedPrice ? QStringLiteral("200") : QStringLiteral("149"));
        return;
    case Change::PastedPrice:
        QApplication::clipboard()->setText(QStringLiteral("19,99"));
        price->setFocus();
        price->selectAll();
        price->paste();
        return;
    case Change::QuickRate17:
        QTest::mouseClick(control(Window::Main, "Button1"), Qt::LeftButton);
        return;
    case Change::Neu:
    case Change::NeuOnEmptyPrice:
    case Change::NeuOnZeroPrice:
        QTest::mouseClick(control(Window::Main, "LoeschBtn"), Qt::LeftButton);
        return;
    case Change::RewriteOnLeaving:
        QTest::keyClick(price, Qt::Key_Tab);
        return;
    case Change::SameQuickRate:
        QTest::mouseClick(control(Window::Main, "Button2"), Qt::LeftButton);
        return;
    case Change::TypedAndTakenBack:
        // "1149,00", and back to "149,00" before the delay is over.
        price->setFocus();
        QTest::keyClick(price, Qt::Key_Home);
        QTest::keyClick(price, '1');
        QTest::keyClick(price, Qt::Key_Backspace);
        return;
    }
    QFAIL("no such change");
}

void tst_Accessibility::changedResultsAreAnnounced_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("typed price 200") << Change::TypedPrice << "neuer Preis 203,45 Euro, Preiserhöhung 3,45 Euro";
    QTest::newRow("pasted price 19,99") << Change::PastedPrice << "neuer Preis 20,33 Euro, Preiserhöhung 0,34 Euro";
    QTest::newRow("quick rate 17") << Change::QuickRate17 << "neuer Preis 150,28 Euro, Preiserhöhung 1,28 Euro";
    QTest::newRow("Neu") << Change::Neu << "neuer Preis 0,00 Euro, Preiserhöhung 0,00 Euro";
    // Nothing was said before the first change: its results are news, even
    // the ones the window showed from the start.
    QTest::newRow("price typed as it was at start")
        << Change::TypedStartPrice << "neuer Preis 151,57 Euro, Preiserhöhung 2,57 Euro";
}

void tst_Accessibility::changedResultsAreAnnounced()
{
    QFETCH(Change, change);
    QFETCH(QString, message);
    if (change == Change::PastedPrice)
        SKIP_UNLESS(CanUseClipboard(), kWhyNoClipboard);
    TForm1 *form = m_main->form.get();
    QVERIFY(m_main->showActive(Window::Main));
    auto *announcer = form->findChild<ResultAnnouncer *>();
    QVERIFY(announcer);
    // It is no control: no tab stop, no click target.
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
    QVERIFY(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
    const ShowCounter counter(announcer);

    apply(change);
    // Not at once: the notification would be lost among the events of the
    // recalculation. The last message is taken back at once.
    QVERIFY(announcer->isHidden());
    QCOMPARE(announcer->message(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(announcer->isVisible(), kWindowTimeout);
    QCOMPARE(announcer->message(), message);
    QAccessibleInterface *iface = accessible(announcer);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QCOMPARE(iface->text(QAccessible::Name), message);
    QVERIFY(!iface->state().invisible);
    // The focus stays where the change left it.
    QVERIFY(QApplication::focusWidget() != announcer);
    QTest::qWait(3 * ResultAnnouncer::DelayMs);
    QCOMPARE(counter.shows, 1);
}

void tst_Accessibility::nothingIsAnnouncedWithoutAChange_data()
{
    QTest::addColumn<Change>("change");
    // The price's text before the change, set where the window shows it (empty:
    // left as at start, nothing said yet), and what was said of it.
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("said");
    // Whether the last message is shown after the change: a change that left
    // the results for a moment took it back.
    QTest::addColumn<bool>("shown");
    const QString zero = QStringLiteral("neuer Preis 0,00 Euro, Preiserhöhung 0,00 Euro");
    const QString start = QStringLiteral("neuer Preis 151,57 Euro, Preiserhöhung 2,57 Euro");
    // 18 is the start rate: the button sets the text the field shows.
    QTest::newRow("quick rate already set") << Change::SameQuickRate << QString() << QString() << false;
    QTest::newRow("Neu on an empty price") << Change::NeuOnEmptyPrice << "" << zero << true;
    QTest::newRow("Neu on a zero price") << Change::NeuOnZeroPrice << "0" << zero << true;
    // "149" is rewritten as "149,00" when the focus leaves the price.
    QTest::newRow("rewrite on leaving") << Change::RewriteOnLeaving << "149" << start << true;
    QTest::newRow("typed and taken back") << Change::TypedAndTakenBack << "149" << start << false;
}

// A change of an input that leaves the new price and the rise as they were
// said says nothing: nothing new appears, and the last message stays as it is
// (or stays taken back). The next change of the results is said again.
void tst_Accessibility::nothingIsAnnouncedWithoutAChange()
{
    QFETCH(Change, change);
    QFETCH(QString, price);
    QFETCH(QString, said);
    QFETCH(bool, shown);
    if (change == Change::RewriteOnLeaving)
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    TForm1 *form = m_main->form.get();
    auto *announcer = form->findChild<ResultAnnouncer *>();
    QVERIFY(announcer);
    // The first showing recalculates without a word (Orca reads the window
    // then), and so does a recalculation that no input's change started.
    QVERIFY(m_main->showActive(Window::Main));
    form->Recalculate();
    auto *priceEdit = Child<TNumEditQ>(form, "AktPreisEdit");
    if (!said.isEmpty()) {
        priceEdit->setFocus(Qt::TabFocusReason);
        priceEdit->setText(price);
        QTRY_VERIFY_WITH_TIMEOUT(announcer->isVisible(), kWindowTimeout);
        QCOMPARE(announcer->message(), said);
    } else {
        QTest::qWait(3 * ResultAnnouncer::DelayMs);
        QVERIFY(announcer->isHidden());
    }
    const QString before = priceEdit->text();

    const ShowCounter counter(announcer);
    apply(change);
    if (change == Change::RewriteOnLeaving)
        QCOMPARE(priceEdit->text(), QStringLiteral("149,00"));
    if (change == Change::NeuOnZeroPrice)
        QCOMPARE(priceEdit->text(), QString()); // a change of the text, not of the results
    if (change == Change::TypedAndTakenBack)
        QCOMPARE(priceEdit->text(), before);
    QCOMPARE(announcer->isVisible(), shown);
    QTest::qWait(3 * ResultAnnouncer::DelayMs);
    QCOMPARE(counter.shows, 0);
    QCOMPARE(announcer->isVisible(), shown);
    QCOMPARE(announcer->message(), shown ? said : QString());

    apply(Change::TypedPrice);
    QTRY_VERIFY_WITH_TIMEOUT(announcer->isVisible(), kWindowTimeout);
    QCOMPARE(announcer->message(), QStringLiteral("neuer Preis 203,45 Euro, Preiserhöhung 3,45 Euro"));
    QCOMPARE(counter.shows, 1);
}

// Typing and leaving the field at once: the rewrite comes while the typed
// results still wait, and they are said once.
void tst_Accessibility::rewriteBeforeTheDelayGivesOneAnnouncement()
{
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    TForm1 *form = m_main->form.get();
    QVERIFY(m_main->showActive(Window::Main));
    auto *announcer = form->findChild<ResultAnnouncer *>();
    QVERIFY(announcer);
    const ShowCounter counter(announcer);
    apply(Change::TypedPrice);
    apply(Change::RewriteOnLeaving);
    QCOMPARE(Child<TNumEditQ>(form, "AktPreisEdit")->text(), QStringLiteral("200,00"));
    QVERIFY(announcer->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(announcer->isVisible(), kWindowTimeout);
    QCOMPARE(announcer->message(), QStringLiteral("neuer Preis 203,45 Euro, Preiserhöhung 3,45 Euro"));
    QTest::qWait(3 * ResultAnnouncer::DelayMs);
    QCOMPARE(counter.shows, 1);
}

void tst_Accessibility::faultMakesTheSameResultsNewsAgain_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("faulting");
    QTest::addColumn<QString>("error");
    // Nothing written: the results shown are those of the last inputs.
    QTest::newRow("rate -100") << QByteArray("AktMwstSatzEdit") << "-100" << "Gleitkommadivision durch Null.";
    // The VAT and the net price written, the new price and the rise old.
    QTest::newRow("new rate beyond double") << QByteArray("NeuerMwstSatzEdit") << "1,5E308" << "Gleitkommaüberlauf.";
}

// After a fault the results shown are no longer those of the inputs, and the
// error box has spoken: the next complete results are said, also when they
// read as the last ones said.
void tst_Accessibility::faultMakesTheSameResultsNewsAgain()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, faulting);
    QFETCH(QString, error);
    TForm1 *form = m_main->form.get();
    QVERIFY(m_main->showActive(Window::Main));
    auto *announcer = form->findChild<ResultAnnouncer *>();
    QVERIFY(announcer);
    const QString message = QStringLiteral("neuer Preis 150,28 Euro, Preiserhöhung 1,28 Euro");
    apply(Change::QuickRate17);
    QTRY_VERIFY_WITH_TIMEOUT(announcer->isVisible(), kWindowTimeout);
    QCOMPARE(announcer->message(), message);

    auto *input = Child<TNumEditQ>(form, field.constData());
    const QString valid = input->text();
    input->setText(faulting);
    QCOMPARE(m_main->errors, QStringList{error});
    m_main->errors.clear();
    // The old results are not said again while the inputs fault.
    QVERIFY(announcer->isHidden());
    QTest::qWait(3 * ResultAnnouncer::DelayMs);
    QVERIFY(announcer->isHidden());

    input->setText(valid);
    QCOMPARE(m_main->errors, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(announcer->isVisible(), kWindowTimeout);
    QCOMPARE(announcer->message(), message);
}

// Each message reaches the screen reader with its own text, also the second
// and third one: a screen reader that keeps the names it has read (Orca 48)
// learns the new name before the notification shows, and where Qt has
// announcements and the platform's screen readers do not speak a notification
// as it appears (not AT-SPI), the message is announced as well.
void tst_Accessibility::everyMessageReachesTheScreenReader()
{
    TForm1 *form = m_main->form.get();
    QVERIFY(ShowActive(form));
    auto *announcer = form->findChild<ResultAnnouncer *>();
    QVERIFY(announcer);
    // Qt hands the events to a handler only while its screen-reader bridge is
    // on: in the run that has an accessibility bus (with_accessibility_bus.sh).
    const bool bridgeOn = QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000);
    if (!bridgeOn && qEnvironmentVariableIsSet("STEUERLUPE_ACCESSIBILITY_BUS"))
        QFAIL("the accessibility bus is there, but Qt's screen-reader bridge did not turn on");
    if (!bridgeOn)
        QSKIP("No accessibility bus here: Qt's screen-reader bridge stays off (the run with one checks this)");
    AccessibleEventLog log(announcer);
    QStringList expected;
    for (const auto &[change, message] :
         {std::pair{Change::QuickRate17, "neuer Preis 150,28 Euro, Preiserhöhung 1,28 Euro"},
          std::pair{Change::TypedPrice, "neuer Preis 201,72 Euro, Preiserhöhung 1,72 Euro"},
          std::pair{Change::Neu, "neuer Preis 0,00 Euro, Preiserhöhung 0,00 Euro"}}) {
        apply(change);
        QTRY_VERIFY_WITH_TIMEOUT(announcer->isVisible(), kWindowTimeout);
        QCOMPARE(announcer->message(), QString::fromUtf8(message));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        expected.append(QStringLiteral("name changed: ") + QString::fromUtf8(message));
#endif
        expected.append(QStringLiteral("shown: ") + QString::fromUtf8(message));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) && !defined(Q_OS_LINUX)
        expected.append(QStringLiteral("announced: ") + QString::fromUtf8(message));
#endif
        QCOMPARE(log.entries, expected);
    }
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
