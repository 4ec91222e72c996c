#include "platform/WindowSystem.h"

#include <QProcessEnvironment>
#include <QTest>

class tst_WindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void platformForSession_data();
    void platformForSession();
    void choiceReachesTheEnvironment();
};

void tst_WindowSystem::platformForSession_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("platform"); // empty: Qt's own choice

    const QByteArray viaX = "xcb;wayland";
    QTest::newRow("Wayland session with XWayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << QStringList() << viaX;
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
    QProcessEnvironment environment;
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
        bool set;
        QByteArray value;
    };
    QList<Saved> saved;
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});

    qunsetenv("QT_QPA_PLATFORM");
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    qputenv("DISPLAY", ":7");
    char name[] = "steuerlupe";
    char *argv[] = {name, nullptr};
    ChooseWindowSystem(1, argv);
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");

    for (const Saved &variable : saved) {
        if (variable.set)
            qputenv(variable.name, variable.value);
        else
            qunsetenv(variable.name);
    }
    QCOMPARE(chosen, QByteArray("xcb;wayland"));
}

QTEST_GUILESS_MAIN(tst_WindowSystem)
#include "tst_windowsystem.moc"
