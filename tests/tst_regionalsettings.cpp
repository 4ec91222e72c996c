// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the decimal separator follows the user's regional settings, and a
// change of them counts once the system announces it (WM_SETTINGCHANGE with
// "intl"), as the regional settings dialog does after writing them.
#include "desktop/Application.h"
#include "platform/Locale.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {

const QString kInternational = QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\International");

// Writes the decimal symbol from another process and, unless `quiet`,
// broadcasts the notice, as a settings dialog does.
bool announce(const QString &symbol, bool quiet = false)
{
    QProcess helper;
    QStringList arguments{symbol};
    if (quiet)
        arguments.append(QStringLiteral("--quiet"));
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/announce_regional_settings.exe"), arguments);
    // The event loop runs meanwhile: the notice is sent, not posted, and
    // reaches a window only while its thread takes messages.
    return QTest::qWaitFor([&] { return helper.state() == QProcess::NotRunning; }, 20000)
        && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
}

QString registered()
{
    return QSettings(kInternational, QSettings::NativeFormat).value(QStringLiteral("sDecimal")).toString();
}

} // namespace

class tst_RegionalSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readAtTheStart();
    void changeCountsOnceAnnounced_data();
    void changeCountsOnceAnnounced();

private:
    QString m_original;
};

void tst_RegionalSettings::initTestCase()
{
    m_original = registered();
    QVERIFY(!m_original.isEmpty());
}

void tst_RegionalSettings::cleanupTestCase()
{
    QVERIFY(announce(m_original));
    QTRY_COMPARE(DecimalSeparator(), m_original.front());
}

void tst_RegionalSettings::readAtTheStart()
{
    ReadDecimalSeparator();
    QCOMPARE(DecimalSeparator(), m_original.front());
}

void tst_RegionalSettings::changeCountsOnceAnnounced_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::newRow("comma") << ",";
    QTest::newRow("point") << ".";
    QTest::newRow("a symbol of its own") << "/";
}

void tst_RegionalSettings::changeCountsOnceAnnounced()
{
    QFETCH(QString, symbol);
    const QChar before = DecimalSeparator();
    const QChar wanted = symbol.front() == before ? QChar(before == u',' ? u'.' : u',') : symbol.front();
    // Written without the notice: the program goes on with what it read.
    QVERIFY(announce(wanted, true));
    QCOMPARE(registered(), QString(wanted));
    QTest::qWait(300);
    QCOMPARE(DecimalSeparator(), before);
    // The notice makes it read the settings again.
    QVERIFY(announce(wanted));
    QTRY_COMPARE(DecimalSeparator(), wanted);
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    tst_RegionalSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_regionalsettings.moc"
