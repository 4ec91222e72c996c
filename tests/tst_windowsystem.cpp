// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WindowSystem.h"

#include <QEvent>
#include <QProcessEnvironment>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Checks the choice of Qt platform at two levels, then the handling of window states.
// PlatformForSession is given a made-up environment and argument list per data row, so its answers
// can be compared without touching the process. ChooseWindowSystem works on the real environment,
// so that test saves the variables it changes and puts them back before it judges the result. The
// last test drives a real window through its QWindow and watches KeepFixedSize, called from the
// widget's change event, undo or keep the state.
class tst_WindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void platformForSession_data();
    void platformForSession();
    void choiceReachesTheEnvironment();
    void fixedSizeTakesBackWhatWouldResize_data();
    void fixedSizeTakesBackWhatWouldResize();
};

namespace {

// A window of fixed size as both of the program's windows are, noting every
// state the window system reported to it.
class FixedWindow : public QWidget
{
public:
    FixedWindow() { setFixedSize(300, 200); }
    // Gathered with OR and never cleared: a state taken back at once would otherwise be gone
    // before the test looks.
    Qt::WindowStates reported;

protected:
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange)
            reported |= windowState();
        // Comes after the state is noted, because this call may change windowState() again.
        KeepFixedSize(this, event);
    }
};

} // namespace

void tst_WindowSystem::platformForSession_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("platform"); // empty: Qt's own choice

    // Qt tries the names in order, so wayland remains the fallback if xcb cannot start.
    const QByteArray viaX = "xcb;wayland";
    QTest::newRow("Wayland session with XWayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << QStringList() << viaX;
    // WAYLAND_DISPLAY is absent here: the session type alone must be enough to recognise Wayland.
    QTest::newRow("session type only, with XWayland")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"} << QStringList() << viaX;
    QTest::newRow("Wayland session without XWayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"} << QStringList() << QByteArray();
    QTest::newRow("empty DISPLAY is no X server")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY="} << QStringList() << QByteArray();
    QTest::newRow("X11 session") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << QStringList() << QByteArray();
    QTest::newRow("no window system") << QStringList() << QStringList() << QByteArray();
    QTest::newRow("user chose wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0",
                                                       "QT_QPA_PLATFORM=wayland"}
                                        << QStringList() << QByteArray();
    QTest::newRow("user chose xcb") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=xcb"}
                                    << QStringList() << QByteArray();
    QTest::newRow("empty QT_QPA_PLATFORM is no choice")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM="} << QStringList() << viaX;
    QTest::newRow("-platform on the command line") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
                                                   << QStringList{"-platform", "wayland"} << QByteArray();
    // The joined spelling with two dashes must count as a choice just as the two separate
    // arguments above do.
    QTest::newRow("--platform=wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
                                        << QStringList{"--platform=wayland"} << QByteArray();
    QTest::newRow("other arguments") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
                                     << QStringList{"-style", "fusion"} << viaX;
}

void tst_WindowSystem::platformForSession()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platform);
    // Starts empty rather than as a copy of the process environment, so the machine's own session
    // cannot affect a row.
    QProcessEnvironment environment;
    // Split at the first equals sign only: "DISPLAY=" inserts DISPLAY with an empty value, which
    // differs from leaving it out.
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QCOMPARE(PlatformForSession(environment, arguments), platform);
}

// What main() does, in a Wayland session with XWayland and no choice of the
// user's: the process environment asks Qt for X11 first.
void tst_WindowSystem::choiceReachesTheEnvironment()
{
    // The three variables as they were, restored afterwards (unset if they were).
    struct Saved
    {
        const char *name;
        // Kept apart from the value, since qgetenv gives an empty array for an unset variable and
        // for an empty one.
        bool set;
        QByteArray value;
    };
    QList<Saved> saved;
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});

    // A value left from the caller would count as the user's choice. The running application has
    // already loaded its platform, so changing the variable here does not affect it.
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    qputenv("DISPLAY", ":7");
    char name[] = "steuerlupe";
    char *argv[] = {name, nullptr};
    ChooseWindowSystem(1, argv);
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");

    // Restored before the comparison, because a failing QCOMPARE leaves the function and would
    // skip this.
    for (const Saved &variable : saved) {
        if (variable.set)
            qputenv(variable.name, variable.value);
        else
            qunsetenv(variable.name);
    }
    QCOMPARE(chosen, QByteArray("xcb;wayland"));
}

void tst_WindowSystem::fixedSizeTakesBackWhatWouldResize_data()
{
    QTest::addColumn<Qt::WindowStates>("requested");
    QTest::addColumn<Qt::WindowStates>("kept");
    QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen) << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("minimised stays") << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowMinimized);
}

// A state the window system grants (a title bar's button, a window manager's
// key) arrives as a state change; the window of fixed size takes back the
// ones that would change its size.
void tst_WindowSystem::fixedSizeTakesBackWhatWouldResize()
{
    QFETCH(Qt::WindowStates, requested);
    QFETCH(Qt::WindowStates, kept);
    FixedWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize size = window.size();
    // Set on the QWindow, not the widget, so that the widget learns of it through an event.
    window.windowHandle()->setWindowStates(requested);
    // Must come first: the window starts with no state, so for "maximised" the next comparison
    // would pass before anything had happened.
    QTRY_VERIFY(window.reported & requested);
    QTRY_COMPARE(window.windowState(), kept);
    // Widget and QWindow each hold a state, and both must settle on the kept one.
    QTRY_COMPARE(window.windowHandle()->windowStates(), kept);
    QCOMPARE(window.size(), size);
}

QTEST_MAIN(tst_WindowSystem)
#include "tst_windowsystem.moc"
