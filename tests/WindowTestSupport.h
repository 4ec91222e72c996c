// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <QUrl>

#include <functional>
#include <memory>

class QDialog;

// Window-system waits are generous: a loaded machine can be slow to map and activate.
inline constexpr int kWindowTimeout = 20000;

// Whether this window system lets a test activate its windows. Wayland gives
// the keyboard focus only through the compositor, on a seat's input, and a
// client cannot activate itself; the headless test compositor has no seat, so
// no window ever becomes active there. Qt's offscreen platform on Windows
// (under wine) cannot activate a window either.
bool CanActivateWindows();

// Whether a window can place itself and read its position on the screen.
// Wayland keeps both to the compositor.
bool CanPlaceWindows();

// Whether the clipboard works. On Wayland it belongs to a seat, and the
// headless test compositor has none.
bool CanUseClipboard();

// Whether this program can start child processes. Under qemu-user (the
// arm64 runs) it cannot: the emulator refuses the clone that QProcess asks for.
bool CanStartProcesses();

// Skips the running test, saying why, unless `condition` holds:
// SKIP_UNLESS(CanActivateWindows(), kWhyNoActivation).
#define SKIP_UNLESS(condition, reason)                                                                                 \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            QSKIP(reason);                                                                                             \
    } while (false)

// Why a test skips where one of the checks above fails.
inline constexpr char kWhyNoActivation[] =
    "No window becomes active here: Wayland gives activation only on a seat's input (the headless compositor has "
    "none); offscreen under Windows nothing activates (the windows platform runs check it)";
inline constexpr char kWhyNoPlacement[] =
    "Wayland: the compositor places windows; a client neither moves nor sees its position";
inline constexpr char kWhyNoClipboard[] =
    "Wayland: the clipboard belongs to a seat, and the headless compositor has none";
inline constexpr char kWhyNoProcesses[] = "No child processes here: the emulator refuses QProcess's clone";

// Whether a refusing FakeOpener makes the opener refuse. Under Qt's windows
// platform the shell takes every web address (wine hands it on to the host),
// so no refusal of one can be arranged there; tst_desktopopener checks the
// shell's refusal with a scheme that no program takes.
bool CanArrangeRefusal();
inline constexpr char kWhyNoRefusal[] =
    "The shell takes every web address here; its refusal is checked with an unknown scheme";

// How the window system answered a maximise request.
enum class MaximiseAnswer {
    None,      // nothing came back (no window manager under Xvfb)
    TakenBack, // reported maximised, then back to normal
    Stayed,    // reported maximised, and still is
};

// Asks the window system to maximise `window`, as the maximise button of a
// title bar does, and waits for the answer.
MaximiseAnswer RequestMaximise(QWidget *window);

// Waits until the window is active, or only until it is on screen where
// windows cannot be activated. False when it never got there.
bool WaitActive(QWidget *window);

// Waits until a shown top-level window is on screen, then activates it and
// waits until it is the active window (a window manager would activate it;
// tests have none). False when it never got there. Where windows cannot be
// activated, being on screen is enough; the tests that need the focus skip there.
bool Activate(QWidget *window);

// Shows a top-level window, then as Activate.
bool ShowActive(QWidget *window);

// Opens a dialog window-modally (QDialog::open()), then as Activate.
bool OpenActive(QDialog *dialog);

// Runs `start`, which shows a dialog modally and returns once it has closed
// (the dialog's exec(), or a command that runs one), and calls `whileShown`
// with that dialog once it is active (on screen, where windows cannot be
// activated). A dialog still up after `whileShown` is ended with done(-1), so
// that a check failing in it does not leave the test hanging. False when no
// modal dialog came up and became active, and `whileShown` never ran.
bool WhileModal(const std::function<void()> &start, const std::function<void(QDialog *)> &whileShown);

// Where the point `pos` of a control lies in its top-level window, for the
// mouse functions that take the window.
QPoint InWindow(const QWidget *control, QPoint pos);

// The face that the windows' "Arial" resolves to: Arial itself on Windows;
// its metric twin Liberation Sans where fontconfig substitutes it (Linux), and
// under Qt's offscreen platform on Windows, whose font database reads only the
// font files it is given and knows no aliases.
QString ArialFace();

// Whether a window manager decorates the windows of this run
// (tests/with_window_manager.sh says so).
bool WindowManagerRuns();

// Where the window's outer rectangle (frame and title bar included) stands
// against the middle of its screen's available area, as text; empty when it
// is centred within one pixel each way. Under a window manager it is never
// empty before the frame is known. For QTRY_COMPARE(OffCentre(w), QString()).
QString OffCentre(const QWidget *window);

// The named control below `root`, or `root` itself where it bears the name; a
// missing one ends the test run, since every later check would only report its
// absence again.
template<typename T>
T *Child(const QObject *root, const char *name)
{
    T *found = root->objectName() == QLatin1String(name) ? qobject_cast<T *>(const_cast<QObject *>(root))
                                                         : root->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Takes the addresses that QDesktopServices hands to it in place of the
// desktop (FakeOpener on Windows).
class AddressCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList addresses;
public slots:
    void open(const QUrl &address) { addresses.append(address.toString()); }
};

// A stand-in for the desktop's opener while it lives: an "xdg-open" first on
// PATH that notes each address it is given and then ends with `exitCode` (a
// negative one: killed by that signal), after `delayMs` when that is not 0. With `installed` false there is no
// opener and no browser to be found at all (PATH holds only an empty folder,
// BROWSER and DEFAULT_BROWSER are unset). The environment is restored on destruction.
// On Windows, where the opener is the shell's open request through
// QDesktopServices, it is Qt's URL handler for http and https instead: it
// notes each address and answers at once; a refusing one (exit code other
// than 0, or not installed) takes nothing, and the address goes to the
// platform (offscreen: nobody, which refuses; windows: the shell).
class FakeOpener
{
public:
    explicit FakeOpener(int exitCode = 0, int delayMs = 0, bool installed = true);
    ~FakeOpener();
    FakeOpener(const FakeOpener &) = delete;
    FakeOpener &operator=(const FakeOpener &) = delete;

    // The addresses it was started with, one per start, oldest first.
    QStringList launches() const;
    // The starts that have ended.
    int ended() const;

private:
    QTemporaryDir m_dir;
    QList<QPair<const char *, QByteArray>> m_saved; // variable, value (null: unset)
    std::unique_ptr<AddressCatcher> m_catcher;      // Windows
    FakeOpener *m_previous = nullptr;               // Windows: the stand-in this one covers
};

// How a test acts on a button or ends a dialog, for the tables that try each
// way. A test takes the ways it has rows for and fails on any other.
enum class Source {
    Mouse,         // a left click on the button
    Space,         // the Space key
    Enter,         // the Return key
    Escape,        // the Esc key
    Mnemonic,      // Alt and the underlined letter of the caption
    ClickCall,     // the control's own Click()
    BaseClickCall, // QAbstractButton::click()
    CloseBox,      // the title bar's close button (QWindow::close())
    CloseCall,     // QWidget::close()
};
Q_DECLARE_METATYPE(Source)

// Acts on `button` as `source` says. With `keys` a window (the button's
// window's handle), the mouse and the keys go through it as a user's do: the
// mouse to the middle of the button, the keys to the window's focused control.
// Otherwise the mouse clicks the button itself, and the keys go to `keys` (the
// button when null), which takes the focus first. Mnemonic presses Alt and the
// caption's underlined letter; ClickCall calls the button's own Click(),
// BaseClickCall QAbstractButton::click(); CloseBox closes the button's window
// as the title bar's close button does, CloseCall with QWidget::close(). A way
// that does not apply fails the test.
template<typename Button>
void act(Source source, Button *button, QObject *keys = nullptr)
{
    QWindow *through = qobject_cast<QWindow *>(keys);
    QWidget *keyControl = through ? nullptr : (keys ? qobject_cast<QWidget *>(keys) : button);
    const auto press = [&](Qt::Key key) {
        if (through) {
            QTest::keyClick(through, key);
            return;
        }
        keyControl->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(keyControl, key);
    };
    switch (source) {
    case Source::Mouse:
        if (through)
            QTest::mouseClick(through, Qt::LeftButton, {}, InWindow(button, button->rect().center()));
        else
            QTest::mouseClick(button, Qt::LeftButton);
        break;
    case Source::Space:
        press(Qt::Key_Space);
        break;
    case Source::Enter:
        press(Qt::Key_Return);
        break;
    case Source::Escape: // a Cancel button, or a dialog's own Esc
        press(Qt::Key_Escape);
        break;
    case Source::Mnemonic: {
        const QKeyCombination mnemonic = QKeySequence::mnemonic(button->text())[0];
        QVERIFY2(mnemonic.key() != Qt::Key_unknown, "the caption has no underlined letter");
        QTest::keyClick(button->window(), mnemonic.key(), mnemonic.keyboardModifiers());
        break;
    }
    case Source::ClickCall:
        if constexpr (requires { button->Click(); })
            button->Click();
        else
            QFAIL("this button has no Click() of its own");
        break;
    case Source::BaseClickCall:
        static_cast<QAbstractButton *>(button)->click();
        break;
    case Source::CloseBox:
        button->window()->windowHandle()->close(); // the path of the title bar's close button
        break;
    case Source::CloseCall:
        button->window()->close();
        break;
    }
}
