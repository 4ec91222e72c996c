// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NumEd.h"
#include "platform/ErrorBox.h"
#include "platform/Locale.h"

#include "ExtendedTestSupport.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Lets Extended be a column type in the data tables, as in separators_data().
Q_DECLARE_METATYPE(Extended)

namespace {

// A window with two numeric fields under a menu bar, as the calculator has
// them, to be shown active (showActive()).
struct TwoFields
{
    // Declared first because the members below take its address as their parent. The window
    // deletes them, so the pointers need no delete here.
    QWidget window;
    TNumEditQ *first = new TNumEditQ(&window);
    TNumEditQ *second = new TNumEditQ(&window);
    QMenuBar *menuBar = new QMenuBar(&window);

    TwoFields()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setMenuBar(menuBar);
        // Gives the bar an entry, so that Alt has something to select in it.
        menuBar->addAction(QStringLiteral("&Info"));
        layout->addWidget(first);
        layout->addWidget(second);
        // Two decimals instead of the default of one, so a rewritten "7" shows as "7,00".
        first->setNkst(2);
        second->setNkst(2);
    }

    // Shows the window active with the focus in the first field; false when it never got there.
    [[nodiscard]] bool showActive()
    {
        // The window has to be active first, since a widget in an inactive window does not get the
        // focus. Waiting with a time limit lets the window system deliver its events.
        if (!ShowActive(&window))
            return false;
        first->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([this] { return first->hasFocus(); }, kWindowTimeout);
    }
};

// Notes why a widget lost the focus, each time it did.
class FocusOutReasons : public QObject
{
public:
    // The filter removes itself when this object is destroyed. The widget is not owned.
    explicit FocusOutReasons(QWidget *widget) { widget->installEventFilter(this); }
    QList<Qt::FocusReason> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            seen.append(static_cast<QFocusEvent *>(event)->reason());
        // The event is passed on, so the field still reacts to losing the focus as it would
        // without the filter.
        return false;
    }
};

// How the focus leaves a field.
enum class Leave { Tab, Backtab, MouseOnOther, ByProgram, OtherWindow, ContextMenu, MenuBar };

} // namespace

Q_DECLARE_METATYPE(Leave)

class tst_NumEd : public QObject
{
    Q_OBJECT

private:
    // The text of the last error reported through the handler, emptied before each test and each
    // data row.
    QString failure;

private slots:
    void initTestCase()
    {
        InitArithmeticUnit();
        // Keeps the message for overflowOnLeavingIsReported() to compare.
        ErrorBox::setHandler([this](const QString &, const QString &text) { failure = text; });
    }

    void init()
    {
        // Set anew each time, because separators() and shownTextKeepsItsSeparator() change this
        // setting for the whole program.
        SetDecimalSeparator(u',');
        failure.clear();
    }

    void replaceChar()
    {
        // Every occurrence is replaced, not just the first one. The result need not be a number.
        QCOMPARE(ReplaceChar("1.234.5", u'.', u','), QStringLiteral("1,234,5"));
        QCOMPARE(ReplaceChar("1,5", u',', u','), QStringLiteral("1,5"));
    }

    // Runs of characters that are all allowed or all refused, each run from
    // its first to its last character; together they cover Latin-1.
    void allowedCharacters_data()
    {
        QTest::addColumn<char16_t>("first");
        QTest::addColumn<char16_t>("last");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("control characters") << char16_t(0x00) << char16_t(0x1f) << true;
        QTest::newRow("blank to plus") << char16_t(u' ') << char16_t(u'+') << false;
        QTest::newRow("comma, minus and point") << char16_t(u',') << char16_t(u'.') << true;
        QTest::newRow("slash") << char16_t(u'/') << char16_t(u'/') << false;
        QTest::newRow("digits") << char16_t(u'0') << char16_t(u'9') << true;
        // This run takes in 0x7f, the text that keyboards send with Delete. The key must work all
        // the same, which editingKeysWithDeviceTexts() checks.
        QTest::newRow("colon to the end of Latin-1") << char16_t(u':') << char16_t(0xff) << false;
        QTest::newRow("Arabic-Indic digit one") << char16_t(0x0661) << char16_t(0x0661) << false;
    }

    void allowedCharacters()
    {
        QFETCH(char16_t, first);
        QFETCH(char16_t, last);
        QFETCH(bool, allowed);
        // The last character has to stay below 0xffff, or c would wrap to zero and the loop would
        // not end.
        for (char16_t c = first; c <= last; ++c) {
            const QString code = QStringLiteral("U+%1").arg(int(c), 4, 16, QLatin1Char('0'));
            QVERIFY2(TNumEditQ::IsAllowedChar(QChar(c)) == allowed, qPrintable(code));
        }
    }

    void newFieldDefaults()
    {
        TNumEditQ field;
        QCOMPARE(field.width(), 81);
        // One decimal, in keeping with the default Nkst checked next, and the comma set in init().
        QCOMPARE(field.text(), QStringLiteral("0,0"));
        QCOMPARE(field.Nkst(), 1);
        QCOMPARE(field.property("Nkst").toInt(), 1);
        // Set by name through Qt's property system; a value above 255 is held at 255.
        field.setProperty("Nkst", 300);
        QCOMPARE(field.Nkst(), 255);
    }

    void textAfterLeaving_data()
    {
        // One row a line, as a table reads.
        // clang-format off
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("149") << "149" << "149,00";
        // An exact half goes away from zero, on the negative side too (next row).
        QTest::newRow("0,125") << "0,125" << "0,13";
        QTest::newRow("-0,125") << "-0,125" << "-0,13";
        // A double holds 2.675 slightly too small, and rounding that would give 2,67.
        QTest::newRow("2,675") << "2,675" << "2,68";
        QTest::newRow("0,005") << "0,005" << "0,01";
        QTest::newRow("9,995") << "9,995" << "10,00";
        // Only 10^-20 below 0,005 and still rounded up, whereas 0,0049999 in the next row goes
        // down.
        QTest::newRow("20 decimals just below half") << "0,00499999999999999999" << "0,01";
        QTest::newRow("0,0049999") << "0,0049999" << "0,00";
        QTest::newRow("-0,001") << "-0,001" << "-0,00";
        QTest::newRow("point as separator") << "1.5" << "1,50";
        QTest::newRow(",5") << ",5" << "0,50";
        QTest::newRow("5,") << "5," << "5,00";
        QTest::newRow("empty") << "" << "0,00";
        // A minus alone is not a number and becomes plain zero. With a comma after it ("-,",
        // further down) it counts as negative zero and keeps its sign.
        QTest::newRow("minus") << "-" << "0,00";
        QTest::newRow("comma alone") << "," << "0,00";
        QTest::newRow("1,2,3") << "1,2,3" << "0,00";
        // Comma and point both count as the decimal separator, so a text with a thousands point
        // has two of them and is no number.
        QTest::newRow("1.234,56") << "1.234,56" << "0,00";
        QTest::newRow("12-3") << "12-3" << "0,00";
        QTest::newRow("-0") << "-0" << "-0,00";
        QTest::newRow("-,") << "-," << "-0,00";
        QTest::newRow("blank then 12") << " 12" << "12,00";
        QTest::newRow("12 then blank") << "12 " << "0,00";
        QTest::newRow("+5") << "+5" << "5,00";
        QTest::newRow("1e3") << "1e3" << "1000,00";
        // Too large for plain digits, so the exponent form appears, with the comma in place of the
        // point and a leading blank where a minus would stand.
        QTest::newRow("1E40") << "1E40" << " 1,0E+0040";
        // clang-format on
    }

    void textAfterLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        // The rewriting depends on real focus changes, so where windows cannot be activated the
        // test is skipped instead of failing.
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        TwoFields w;
        QVERIFY(w.showActive());
        // Pasted, so that characters the key filter refuses get in too.
        w.first->selectAll();
        w.first->insert(typed);
        // Makes sure the text got in unaltered before the field is left; otherwise the row would
        // test some other input.
        QCOMPARE(w.first->text(), typed);
        QTest::keyClick(w.first, Qt::Key_Tab);
        QVERIFY(w.second->hasFocus());
        QCOMPARE(w.first->text(), after);
        // The rewritten text is stable.
        w.first->setFocus(Qt::TabFocusReason);
        // The second time the field reads what it wrote itself. " 1,0E+0040", for example, must be
        // taken as a number again despite its leading blank and its comma.
        QTest::keyClick(w.first, Qt::Key_Tab);
        QCOMPARE(w.first->text(), after);
    }

    void keyFilterDropsRefusedCharacters()
    {
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        TwoFields w;
        QVERIFY(w.showActive());
        w.first->clear();
        // Created after clear(), so emptying the field is not counted.
        QSignalSpy changes(w.first, &QLineEdit::textChanged);
        // Of the 13 characters typed, a, +, e and the blank are dropped and nine remain, each
        // raising one change. Only single characters are judged, not the form of the number:
        // "123-4,5.6" gets in although it could not be read.
        QTest::keyClicks(w.first, "1a2+e 3-4,5.6");
        QCOMPARE(w.first->text(), QStringLiteral("123-4,5.6"));
        QCOMPARE(changes.count(), 9);
        // Backspace takes the 6, Left steps in front of the point, and Delete removes it. The undo
        // below brings back just that point.
        QTest::keyClick(w.first, Qt::Key_Backspace);
        QTest::keyClick(w.first, Qt::Key_Left);
        QTest::keyClick(w.first, Qt::Key_Delete);
        QCOMPARE(w.first->text(), QStringLiteral("123-4,5"));
        QTest::keyClick(w.first, Qt::Key_Z, Qt::ControlModifier); // undo still works
        QCOMPARE(w.first->text(), QStringLiteral("123-4,5."));
    }

    // Editing keys with the texts that real keyboards send (xkb, X11 and
    // Wayland alike); QTest's own key clicks give some of them no text at all.
    void editingKeysWithDeviceTexts_data()
    {
        // One row a line, as a table reads.
        // clang-format off
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor"); // -1: the whole text selected
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("focusMoves");
        const Qt::KeyboardModifiers none;
        // The text sent with Delete is a refused character, but the key must still delete: from
        // the start of "12,5" it takes the 1.
        QTest::newRow("Delete") << Qt::Key_Delete << none << "\x7f" << 0 << "2,5" << "" << false;
        QTest::newRow("Delete on a selection") << Qt::Key_Delete << none << "\x7f" << -1 << "" << "" << false;
        QTest::newRow("Shift+Delete cuts") << Qt::Key_Delete << Qt::KeyboardModifiers(Qt::ShiftModifier) << "\x7f"
                                           << -1 << "" << "12,5" << false;
        QTest::newRow("Backspace") << Qt::Key_Backspace << none << "\b" << 4 << "12," << "" << false;
        // Return, Enter and Escape neither rewrite the text nor move the focus, so "12,5" does not
        // become "12,50".
        QTest::newRow("Return") << Qt::Key_Return << none << "\r" << 4 << "12,5" << "" << false;
        QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r" << 4
                                      << "12,5" << "" << false;
        QTest::newRow("Escape") << Qt::Key_Escape << none << "\x1b" << 4 << "12,5" << "" << false;
        // The one row in which the field is left, so the text is rewritten with two decimals.
        QTest::newRow("Tab") << Qt::Key_Tab << none << "\t" << 4 << "12,50" << "" << true;
        QTest::newRow("Ctrl+X as X11 sends it") << Qt::Key_X << Qt::KeyboardModifiers(Qt::ControlModifier) << "\x18"
                                                << -1 << "" << "12,5" << false;
        QTest::newRow("a typed letter stays out") << Qt::Key_A << none << "a" << 4 << "12,5" << "" << false;
        // The emoji takes two UTF-16 units, and neither of them may get through.
        QTest::newRow("a typed emoji stays out") << Qt::Key_unknown << none << QString::fromUtf8("\U0001F600") << 4
                                                 << "12,5" << "" << false;
        // clang-format on
    }

    void editingKeysWithDeviceTexts()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, after);
        QFETCH(QString, clipboard);
        QFETCH(bool, focusMoves);
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        TwoFields w;
        QVERIFY(w.showActive());
        w.first->setText(QStringLiteral("12,5"));
        if (cursor < 0)
            w.first->selectAll();
        else
            w.first->setCursorPosition(cursor);
        // Emptied first, so that any text found afterwards was put there by this row's key.
        QGuiApplication::clipboard()->setText(QString());
        // Sent with the text given in the row, since QTest::keyClick would choose the text itself.
        QTest::sendKeyEvent(QTest::Press, w.first, key, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, w.first, key, text, modifiers);
        QCOMPARE(w.first->text(), after);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QCOMPARE(w.second->hasFocus(), focusMoves);
    }

    void pasteIsNotFiltered()
    {
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        TwoFields w;
        QVERIFY(w.showActive());
        QGuiApplication::clipboard()->setText(QStringLiteral("x y"));
        w.first->selectAll();
        QTest::keyClick(w.first, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.first->text(), QStringLiteral("x y"));
        // The pasted text stays visible, but its value reads as zero because it is not a number.
        QCOMPARE(w.first->GetValue(), 0.0_x);
    }

    void composedTextIsFiltered()
    {
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        TwoFields w;
        QVERIFY(w.showActive());
        w.first->clear();
        // Text from an input method arrives in its own kind of event rather than as key presses,
        // so the filter has to cover this way in as well. Refused characters are taken out one by
        // one, and the 7 between them stays.
        QInputMethodEvent compose;
        compose.setCommitString(QString::fromUtf8("ä7é"));
        QApplication::sendEvent(w.first, &compose);
        QCOMPARE(w.first->text(), QStringLiteral("7"));
    }

    // Leaving the field for another control of its window, or the window
    // itself, rewrites the text; the focus going to another window, a popup
    // or the menu bar, from where it comes back, leaves the text as it is.
    void leavingTheField_data()
    {
        QTest::addColumn<Leave>("how");
        QTest::addColumn<Qt::FocusReason>("reason"); // as the field is told
        QTest::addColumn<QString>("after");          // the field's text, "7" before
        QTest::newRow("Tab") << Leave::Tab << Qt::TabFocusReason << "7,00";
        QTest::newRow("Shift+Tab") << Leave::Backtab << Qt::BacktabFocusReason << "7,00";
        QTest::newRow("mouse click on the other field") << Leave::MouseOnOther << Qt::MouseFocusReason << "7,00";
        QTest::newRow("focus moved by the program") << Leave::ByProgram << Qt::OtherFocusReason << "7,00";
        QTest::newRow("another window activated") << Leave::OtherWindow << Qt::ActiveWindowFocusReason << "7";
        QTest::newRow("the field's context menu") << Leave::ContextMenu << Qt::PopupFocusReason << "7";
        QTest::newRow("Alt into the menu bar") << Leave::MenuBar << Qt::MenuBarFocusReason << "7";
    }

    void leavingTheField()
    {
        QFETCH(Leave, how);
        QFETCH(Qt::FocusReason, reason);
        QFETCH(QString, after);
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        TwoFields w;
        QVERIFY(w.showActive());
        QWidget other;
        w.first->setText(QStringLiteral("7"));
        // Installed once the field has the focus, so only the departure tested is recorded.
        const FocusOutReasons reasons(w.first);
        switch (how) {
        case Leave::Tab:
            QTest::keyClick(w.first, Qt::Key_Tab);
            QVERIFY(w.second->hasFocus());
            break;
        case Leave::Backtab:
            // From the first field, going backwards wraps round to the last one in the tab order,
            // which is again the second field.
            QTest::keyClick(w.first, Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(w.second->hasFocus());
            break;
        case Leave::MouseOnOther:
            QTest::mouseClick(w.second, Qt::LeftButton);
            QVERIFY(w.second->hasFocus());
            break;
        case Leave::ByProgram:
            w.second->setFocus(Qt::OtherFocusReason);
            QVERIFY(w.second->hasFocus());
            break;
        case Leave::OtherWindow:
            // The other window stays hidden until here, so in the remaining cases it cannot take
            // the focus.
            QVERIFY(ShowActive(&other));
            break;
        case Leave::ContextMenu: {
            // The event gives the same point twice, in the field's coordinates and in those of the
            // screen. Sending it returns with the menu still open, so the popup can be checked and
            // closed later.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), w.first->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(w.first, &menu);
            QVERIFY(QApplication::activePopupWidget());
            break;
        }
        case Leave::MenuBar:
            // Pressing and releasing Alt on its own moves the focus into the menu bar.
            QTest::keyClick(&w.window, Qt::Key_Alt, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), w.menuBar);
            break;
        }
        // Comparing the whole list also catches a second loss of focus, not just a wrong reason.
        QCOMPARE(reasons.seen, QList<Qt::FocusReason>{reason});
        QCOMPARE(w.first->text(), after);

        // Back in the field, the text is as it was left.
        switch (how) {
        case Leave::Tab:
        case Leave::Backtab:
        case Leave::MouseOnOther:
        case Leave::ByProgram:
            // In these four cases the focus is in the second field, so a click is needed to
            // return. In the others the way back is to activate the window again or to close the
            // menu.
            QTest::mouseClick(w.first, Qt::LeftButton);
            break;
        case Leave::OtherWindow:
            QVERIFY(Activate(&w.window));
            break;
        case Leave::ContextMenu:
            // Sent to the popup itself, because it holds the keyboard while it is open.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            break;
        case Leave::MenuBar:
            QTest::keyClick(w.menuBar, Qt::Key_Escape);
            break;
        }
        // The focus may come back only after further events have been handled, so the check is
        // repeated until it holds or the time is up.
        QTRY_VERIFY(w.first->hasFocus());
        QCOMPARE(w.first->text(), after);
    }

    void overflowOnLeavingIsReported()
    {
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
        TwoFields w;
        QVERIFY(w.showActive());
        // 5000 digits are beyond the largest extended value, which has 4933 digits before the
        // point.
        w.first->setText(QString(5000, u'9'));
        QTest::keyClick(w.first, Qt::Key_Tab);
        QCOMPARE(failure, QStringLiteral("Gleitkommaüberlauf."));
        // The error does not hold the focus back, and the text is left as typed for the user to
        // correct.
        QVERIFY(w.second->hasFocus());
        QCOMPARE(w.first->text(), QString(5000, u'9'));
    }

    void setValueOfShownTextRaisesNoChange()
    {
        TNumEditQ field;
        field.setNkst(2);
        field.SetValue(18);
        QSignalSpy changes(&field, &QLineEdit::textChanged);
        field.SetValue(18);
        // With two decimals 18,001 also shows as "18,00". The shown text decides whether a change
        // is raised, not the value.
        field.SetValue(18.001_x);
        QCOMPARE(changes.count(), 0);
        field.SetValue(19);
        QCOMPARE(changes.count(), 1);
        field.setNkst(3); // takes effect at the next SetValue only
        QCOMPARE(field.text(), QStringLiteral("19,00"));
    }

    void separators_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("written");
        QTest::addColumn<Extended>("readBack");
        QTest::newRow("comma") << QChar(u',') << "149,00" << 149.0_x;
        QTest::newRow("point") << QChar(u'.') << "149.00" << 149.0_x;
        // Written with the apostrophe but not read with it: only comma and point are understood,
        // so the field's own text is no number to it.
        QTest::newRow("neither reads back as zero") << QChar(u'\'') << "149'00" << 0.0_x;
        QTest::newRow("non-ASCII separator") << QChar(0x066b) << QString::fromUtf8("149\u066b00") << 0.0_x;
    }

    void separators()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, written);
        QFETCH(Extended, readBack);
        // Set before SetValue, which uses the separator in force at that moment.
        SetDecimalSeparator(separator);
        TNumEditQ field;
        field.setNkst(2);
        field.SetValue(149);
        QCOMPARE(field.text(), written);
        QCOMPARE(field.GetValue(), readBack);
        // Whatever separator is set, a comma and a point are both read as the decimal separator.
        field.setText(QStringLiteral("149,00"));
        QCOMPARE(field.GetValue(), 149.0_x);
        field.setText(QStringLiteral("149.00"));
        QCOMPARE(field.GetValue(), 149.0_x);
    }

    void shownTextKeepsItsSeparator()
    {
        TNumEditQ field;
        field.setNkst(2);
        field.SetValue(1.5_x);
        // A new separator leaves text already shown alone; it appears with the next SetValue.
        SetDecimalSeparator(u'.');
        QCOMPARE(field.text(), QStringLiteral("1,50"));
        field.SetValue(2.5_x);
        QCOMPARE(field.text(), QStringLiteral("2.50"));
    }
};

// Creates the application object that the widgets, the clipboard and the focus handling need.
QTEST_MAIN(tst_NumEd)
#include "tst_numed.moc"
