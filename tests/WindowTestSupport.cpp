// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTestSupport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

bool CanActivateWindows()
{
#if defined(Q_OS_WIN)
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
#endif
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

bool CanPlaceWindows()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

bool CanStartProcesses()
{
    // Probed once per run: the first call starts the process and later calls reuse the answer. A
    // program that cannot start makes waitForFinished() return false; the exit code itself does
    // not count.
    static const bool can = [] {
        QProcess probe;
#if defined(Q_OS_WIN)
        probe.setProgram(QStringLiteral("cmd.exe"));
        probe.setArguments({QStringLiteral("/c"), QStringLiteral("exit")});
#else
        probe.setProgram(QStringLiteral("/bin/true"));
#endif
        probe.start();
        return probe.waitForFinished(kWindowTimeout) && probe.exitStatus() == QProcess::NormalExit;
    }();
    return can;
}

bool CanArrangeRefusal()
{
#if defined(Q_OS_WIN)
    return QGuiApplication::platformName() != QLatin1String("windows");
#else
    return true;
#endif
}

bool CanUseClipboard()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

namespace {

// Notes whether the window was ever reported maximised.
class MaximiseWatch : public QObject
{
public:
    explicit MaximiseWatch(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The flag stays set once raised, so a maximised state that lasts only for a moment is
        // still noticed after it has been taken back.
        if (watched == m_window && event->type() == QEvent::WindowStateChange
            && (m_window->windowState() & Qt::WindowMaximized))
            seen = true;
        // The event must go on to the window, whose own handling may be what takes the maximising
        // back.
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

MaximiseAnswer RequestMaximise(QWidget *window)
{
    // Installed before the request, since the report and its reversal can both happen inside one
    // round of event processing, where polling the state would miss them.
    MaximiseWatch watch(window);
    // The request goes to the native window, so the window must have been shown already.
    // QWidget::setWindowState() would send the widget a WindowStateChange by itself and pass for
    // an answer of the window system.
    window->windowHandle()->setWindowStates(window->windowHandle()->windowStates() | Qt::WindowMaximized);
    if (!QTest::qWaitFor([&] { return watch.seen; }, 3000))
        return MaximiseAnswer::None;
    // The widget and its QWindow each keep a state, and one can lag behind the other; only when
    // both are clear has the window really gone back.
    const bool back = QTest::qWaitFor(
        [&] {
            return !(window->windowState() & Qt::WindowMaximized)
                && !(window->windowHandle()->windowStates() & Qt::WindowMaximized);
        },
        kWindowTimeout);
    return back ? MaximiseAnswer::TakenBack : MaximiseAnswer::Stayed;
}

bool WaitActive(QWidget *window)
{
    if (!CanActivateWindows())
        return QTest::qWaitForWindowExposed(window, kWindowTimeout);
    return QTest::qWaitForWindowActive(window, kWindowTimeout);
}

bool Activate(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window, kWindowTimeout))
        return false;
    if (!CanActivateWindows())
        return true;
    window->activateWindow();
    // The first wait follows the native window, the second the widget's own view of being active,
    // which the focus checks of a test rely on.
    return WaitActive(window) && QTest::qWaitFor([window] { return window->isActiveWindow(); }, kWindowTimeout);
}

bool ShowActive(QWidget *window)
{
    window->show();
    return Activate(window);
}

bool OpenActive(QDialog *dialog)
{
    dialog->open();
    return Activate(dialog);
}

bool WhileModal(const std::function<void()> &start, const std::function<void(QDialog *)> &whileShown)
{
    // `start` blocks in the dialog's own event loop, so the work has to be queued beforehand. The
    // timer fires inside that loop, finds the modal dialog, runs `whileShown` and closes the
    // dialog, which lets `start` return.
    bool ran = false;
    // A timer of its own: should `start` show nothing, it goes with this call
    // instead of firing in a later test.
    QTimer shown;
    shown.setSingleShot(true);
    QObject::connect(&shown, &QTimer::timeout, &shown, [&] {
        QDialog *dialog = nullptr;
        const bool up = QTest::qWaitFor(
            [&] {
                dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                return dialog != nullptr;
            },
            kWindowTimeout);
        if (!up)
            return;
        if (Activate(dialog)) {
            whileShown(dialog);
            ran = true;
        }
        // Reached also when the activation failed, as the dialog would otherwise keep `start`
        // blocked. `whileShown` may have closed it already.
        if (dialog->isVisible())
            dialog->done(-1);
        // Closing the dialog ended its loop by interrupting the event
        // dispatcher, but a nested processEvents() since (QTest's key and
        // mouse events run one) clears that interrupt on Windows: the loop
        // would wait for the next window-system message before it saw its
        // end, and offscreen none comes.
        QAbstractEventDispatcher::instance()->interrupt();
    });
    shown.start(0);
    start();
    return ran;
}

QPoint InWindow(const QWidget *control, QPoint pos)
{
    return control->mapTo(control->window(), pos);
}

QString ArialFace()
{
#if defined(Q_OS_WIN)
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        return QStringLiteral("Arial");
#endif
    return QStringLiteral("Liberation Sans");
}

bool WindowManagerRuns()
{
    return qEnvironmentVariableIsSet("STEUERLUPE_WINDOW_MANAGER");
}

QString OffCentre(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || !window->screen())
        return QStringLiteral("not shown");
    if (WindowManagerRuns() && handle->frameMargins().isNull())
        return QStringLiteral("no frame yet");
    const QRect area = window->screen()->availableGeometry();
    const QRect outer = handle->frameGeometry();
    // An outer size of 400x300 in an area of 1920x1040 at 0,0 belongs at 760,370. A window larger
    // than the area is expected at its top or left edge, not beyond it.
    const QPoint middle(area.left() + qMax(0, (area.width() - outer.width()) / 2),
                        area.top() + qMax(0, (area.height() - outer.height()) / 2));
    const QPoint off = outer.topLeft() - middle;
    // With the middle at 760,370, a window at 761,369 passes and one at 762,370 is reported as off
    // by 2,0.
    if (qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1)
        return QString();
    return QStringLiteral("outer %1,%2 %3x%4 is off the middle of %5x%6 by %7,%8")
        .arg(outer.x())
        .arg(outer.y())
        .arg(outer.width())
        .arg(outer.height())
        .arg(area.width())
        .arg(area.height())
        .arg(off.x())
        .arg(off.y());
}

#if defined(Q_OS_WIN)
namespace {

FakeOpener *currentOpener = nullptr;

void takeAddresses(AddressCatcher *catcher)
{
    for (const char *scheme : {"http", "https"}) {
        if (catcher)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), catcher, "open");
        else
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
}

} // namespace

FakeOpener::FakeOpener(int exitCode, int delayMs, bool installed) : m_previous(currentOpener)
{
    Q_UNUSED(delayMs);
    if (installed && exitCode == 0)
        m_catcher = std::make_unique<AddressCatcher>();
    takeAddresses(m_catcher.get());
    currentOpener = this;
}

FakeOpener::~FakeOpener()
{
    currentOpener = m_previous;
    takeAddresses(m_previous ? m_previous->m_catcher.get() : nullptr);
}

QStringList FakeOpener::launches() const
{
    return m_catcher ? m_catcher->addresses : QStringList();
}

int FakeOpener::ended() const
{
    return int(launches().size());
}
#else
FakeOpener::FakeOpener(int exitCode, int delayMs, bool installed)
{
    // Saved before the first change and on both paths below, because the destructor restores all
    // three whichever path was taken.
    for (const char *name : {"PATH", "BROWSER", "DEFAULT_BROWSER"})
        m_saved.append({name, qgetenv(name)});
    const QByteArray path = qgetenv("PATH");
    if (!installed) {
        // The folder holds no script at this point, so a search along PATH finds nothing.
        qputenv("PATH", m_dir.path().toLocal8Bit());
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        return;
    }
    const QString log = m_dir.filePath(QStringLiteral("launches"));
    QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
    if (!script.open(QIODevice::WriteOnly))
        qFatal("cannot write the fake opener");
    // arg() replaces only numbered markers, so the shell's own %s survives. The quotes keep a log
    // path with spaces in one piece.
    QString body = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(log);
    // A delay of 250 ms becomes "/bin/sleep 0.25".
    if (delayMs > 0)
        body += QStringLiteral("/bin/sleep %1\n").arg(delayMs / 1000.0);
    // Written before the script ends itself, so that a start killed by a signal is counted too.
    body += QStringLiteral("printf 'ended\\n' >> '%1.ended'\n").arg(log);
    // An exit code of 3 gives "exit 3"; -9 gives "kill -9 $$", with which the shell kills itself.
    body += exitCode < 0 ? QStringLiteral("kill -%1 $$\n").arg(-exitCode) : QStringLiteral("exit %1\n").arg(exitCode);
    script.write(body.toUtf8());
    // Without the execute permission the search along PATH would pass the script over.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + path);
}

FakeOpener::~FakeOpener()
{
    for (const auto &[name, value] : std::as_const(m_saved)) {
        // A null value means the variable was unset, an empty one that it was set to nothing; the
        // two are restored differently.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

namespace {

QStringList linesOf(const QString &path)
{
    QFile file(path);
    // Before the first start there is no log yet, which counts as no lines rather than as an
    // error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Each entry ends in a line break, so "a\nb\n" splits into "a", "b" and an empty rest, which
    // is dropped.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

QStringList FakeOpener::launches() const
{
    return linesOf(m_dir.filePath(QStringLiteral("launches")));
}

// Lags behind launches() while a script sleeps: with a delay of 500 ms the address is noted first
// and the end about half a second later.
int FakeOpener::ended() const
{
    return int(linesOf(m_dir.filePath(QStringLiteral("launches.ended"))).size());
}
#endif
