// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "numbers/Arith.h"

#include <QClipboard>
#include <QLineEdit>
#include <QString>

class QContextMenuEvent;
class QDropEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QResizeEvent;

// A copy of s with every `from` replaced by `to`.
QString ReplaceChar(const QString &s, QChar from, QChar to);

// The edit control from which the numeric field is derived; it adds only that
// a screen reader reads its whole line (platform/LineEditAccessible.h).
class TEdit2 : public QLineEdit
{
    Q_OBJECT
public:
    explicit TEdit2(QWidget *parent = nullptr);
};

// What a one-line field keeps of a pasted or dropped text: the text up to its
// first line break ("\n" or "\r"), as a cell copied from a spreadsheet comes
// with one.
QString FirstLine(const QString &text);

// A one-line field holding one decimal number as text: it lets only the
// characters of a number be typed, converts between its text and an extended
// number, and rewrites its text in standard form when the focus leaves it.
// A text that the user did not type (SetValue, the rewrite, the text of the
// window description) is shown from its first character; a text wider than
// the field is shown whole in its tooltip. Pastes and drops keep their first
// line only.
class TNumEditQ : public TEdit2
{
    Q_OBJECT
    Q_PROPERTY(int Nkst READ Nkst WRITE setNkst)

public:
    explicit TNumEditQ(QWidget *parent = nullptr);

    // Decimal places written by SetValue, 0 to 255 (above 216 acts as 216).
    int Nkst() const { return m_nkst; }
    void setNkst(int nkst);

    void SetValue(Extended value);
    // The text read as a number, "," and "." both as the decimal point; a text
    // that is not a number gives +0. Throws EOverflow beyond the extended range.
    Extended GetValue() const;

    static bool IsAllowedChar(QChar ch);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Inserts the first line of the clipboard's text in place of the selection.
    void pasteFirstLine(QClipboard::Mode mode);
    void textHasChanged();
    void updateToolTip();

    int m_nkst = 1;
    // The change under way comes from the user's editing: textEdited gave
    // this text, and textChanged is still to come.
    bool m_edited = false;
    QString m_editedText;
};
