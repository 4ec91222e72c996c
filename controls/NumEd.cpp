#include "controls/NumEd.h"

#include "numbers/NumberText.h"
#include "platform/ErrorBox.h"
#include "platform/LineEditAccessible.h"
#include "platform/Locale.h"

#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

QString ReplaceChar(const QString &s, QChar from, QChar to)
{
    if (from == to)
        return s;
    QString copy = s;
    copy.replace(from, to);
    return copy;
}

TEdit2::TEdit2(QWidget *parent) : QLineEdit(parent)
{
    InstallLineEditAccessible();
}

TNumEditQ::TNumEditQ(QWidget *parent) : TEdit2(parent)
{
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
    // Dead keys and compose sequences arrive as committed text, not as key presses.
    const QString committed = event->commitString();
    const QString kept = allowedPart(committed);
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
    if (event->type() == QEvent::LocaleChange)
        ReadDecimalSeparator();
    TEdit2::changeEvent(event);
}
