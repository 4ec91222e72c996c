// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NumEd.h"
#include "platform/Locale.h"

#include "ExtendedTestSupport.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(Extended)

// How a numeric field shows a text it was given and takes a pasted one: a
// long number is seen from its first character and whole in its tooltip, and
// a paste keeps its first line.
class tst_NumEdText : public QObject
{
    Q_OBJECT

public:
    // The ways a user puts foreign text into a field.
    enum class Paste { Keys, ShiftInsert, ContextMenu, MiddleButton, Drop };
    Q_ENUM(Paste)

private slots:
    void initTestCase();

    void setValueShowsTheFirstCharacter_data();
    void setValueShowsTheFirstCharacter();
    void typingKeepsTheCaret();
    void tooltipShowsATextWiderThanTheField_data();
    void tooltipShowsATextWiderThanTheField();

    void firstLine_data();
    void firstLine();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
};

namespace {

// A window with one numeric field as the calculator's: 89 pixels wide, Arial
// 16 pixels bold, two decimals; to be shown active (showActive()).
struct OneField
{
    QWidget window;
    TNumEditQ *field = new TNumEditQ(&window);
    TNumEditQ *other = new TNumEditQ(&window);

    OneField()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(16);
        font.setBold(true);
        field->setFont(font);
        field->setFixedSize(89, 25);
        field->setNkst(2);
    }

    [[nodiscard]] bool showActive() { return ShowActive(&window); }
};

// Sends the clipboard's (or the selection's) text into `field` the way `how` names.
void pasteInto(TNumEditQ *field, tst_NumEdText::Paste how, const QString &text)
{
    using Paste = tst_NumEdText::Paste;
    switch (how) {
    case Paste::Keys:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Paste::ShiftInsert:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Paste::ContextMenu: {
        QGuiApplication::clipboard()->setText(text);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QAction *pasteAction = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
                pasteAction = action;
        }
        QVERIFY(pasteAction);
        QVERIFY(pasteAction->isEnabled());
        pasteAction->trigger();
        menu->close();
        break;
    }
    case Paste::MiddleButton:
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        field->deselect();
        QTest::mouseClick(field, Qt::MiddleButton, Qt::NoModifier, QPoint(80, 12));
        break;
    case Paste::Drop: {
        QMimeData data;
        data.setText(text);
        const QPointF at(80, 12);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        // A text whose first line is empty brings nothing: the field refuses it.
        QCOMPARE(drop.isAccepted(), !FirstLine(text).isEmpty());
        break;
    }
    }
}

} // namespace

void tst_NumEdText::initTestCase()
{
    SetDecimalSeparator(u',');
}

void tst_NumEdText::setValueShowsTheFirstCharacter_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("sameTextAgain");
    QTest::newRow("unfocused field") << false << false;
    QTest::newRow("focused field") << true << false;
    // setText of the text shown emits nothing, but still moves the cursor.
    QTest::newRow("the same text once more") << false << true;
}

// A result of eight digits before the comma does not fit the field: it is
// shown from its first character, as the value set, not its tail.
void tst_NumEdText::setValueShowsTheFirstCharacter()
{
    QFETCH(bool, focused);
    QFETCH(bool, sameTextAgain);
    if (focused)
        SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    OneField w;
    QVERIFY(w.showActive());
    TNumEditQ *focus = focused ? w.field : w.other;
    focus->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(focus->hasFocus() || !CanActivateWindows());
    w.field->SetValue(12206896.55);
    QCOMPARE(w.field->text(), QStringLiteral("12206896,55"));
    if (sameTextAgain) {
        w.field->setCursorPosition(5);
        QSignalSpy changes(w.field, &QLineEdit::textChanged);
        w.field->SetValue(12206896.55);
        QCOMPARE(changes.count(), 0);
    }
    QCOMPARE(w.field->cursorPosition(), 0);
    QVERIFY(!w.field->hasSelectedText());

    // What shows: the field's left part looks as a field that holds only the
    // first four characters, which fit whole (a field showing the tail would
    // have other digits there).
    const QFontMetrics metrics(w.field->font());
    QVERIFY(metrics.horizontalAdvance(w.field->text()) > w.field->width());
    TNumEditQ start(&w.window);
    start.setFont(w.field->font());
    start.setFixedSize(w.field->size());
    start.setText(w.field->text().left(4));
    start.move(w.field->pos());
    start.show();
    // The caret of a focused field is left out of the comparison.
    w.other->setFocus(Qt::OtherFocusReason);
    QCOMPARE(w.field->cursorPosition(), 0);
    const QImage shown = w.field->grab().toImage();
    const QImage expected = start.grab().toImage();
    const int columns = 2 + metrics.horizontalAdvance(w.field->text().left(4));
    QCOMPARE(shown.copy(0, 0, columns, shown.height()), expected.copy(0, 0, columns, expected.height()));
    QVERIFY(shown != expected); // the rest of the text is there too
}

// The user's own typing, pasting and deleting leave the caret where they put it.
void tst_NumEdText::typingKeepsTheCaret()
{
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    OneField w;
    QVERIFY(w.showActive());
    w.field->clear();
    w.field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w.field->hasFocus());
    QTest::keyClicks(w.field, "1234567890123");
    QCOMPARE(w.field->cursorPosition(), 13);
    QTest::keyClick(w.field, Qt::Key_Left);
    QTest::keyClick(w.field, Qt::Key_Backspace);
    QCOMPARE(w.field->text(), QStringLiteral("123456789013"));
    QCOMPARE(w.field->cursorPosition(), 11);
    QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.field->cursorPosition(), 12);
    // Leaving rewrites the text, which is then shown from its start.
    QTest::keyClick(w.field, Qt::Key_Tab);
    QVERIFY(w.other->hasFocus());
    QCOMPARE(w.field->text(), QStringLiteral("1234567890123,00"));
    QCOMPARE(w.field->cursorPosition(), 0);
}

void tst_NumEdText::tooltipShowsATextWiderThanTheField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("tip");
    QTest::newRow("fits") << "149,00" << 89 << "";
    QTest::newRow("too wide") << "12206896,55" << 89 << "12206896,55";
    QTest::newRow("too wide, then widened") << "12206896,55" << 200 << "";
    QTest::newRow("exponent form, narrow field") << " 1,0E+0040" << 60 << " 1,0E+0040";
}

void tst_NumEdText::tooltipShowsATextWiderThanTheField()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, tip);
    OneField w;
    QVERIFY(w.showActive());
    w.field->setText(text);
    w.field->setFixedWidth(width);
    QCOMPARE(w.field->toolTip(), tip);
    // The tooltip follows the text.
    w.field->SetValue(0);
    QCOMPARE(w.field->toolTip(), QString());
}

void tst_NumEdText::firstLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::newRow("line feed at the end") << "19,99\n"
                                          << "19,99";
    QTest::newRow("CR LF at the end") << "19,99\r\n"
                                      << "19,99";
    QTest::newRow("CR alone") << "19,99\r20"
                              << "19,99";
    QTest::newRow("two lines") << "19,99\n20"
                               << "19,99";
    QTest::newRow("line break first") << "\n19,99"
                                      << "";
    QTest::newRow("one line") << "19,99"
                              << "19,99";
    QTest::newRow("a tab stays") << "19,99\t20"
                                 << "19,99\t20";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_NumEdText::firstLine()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QCOMPARE(FirstLine(text), first);
}

void tst_NumEdText::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<Paste>("how");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<Extended>("value");
    struct Row
    {
        const char *name;
        const char *pasted;
        const char *after;
        const char *value;
    };
    // Pasted over the whole text "149,00". A blank is no line break: the
    // number then reads as none, as the reading rules say.
    const Row rows[] = {
        {"LF", "19,99\n", "19,99", "19.99"},
        {"CR LF", "19,99\r\n", "19,99", "19.99"},
        {"two lines", "19,99\n20", "19,99", "19.99"},
        {"empty first line", "\n19,99", "", "0"},
        {"blank before the line break", "19,99 \n", "19,99 ", "0"},
    };
    const QMetaEnum ways = QMetaEnum::fromType<Paste>();
    for (int i = 0; i < ways.keyCount(); ++i) {
        for (const Row &row : rows) {
            QTest::addRow("%s, %s", ways.key(i), row.name)
                << Paste(ways.value(i)) << QString::fromUtf8(row.pasted) << QString::fromUtf8(row.after)
                << Extended::fromLiteral(row.value);
        }
    }
}

void tst_NumEdText::pasteKeepsTheFirstLine()
{
    QFETCH(Paste, how);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(Extended, value);
    SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation);
    SKIP_UNLESS(CanUseClipboard(), kWhyNoClipboard);
    if (how == Paste::MiddleButton && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("This window system has no selection to paste with the middle button");
    OneField w;
    QVERIFY(w.showActive());
    w.field->SetValue(149);
    w.field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w.field->hasFocus());
    // The keys and the menu replace the selected text; the middle button and
    // a drop insert where they point, here into an empty field.
    if (how == Paste::MiddleButton || how == Paste::Drop)
        w.field->clear();
    else
        w.field->selectAll();
    const int expectedChanges = w.field->text() != after ? 1 : 0;
    QSignalSpy edits(w.field, &QLineEdit::textEdited);
    QSignalSpy changes(w.field, &QLineEdit::textChanged);
    pasteInto(w.field, how, pasted);
    QCOMPARE(w.field->text(), after);
    QCOMPARE(w.field->GetValue(), value);
    // At most one change, the user's: the caret stays behind the pasted text.
    QCOMPARE(edits.count(), expectedChanges);
    QCOMPARE(changes.count(), expectedChanges);
    QCOMPARE(w.field->cursorPosition(), after.size());
}

QTEST_MAIN(tst_NumEdText)
#include "tst_numedtext.moc"
