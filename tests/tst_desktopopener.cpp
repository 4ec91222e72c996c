// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopOpener.h"

#include "WindowTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QUrl kAddress(QStringLiteral("http://www.steuerlupe.example/?srcid=steuerlupe"));

} // namespace

class tst_DesktopOpener : public QObject
{
    Q_OBJECT

private slots:
#if defined(Q_OS_WIN)
    void answerOfTheShell_data();
    void answerOfTheShell();
#else
    void answerOfTheOpener_data();
    void answerOfTheOpener();
    void noOpenerAtAll();
    void browserWhereNoOpenerIs_data();
    void browserWhereNoOpenerIs();
    void returnsWithoutWaitingForTheOpener();
#endif
};

#if defined(Q_OS_WIN)
void tst_DesktopOpener::answerOfTheShell_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("refused");
    QTest::newRow("taken") << kAddress << true << false;
    // The shell finds no program for the scheme (offscreen Qt has no shell at
    // all): both answer false at once.
    QTest::newRow("no program for the scheme") << QUrl(QStringLiteral("x-steuerlupe-nobody:nothing")) << false << true;
}

// The shell's open request answers before open() returns, and a false from
// it is the refusal.
void tst_DesktopOpener::answerOfTheShell()
{
    QFETCH(QUrl, address);
    QFETCH(bool, taken);
    QFETCH(bool, refused);
    FakeOpener opener(taken ? 0 : 1);
    int refusals = 0;
    QElapsedTimer clock;
    clock.start();
    DesktopOpener::open(address, [&refusals] { ++refusals; });
    QCOMPARE_LT(clock.elapsed(), 1000);
    QCOMPARE(refusals, refused ? 1 : 0);
    QCOMPARE(opener.launches(), taken ? QStringList{address.toString()} : QStringList());
    QTest::qWait(100);
    QCOMPARE(refusals, refused ? 1 : 0);
}
#else

void tst_DesktopOpener::answerOfTheOpener_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("refused");
    QTest::newRow("opened") << 0 << 0 << false;
    QTest::newRow("bad arguments") << 1 << 0 << true;
    QTest::newRow("no method available") << 3 << 0 << true;
    QTest::newRow("action failed") << 4 << 0 << true;
    QTest::newRow("crashed") << -9 << 0 << true;
    QTest::newRow("failure within the answer time") << 3 << 200 << true;
    // A browser that xdg-open ran in the foreground and that ends long after
    // the start says nothing about the request.
    QTest::newRow("failure after the answer time") << 3 << 1500 << false;
}

void tst_DesktopOpener::answerOfTheOpener()
{
    QFETCH(int, exitCode);
    QFETCH(int, delayMs);
    QFETCH(bool, refused);
    SKIP_UNLESS(CanStartProcesses(), kWhyNoProcesses);
    FakeOpener opener(exitCode, delayMs);
    int refusals = 0;
    DesktopOpener::open(kAddress, [&refusals] { ++refusals; }, 800ms);
    QTRY_COMPARE_WITH_TIMEOUT(opener.ended(), 1, kWindowTimeout);
    QCOMPARE(opener.launches(), QStringList{kAddress.toString()});
    // The answer is handled from the event loop once the process has ended.
    QTRY_COMPARE(refusals, refused ? 1 : 0);
    QTest::qWait(100);
    QCOMPARE(refusals, refused ? 1 : 0);
}

void tst_DesktopOpener::noOpenerAtAll()
{
    FakeOpener nothing(0, 0, false);
    int refusals = 0;
    DesktopOpener::open(kAddress, [&refusals] { ++refusals; });
    QTRY_COMPARE(refusals, 1);
    QTest::qWait(100);
    QCOMPARE(refusals, 1);
}

void tst_DesktopOpener::browserWhereNoOpenerIs_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("refused");
    QTest::newRow("opened") << 0 << false;
    QTest::newRow("failed") << 1 << true;
}

// Without xdg-open the browser that BROWSER names is started directly (the
// first of its commands that exists, the address in place of "%s"), and its
// answer counts as the opener's. Not through Qt: on Wayland Qt 6.8 says yes
// before it has looked for a browser.
void tst_DesktopOpener::browserWhereNoOpenerIs()
{
    QFETCH(int, exitCode);
    QFETCH(bool, refused);
    SKIP_UNLESS(CanStartProcesses(), kWhyNoProcesses);
    FakeOpener noOpener(0, 0, false);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("launches"));
    QFile browser(dir.filePath(QStringLiteral("browser")));
    QVERIFY(browser.open(QIODevice::WriteOnly));
    browser.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\nexit %2\n").arg(log).arg(exitCode).toUtf8());
    browser.close();
    browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("BROWSER",
            (dir.filePath(QStringLiteral("missing")) + u':' + browser.fileName() + QStringLiteral(" --new-window %s"))
                .toLocal8Bit());
    int refusals = 0;
    DesktopOpener::open(kAddress, [&refusals] { ++refusals; });
    const auto launches = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(launches(), QStringLiteral("--new-window ") + kAddress.toString() + u'\n',
                              kWindowTimeout);
    QTRY_COMPARE(refusals, refused ? 1 : 0);
    QTest::qWait(100);
    QCOMPARE(refusals, refused ? 1 : 0);
}

void tst_DesktopOpener::returnsWithoutWaitingForTheOpener()
{
    SKIP_UNLESS(CanStartProcesses(), kWhyNoProcesses);
    FakeOpener slowOpener(0, 1500);
    QElapsedTimer clock;
    clock.start();
    int refusals = 0;
    DesktopOpener::open(kAddress, [&refusals] { ++refusals; });
    QCOMPARE_LT(clock.elapsed(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(slowOpener.launches(), QStringList{kAddress.toString()}, kWindowTimeout);
    QCOMPARE(slowOpener.ended(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(slowOpener.ended(), 1, kWindowTimeout);
    QTest::qWait(100);
    QCOMPARE(refusals, 0);
}

#endif

QTEST_MAIN(tst_DesktopOpener)
#include "tst_desktopopener.moc"
