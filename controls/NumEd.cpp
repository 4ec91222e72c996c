// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NumEd.h"

#include "numbers/NumberText.h"
#include "platform/ErrorBox.h"
#include "platform/LineEditAccessible.h"
#include "platform/Locale.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <utility>

QString ReplaceChar(const QString &s, QChar from, QChar to)
{
    if (from == to)
        return s;
    QString copy = s;
    copy.replace(from, to);
    return copy;
}

QString FirstLine(const QString &text)
{
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; });
    return text.left(end - text.begin());
}

TEdit2::TEdit2(QWidget *parent) : QLineEdit(parent)
{
    InstallLineEditAccessible(staticMetaObject.className());
}

TNumEditQ::TNumEditQ(QWidget *parent) : TEdit2(parent)
{
    // The user's editing emits textEdited right before textChanged; every
    // other change of the text is one that was set.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_edited = true;
        m_editedText = text;
    });
    connect(this, &QLineEdit::textChanged, this, &TNumEditQ::textHasChanged);
    resize(81, height());
    SetValue(0);
}

void TNumEditQ::setNkst(int nkst)
{
    m_nkst = nkst < 0 ? 0 : (nkst > 255 ? 255 : nkst);
}

void TNumEditQ::SetValue(Extended value)
{
    setText(ReplaceChar(FloatToStrDec(value, 0, m_nkst), u'.', DecimalSeparator()));
    // setText puts the cursor at the end even when the text stays as it was.
    setCursorPosition(0);
}

void TNumEditQ::textHasChanged()
{
    // A text that was set is shown from its first character, as a long number
    // would otherwise show only its last digits; what the user types keeps
    // the caret where the typing left it.
    if (!std::exchange(m_edited, false) || text() != m_editedText)
        setCursorPosition(0);
    updateToolTip();
}

void TNumEditQ::updateToolTip()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this) - textMargins();
    // The edit keeps two pixels free on either side of its text. A text of
    // hundreds of characters (a pasted page) is wider anyway and is not measured.
    const int room = area.width() - 2 * 2;
    const bool wider = text().size() > 256 || fontMetrics().horizontalAdvance(text()) > room;
    setToolTip(wider ? text() : QString());
}

Extended TNumEditQ::GetValue() const
{
    Extended value = 0;
    if (!TextToFloat(ReplaceChar(text(), u',', u'.'), value))
        return 0;
    return value;
}

bool TNumEditQ::IsAllowedChar(QChar ch)
{
    const char16_t c = ch.unicode();
    return c < 32 || c == u',' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}

namespace {

// The filter judges printable characters only. Keys whose text is a control
// character (Backspace "\b", Tab, Return "\r", Escape, and Delete "\x7f" as
// real keyboards send it) are editing keys and go to the edit unchanged.
bool refused(char32_t c)
{
    if (QChar::category(c) == QChar::Other_Control)
        return false;
    return c > 0xFFFF || !TNumEditQ::IsAllowedChar(QChar(char16_t(c)));
}

// Typed text keeps only the characters of a number and the control characters.
QString allowedPart(const QString &typed)
{
    QString kept;
    kept.reserve(typed.size());
    for (char32_t c : typed.toUcs4()) {
        if (!refused(c))
            kept.append(QChar::fromUcs4(c));
    }
    return kept;
}

} // namespace

void TNumEditQ::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier);
    const bool shortcut = mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        pasteFirstLine(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!shortcut && !typed.isEmpty()) {
        const QString kept = allowedPart(typed);
        if (kept.size() != typed.size()) {
            // A refused character is dropped: it reaches neither the text nor
            // the key handlers further up.
            if (!kept.isEmpty() && !isReadOnly())
                insert(kept);
            event->accept();
            return;
        }
    }
    TEdit2::keyPressEvent(event);
}

void TNumEditQ::inputMethodEvent(QInputMethodEvent *event)
{
    // Dead keys and compose sequences arrive as committed text, not as key
    // presses; an input method that commits lines gives its first one.
    const QString committed = event->commitString();
    const QString kept = allowedPart(FirstLine(committed));
    if (kept.size() == committed.size()) {
        TEdit2::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    TEdit2::inputMethodEvent(&filtered);
    event->accept();
}

void TNumEditQ::focusOutEvent(QFocusEvent *event)
{
    // Only a move to another control of the window (or to the window itself)
    // leaves the field; deactivating the window, a popup or the menu bar does not.
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        break;
    default:
        guarded([this] { SetValue(GetValue()); });
        break;
    }
    TEdit2::focusOutEvent(event);
}

void TNumEditQ::changeEvent(QEvent *event)
{
    TEdit2::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateToolTip();
}

void TNumEditQ::resizeEvent(QResizeEvent *event)
{
    TEdit2::resizeEvent(event);
    updateToolTip();
}

// QLineEdit inserts foreign text in four places: the paste key, the context
// menu's paste entry, the middle button (X11's selection) and a drop. Each of
// them passes through here with the text's first line in its place; the edit's
// own insertion is not virtual, so there is no one place to catch them all.
void TNumEditQ::pasteFirstLine(QClipboard::Mode mode)
{
    const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
    if (line.isEmpty() && !hasSelectedText())
        return;
    insert(line);
}

void TNumEditQ::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt 6.4 names none of the menu's actions; the paste entry is the one
    // with the edit's own translated caption (a tab and the shortcut may follow).
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")
            || action->text().section(u'\t', 0, 0) == pasteCaption) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this, [this] { pasteFirstLine(QClipboard::Clipboard); });
        }
    }
    menu->popup(event->globalPos());
}

void TNumEditQ::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton || isReadOnly() || !QGuiApplication::clipboard()->supportsSelection()) {
        TEdit2::mouseReleaseEvent(event);
        return;
    }
    deselect();
    pasteFirstLine(QClipboard::Selection);
    // The rest of the edit's release handling, without its own paste.
    QMouseEvent rest(event->type(), event->position(), event->scenePosition(), event->globalPosition(), Qt::NoButton,
                     event->buttons(), event->modifiers(), event->pointingDevice());
    TEdit2::mouseReleaseEvent(&rest);
    event->setAccepted(rest.isAccepted());
}

void TNumEditQ::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasText() || FirstLine(data->text()) == data->text()) {
        TEdit2::dropEvent(event);
        return;
    }
    if (FirstLine(data->text()).isEmpty()) {
        event->ignore();
        return;
    }
    QMimeData firstLine;
    firstLine.setText(FirstLine(data->text()));
    QDropEvent kept(event->position(), event->possibleActions(), &firstLine, event->buttons(), event->modifiers(),
                    event->type());
    kept.setDropAction(event->proposedAction());
    TEdit2::dropEvent(&kept);
    event->setDropAction(kept.dropAction());
    event->setAccepted(kept.isAccepted());
}
