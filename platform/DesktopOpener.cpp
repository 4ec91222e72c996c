// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace DesktopOpener {
namespace {

#if !defined(Q_OS_WIN)
// Inside a sandbox the opener on the host cannot be started; Qt hands the
// address to the desktop portal instead.
bool sandboxed()
{
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

// Owns the opener processes that are still running. When the application
// ends, their answers no longer matter: they are disconnected first, so that
// no refusal shows up while the program closes, and the openers themselves are
// ended (a browser one of them started is a process of its own and stays).
class RunningOpeners : public QObject
{
public:
    using QObject::QObject;

    ~RunningOpeners() override
    {
        for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
            process->disconnect();
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(1000);
            }
        }
    }

    static RunningOpeners *instance()
    {
        static QPointer<RunningOpeners> openers;
        if (!openers)
            openers = new RunningOpeners(QCoreApplication::instance());
        return openers;
    }
};

#endif

void openThroughQt(const QUrl &address, const Refused &refused)
{
    if (!QDesktopServices::openUrl(address))
        refused();
}

} // namespace

void open(const QUrl &address, Refused refused, std::chrono::milliseconds answerTime)
{
#if defined(Q_OS_WIN)
    // The shell's "open" request (ShellExecute underneath), which answers at
    // once whether a program took the address.
    Q_UNUSED(answerTime);
    openThroughQt(address, refused);
#else
    const QString opener = sandboxed() ? QString() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        openThroughQt(address, refused);
        return;
    }

    RunningOpeners *owner = RunningOpeners::instance();
    auto *process = new QProcess(owner);
    process->setProgram(opener);
    // A URL with a scheme never starts with "-", so it cannot be taken for an option.
    process->setArguments({address.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    // Messages go where the program's own go; a browser run in the foreground
    // must not write into a pipe that nobody reads.
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    QElapsedTimer clock;
    clock.start();
    QObject::connect(process, &QProcess::errorOccurred, owner, [process, refused](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        refused();
    });
    QObject::connect(process, &QProcess::finished, owner,
                     [process, refused, clock, answerTime](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         const bool failed = status == QProcess::CrashExit || exitCode != 0;
                         if (failed && clock.elapsed() <= answerTime.count())
                             refused();
                     });
    process->start();
#endif
}

} // namespace DesktopOpener
