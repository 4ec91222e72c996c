// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QPushButton>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QShowEvent;

// The result a modal dialog ends with (QDialog::done); mrNone ends nothing.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;

// A push button with the roles a dialog gives its buttons: Enter clicks the
// active button (the focused button, or the Default one while a control that
// is not a push button has the focus), Esc clicks the Cancel button, and a
// click sets the dialog's result to ModalResult, runs the click handlers while
// the dialog is still shown, and then ends the dialog with its result, unless
// a handler set it back to mrNone. The button puts a
// key filter on its window for Enter, Esc and the close box; closing a dialog
// (close box, close(), Esc without a Cancel button) ends it with mrCancel.
// Qt's own default-button juggling is switched off (autoDefault false): Default
// is this button's stored flag and never changes with the focus.
class TButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool Default READ Default WRITE setDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE setModalResult)

public:
    explicit TButton(QWidget *parent = nullptr);
    ~TButton() override;

    bool Default() const { return m_default; }
    // Stores the flag and works out the active button of the window again.
    // Hides QPushButton::setDefault, whose flag Qt's dialogs juggle; a call through a QPushButton* sets only that flag.
    void setDefault(bool value);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool value) { m_cancel = value; }
    TModalResult ModalResult() const { return m_modalResult; }
    void setModalResult(TModalResult value) { m_modalResult = value; }

    // Whether Enter in the window presses this button; follows every focus change.
    bool isActive() const { return m_active; }

    // The click, which every source leads to (mouse, Space, mnemonic, Enter,
    // Esc). The plain click sets the dialog's result to ModalResult, emits
    // clicked, and then ends the dialog with its result when that is not
    // mrNone. A disabled button ignores it.
    virtual void Click();

protected:
    // Called with the active state after every focus change in the window.
    virtual void SetButtonStyle(bool active);
    // True while Click() would do something else than the plain click; the
    // mouse, Space and mnemonic then lead to Click() instead of Qt's own click,
    // so that no clicked is emitted for them.
    virtual bool hasOwnClick() const { return false; }

    // Return or the keypad's Enter without Shift, Ctrl, Alt or Meta: the key
    // that clicks the active button.
    static bool isPlainEnter(const QKeyEvent *key);

    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void nextCheckState() override;

private:
    void clickOnRelease(QEvent *release);
    void focusChanged(QWidget *old, QWidget *now);
    void updateActive(const QWidget *focus);
    void announceFocus();
    void handOverModalResult();

    bool m_default = false;
    bool m_cancel = false;
    TModalResult m_modalResult = mrNone;
    bool m_active = false;
    bool m_inPlainClick = false;
    QMetaObject::Connection m_focusConnection;
    QMetaObject::Connection m_endDialog;
};
