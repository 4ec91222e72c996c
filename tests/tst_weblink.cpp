// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/haupt.h"
#include "app/info.h"
#include "controls/ShadLab.h"

#include "MainWindowFixture.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <memory>

class tst_WebLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void linkOpensAddressOnPress_data();
    void linkOpensAddressOnPress();
    void quickPressesGiveOneRequestEach_data();
    void quickPressesGiveOneRequestEach();
    void refusalShowsErrorDialog_data();
    void refusalShowsErrorDialog();

private:
    QWidget *window(Window which) const { return m_main->window(which); }
    // Where a press on the link lands, in its window: the main window's link
    // (Label19) or the about box's (Label1).
    QPoint onLink(Window which) const;
    // What a press must leave as it was: the main window's results, the about
    // box's title and version lines.
    QStringList texts(Window which) const;

    std::unique_ptr<MainWindowFixture> m_main;
};

void tst_WebLink::initTestCase()
{
    // As the application object does: the about box shows the application icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.xpm")));
}

void tst_WebLink::init()
{
    m_main = std::make_unique<MainWindowFixture>();
}

void tst_WebLink::cleanup()
{
    if (m_main->box && m_main->box->isVisible())
        m_main->box->done(-1);
    QCOMPARE(m_main->errors, QStringList());
    m_main.reset();
}

QPoint tst_WebLink::onLink(Window which) const
{
    return InWindow(Child<QLabel>(window(which), which == Window::Main ? "Label19" : "Label1"), QPoint(10, 8));
}

QStringList tst_WebLink::texts(Window which) const
{
    if (which == Window::Main)
        return m_main->results();
    return {Child<TShadowLabel>(m_main->box, "TitelLabel")->text(),
            Child<TShadowLabel>(m_main->box, "VersLab")->text()};
}

void tst_WebLink::linkOpensAddressOnPress_data()
{
    QTest::addColumn<Window>("which");
    QTest::addColumn<Qt::MouseButton>("button");
    for (const auto &[name, which] : {std::pair{"main window", Window::Main}, std::pair{"about box", Window::About}}) {
        QTest::addRow("%s, left", name) << which << Qt::LeftButton;
        QTest::addRow("%s, right", name) << which << Qt::RightButton;
        QTest::addRow("%s, middle", name) << which << Qt::MiddleButton;
    }
}

// Any button opens the site, on the press; the window stays as it was.
void tst_WebLink::linkOpensAddressOnPress()
{
    QFETCH(Window, which);
    QFETCH(Qt::MouseButton, button);
    SKIP_UNLESS(CanStartProcesses(), kWhyNoProcesses);
    QVERIFY(m_main->showActive(which));
    if (which == Window::Main)
        QCOMPARE(texts(which), kStartResults);
    const QStringList before = texts(which);
    const FakeOpener &opener = m_main->opener;
    QWindow *handle = window(which)->windowHandle();
    QTest::mousePress(handle, button, {}, onLink(which));
    QTRY_COMPARE(opener.launches(), QStringList{kSiteAddress}); // on the press, before any release
    QTest::mouseRelease(handle, button, {}, onLink(which));
    QTRY_COMPARE(opener.ended(), 1);
    QCOMPARE(opener.launches().size(), 1);
    QCOMPARE(m_main->dialogs, QStringList());
    QVERIFY(window(which)->isVisible());
    QCOMPARE(texts(which), before);
}

void tst_WebLink::quickPressesGiveOneRequestEach_data()
{
    QTest::addColumn<Window>("which");
    // A place beside the link, where a press opens nothing.
    QTest::addColumn<QByteArray>("besideName");
    QTest::addColumn<QPoint>("besidePos");
    QTest::newRow("main window") << Window::Main << QByteArray("Label18") << QPoint(10, 8);
    QTest::newRow("about box, the link's panel") << Window::About << QByteArray("AMPan") << QPoint(300, 10);
}

void tst_WebLink::quickPressesGiveOneRequestEach()
{
    QFETCH(Window, which);
    QFETCH(QByteArray, besideName);
    QFETCH(QPoint, besidePos);
    SKIP_UNLESS(CanStartProcesses(), kWhyNoProcesses);
    QVERIFY(m_main->showActive(which));
    const FakeOpener &opener = m_main->opener;
    QWindow *handle = window(which)->windowHandle();
    const QPoint at = onLink(which);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, at); // two presses, the second a double click
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    QTest::mouseClick(handle, Qt::RightButton, {}, at);
    QTRY_COMPARE(opener.ended(), 4);
    QCOMPARE(opener.launches(), QStringList(4, kSiteAddress));
    QTest::mouseClick(handle, Qt::LeftButton, {},
                      InWindow(Child<QWidget>(window(which), besideName.constData()), besidePos));
    QTest::qWait(300);
    QCOMPARE(opener.launches().size(), 4);
    QCOMPARE(m_main->dialogs, QStringList());
    QVERIFY(window(which)->isVisible());
}

void tst_WebLink::refusalShowsErrorDialog_data()
{
    QTest::addColumn<Window>("which");
    QTest::addColumn<bool>("openerInstalled");
    QTest::addColumn<int>("exitCode");
    for (const auto &[name, which] : {std::pair{"main window", Window::Main}, std::pair{"about box", Window::About}}) {
        QTest::addRow("%s, no method available", name) << which << true << 3;
        QTest::addRow("%s, action failed", name) << which << true << 4;
        QTest::addRow("%s, no opener and no browser", name) << which << false << 0;
    }
}

// A refusal is reported in the error dialog; the window stays open and unchanged.
void tst_WebLink::refusalShowsErrorDialog()
{
    QFETCH(Window, which);
    QFETCH(bool, openerInstalled);
    QFETCH(int, exitCode);
    // A refusal must come from the opener's answer, not from a failed start.
    if (openerInstalled)
        SKIP_UNLESS(CanStartProcesses(), kWhyNoProcesses);
    SKIP_UNLESS(CanArrangeRefusal(), kWhyNoRefusal);
    QVERIFY(m_main->showActive(which));
    if (which == Window::Main)
        QCOMPARE(texts(which), kStartResults);
    const QStringList before = texts(which);
    FakeOpener refusing(exitCode, 0, openerInstalled);
    QTest::mousePress(window(which)->windowHandle(), Qt::LeftButton, {}, onLink(which));
    QTRY_COMPARE(m_main->dialogs,
                 QStringList{QStringLiteral("Fehler|Die Datei \"") + kSiteAddress
                             + QStringLiteral("\" kann nicht geöffnet werden. Sie benötigen einen Webbrowser "
                                              "(z.B. Internet Explorer) um dieses Dokument anzusehen.")});
    QVERIFY(window(which)->isVisible());
    QCOMPARE(texts(which), before);
    QCOMPARE(m_main->errors, QStringList());
}

QTEST_MAIN(tst_WebLink)
#include "tst_weblink.moc"
