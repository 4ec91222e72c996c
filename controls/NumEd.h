#pragma once

#include "numbers/Arith.h"

#include <QLineEdit>
#include <QString>

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;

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

// A one-line field holding one decimal number as text: it lets only the
// characters of a number be typed, converts between its text and an extended
// number, and rewrites its text in standard form when the focus leaves it.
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

private:
    int m_nkst = 1;
};
