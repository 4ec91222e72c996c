// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QValidator>

namespace {

// The classes registered with InstallLineEditAccessible().
QStringList &registeredClasses()
{
    // Built at first use, so registering works whatever the order of static initialisation;
    // InstallLineEditAccessible() fills the list and lineEditFactory() looks names up in it.
    static QStringList classes;
    return classes;
}

// Qt asks for each class of an object from its own up to QObject: the first
// registered one answers.
QAccessibleInterface *lineEditFactory(const QString &className, QObject *object)
{
    // Null hands the query on to the other factories and then to the base class's name.
    if (!registeredClasses().contains(className))
        return nullptr;
    // A registered name alone does not prove the object is a line edit, so a failed cast also
    // answers null.
    auto *edit = qobject_cast<QLineEdit *>(object);
    return edit ? new LineEditAccessible(edit) : nullptr;
}

} // namespace

LineEditAccessible::LineEditAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText)
{
    // Objects connected to returnPressed() are thereby reported as controlled by this edit.
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit *LineEditAccessible::lineEdit() const
{
    return static_cast<QLineEdit *>(widget());
}

// Tells whether the content may be read out. Password, PasswordEchoOnEdit and NoEcho all count as
// hidden, and the text readers below ask here first.
bool LineEditAccessible::showsText() const
{
    return lineEdit()->echoMode() == QLineEdit::Normal;
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    QString str;
    // A hidden value becomes one star per character, so its length can still be heard; under
    // NoEcho even the length is withheld.
    if (t == QAccessible::Value) {
        if (showsText())
            str = lineEdit()->text();
        else if (lineEdit()->echoMode() != QLineEdit::NoEcho)
            str = QString(lineEdit()->text().size(), u'*');
    }
    if (str.isEmpty())
        str = QAccessibleWidget::text(t);
    // The placeholder serves as description only when the base class has none to give.
    if (str.isEmpty() && t == QAccessible::Description)
        str = lineEdit()->placeholderText();
    return str;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QString newText = text;
    if (const QValidator *validator = lineEdit()->validator()) {
        int position = 0;
        // fixup() may rewrite newText in place, so it has to run before the check. An Intermediate
        // result is refused like an Invalid one, and the edit then keeps its old text.
        validator->fixup(newText);
        if (validator->validate(newText, position) != QValidator::Acceptable)
            return;
    }
    lineEdit()->setText(newText);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !lineEdit()->isReadOnly();
    state.readOnly = lineEdit()->isReadOnly();
    state.passwordEdit = !showsText();
    state.selectableText = true;
    return state;
}

void *LineEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The casts matter: with several base classes each interface sits at its own address within
    // the object, and a plain this turned into void * would point at the wrong one.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, index 0; for other indexes, or with nothing selected,
    // both offsets stay 0.
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText())
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = lineEdit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    // With a single selection to hold, adding one replaces the present one.
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit wants a start and a length: offsets 2 to 5 become start 2, length 3.
    if (selectionIndex == 0)
        lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    lineEdit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return QString();
    if (!showsText())
        return QString(endOffset - startOffset, u'*');
    // The end offset is exclusive: 1 to 3 of "20,55" gives "0,".
    return lineEdit()->text().mid(startOffset, endOffset - startOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                             int *endOffset) const
{
    // Word boundaries would give away the structure of a hidden text, so no segment is reported at
    // all.
    if (!showsText()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    // An offset of -2 stands for the caret and is replaced before the base class splits the text.
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    if (!showsText()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    if (!showsText()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int LineEditAccessible::characterCount() const
{
    return int(lineEdit()->text().size());
}

QRect LineEditAccessible::characterRect(int offset) const
{
    // For a hidden text this is a star, so width and position are measured on what stands for the
    // character.
    const QString ch = text(offset, offset + 1);
    if (ch.isEmpty())
        return QRect();
    const QFontMetrics metrics(lineEdit()->font());
    const int width = metrics.horizontalAdvance(ch);
    if (width == 0)
        return QRect();
    // The caret's rectangle is the one place QLineEdit tells where its
    // (scrolled) text lies; the caret stands in its middle. The character's
    // left edge is that far from the caret as the text between them is wide.
    const QRect caret = lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = caret.x() + caret.width() / 2;
    const int cursor = cursorPosition();
    const QString all = text(0, characterCount());
    // Example with characters 8 pixels wide, caret at offset 3 and caretX 40: offset 5 lies two
    // characters on, at 56; offset 1 lies two back, at 24.
    const int x = offset >= cursor ? caretX + metrics.horizontalAdvance(all.mid(cursor, offset - cursor))
                                   : caretX - metrics.horizontalAdvance(all.mid(offset, cursor - offset));
    // Centres the line's height in the widget: height 24, font height 16 and no top margin give 4.
    const int top = lineEdit()->textMargins().top() + (lineEdit()->height() - metrics.height()) / 2;
    return QRect(lineEdit()->mapToGlobal(QPoint(x, top)), QSize(width, metrics.height()));
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Moving the caret scrolls the edit. The end goes first so that the start has the last word
    // when both do not fit; the caret stays at startIndex.
    lineEdit()->setCursorPosition(endIndex);
    lineEdit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // No attributes, and that holds for the whole text as one run: a screen
    // reader reads the line up to the run's end.
    const int length = characterCount();
    // An offset equal to the length is valid, being the caret behind the last character: for
    // "20,55", 5 still gives the run 0 to 5, while 6 gives -1.
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = length;
    return QString();
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    // QString::remove() takes a length, hence the difference. Here and in the two methods below,
    // setText() also puts the caret at the end and clears the undo history.
    lineEdit()->setText(lineEdit()->text().remove(startOffset, endOffset - startOffset));
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    lineEdit()->setText(lineEdit()->text().insert(offset, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    lineEdit()->setText(lineEdit()->text().replace(startOffset, endOffset - startOffset, text));
}

void InstallLineEditAccessible(const char *className)
{
    // The initialiser of a local static runs once, so the factory is installed a single time
    // however many classes register.
    static const bool installed = [] {
        QAccessible::installFactory(lineEditFactory);
        return true;
    }();
    Q_UNUSED(installed);
    const QString name = QString::fromLatin1(className);
    // Keeps a repeated registration from adding the name twice.
    if (!registeredClasses().contains(name))
        registeredClasses().append(name);
}
