// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogButtons.h"

#include "platform/ErrorBox.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShortcutEvent>

namespace {

constexpr auto routerName = "DialogButtonsRouter";

// Shift, Ctrl, Alt and Meta count; the keypad flag of the keypad's Enter does not.
bool withoutModifiers(const QKeyEvent *key)
{
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool plainEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && withoutModifiers(key);
}

// The buttons of window itself, not those of windows parented to it.
QList<TButton *> buttonsOf(const QWidget *window)
{
    QList<TButton *> buttons = window->findChildren<TButton *>();
    buttons.removeIf([window](const TButton *button) { return button->window() != window; });
    return buttons;
}

bool canFocus(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled();
}

// Routes the dialog keys and the close box of one window to its buttons.
class Router : public QObject
{
public:
    explicit Router(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(routerName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched != m_window)
            return false;
        if (e->type() == QEvent::KeyPress)
            return dialogKey(static_cast<QKeyEvent *>(e));
        if (e->type() == QEvent::Close)
            return closeDialog();
        return false;
    }

private:
    // A key that no control took. Returns true when a button answered it.
    bool dialogKey(const QKeyEvent *key)
    {
        if (!withoutModifiers(key))
            return false;
        TButton *target = nullptr;
        if (plainEnter(key)) {
            target = first([](const TButton *button) { return button->isActive(); });
        } else if (key->key() == Qt::Key_Escape) {
            target = first([](const TButton *button) { return button->Cancel(); });
            // Without a Cancel button Esc closes a dialog as its close box does.
            if (!target && qobject_cast<QDialog *>(m_window)) {
                m_window->close();
                return true;
            }
        }
        if (!target)
            return false;
        guarded([target] { target->Click(); });
        return true;
    }

    // QDialog rejects on close, which gives 0; a closed dialog ends with mrCancel instead.
    bool closeDialog()
    {
        auto *dialog = qobject_cast<QDialog *>(m_window);
        if (!dialog || !dialog->isVisible())
            return false;
        dialog->done(mrCancel);
        return true;
    }

    template<typename Wanted>
    TButton *first(Wanted wanted) const
    {
        for (TButton *button : buttonsOf(m_window))
            if (wanted(button) && canFocus(button))
                return button;
        return nullptr;
    }

    QWidget *m_window;
};

// Puts the Enter, Esc and close-box routing on a window, once.
void installRouter(QWidget *window)
{
    if (window && !window->findChild<QObject *>(QLatin1String(routerName), Qt::FindDirectChildrenOnly))
        new Router(window);
}

} // namespace

TButton::TButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        m_focusConnection = connect(app, &QApplication::focusChanged, this, &TButton::focusChanged);
    if (!isWindow())
        installRouter(window());
}

TButton::~TButton()
{
    // Destroying a focused widget changes the focus; this part of the button is gone by then.
    disconnect(m_focusConnection);
}

void TButton::setDefault(bool value)
{
    m_default = value;
    if (!isWindow() && window()->isVisible())
        announceFocus();
}

void TButton::Click()
{
    const QScopedValueRollback<bool> plain(m_inPlainClick, true);
    QAbstractButton::click();
}

void TButton::SetButtonStyle(bool) { }

bool TButton::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange && !isWindow())
        installRouter(window());
    if (e->type() == QEvent::Shortcut && hasOwnClick() && !static_cast<QShortcutEvent *>(e)->isAmbiguous()) {
        guarded([this] { Click(); });
        return true;
    }
    return QPushButton::event(e);
}

void TButton::showEvent(QShowEvent *e)
{
    QPushButton::showEvent(e);
    if (!isWindow()) {
        installRouter(window());
        updateActive(window()->focusWidget());
    }
}

// A release that would end in Qt's own click ends in Click() instead while the
// button has a click of its own: the button is let up first, so that the base
// only ends its press tracking and clicks nothing.
void TButton::mouseReleaseEvent(QMouseEvent *e)
{
    const bool own = e->button() == Qt::LeftButton && isDown() && hitButton(e->position().toPoint()) && hasOwnClick();
    if (own)
        setDown(false);
    QPushButton::mouseReleaseEvent(e);
    if (own)
        clickOnRelease(e);
}

void TButton::keyReleaseEvent(QKeyEvent *e)
{
    const bool pressKey = e->key() == Qt::Key_Space || e->key() == Qt::Key_Select;
    const bool own = pressKey && !e->isAutoRepeat() && isDown() && hasOwnClick();
    if (own)
        setDown(false);
    QPushButton::keyReleaseEvent(e);
    if (own)
        clickOnRelease(e);
}

void TButton::clickOnRelease(QEvent *release)
{
    release->accept();
    emit released();
    guarded([this] { Click(); });
}

bool TButton::isPlainEnter(const QKeyEvent *key)
{
    return plainEnter(key);
}

// Every click of Qt's own (mouse, Space, mnemonic, QAbstractButton::click())
// passes here right before clicked is emitted.
void TButton::nextCheckState()
{
    QPushButton::nextCheckState();
    if (!m_inPlainClick && hasOwnClick()) {
        // Qt's click() called directly: the button's own click still acts,
        // though Qt emits clicked after it.
        guarded([this] { Click(); });
        return;
    }
    handOverModalResult();
}

void TButton::focusChanged(QWidget *, QWidget *now)
{
    // A focus that leaves the window (deactivation, popups) changes nothing in it.
    if (!now || isWindow() || now->window() != window())
        return;
    updateActive(now);
}

void TButton::updateActive(const QWidget *focus)
{
    m_active = qobject_cast<const QPushButton *>(focus) ? focus == this : m_default;
    SetButtonStyle(m_active);
}

void TButton::announceFocus()
{
    const QWidget *focus = window()->focusWidget();
    for (TButton *button : buttonsOf(window()))
        button->updateActive(focus);
}

void TButton::handOverModalResult()
{
    if (m_modalResult == mrNone || isWindow())
        return;
    auto *dialog = qobject_cast<QDialog *>(window());
    if (!dialog)
        return;
    // The dialog's result is set first; the click handlers then run while the
    // dialog is still shown (one may set the result back to mrNone to keep it
    // open), and the dialog ends last. A connection made now is served after
    // every handler connected before the click.
    dialog->setResult(m_modalResult);
    disconnect(m_endDialog);
    m_endDialog = connect(
        this, &QAbstractButton::clicked, dialog,
        [dialog] {
            if (dialog->isVisible() && dialog->result() != mrNone)
                dialog->done(dialog->result());
        },
        Qt::SingleShotConnection);
}
