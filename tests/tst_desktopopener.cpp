// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopOpener.h"

#include "WindowTestSupport.h"

#include <QElapsedTimer>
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
    DesktopOpener::open(
        kAddress, [&refusals] { ++refusals; }, 800ms);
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
