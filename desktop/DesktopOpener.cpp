// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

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

#if !defined(Q_OS_WIN)
// The command that opens `address` outside a sandbox: xdg-open where it is
// installed, else a browser as the desktop names one (BROWSER, a list of
// commands separated by colons, "%s" standing for the address) or Debian's
// x-www-browser. Empty when there is none.
QStringList openerCommand(const QUrl &address)
{
    const QString text = address.toString(QUrl::FullyEncoded);
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty())
        return {xdgOpen, text};
    QStringList candidates;
    for (const char *variable : {"DEFAULT_BROWSER", "BROWSER"})
        candidates += qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts);
    candidates.append(QStringLiteral("x-www-browser"));
    for (const QString &candidate : std::as_const(candidates)) {
        QStringList command = QProcess::splitCommand(candidate);
        if (command.isEmpty())
            continue;
        const QString program = QStandardPaths::findExecutable(command.first());
        if (program.isEmpty())
            continue;
        command.first() = program;
        bool placed = false;
        for (QString &argument : command) {
            if (argument.contains(QLatin1String("%s"))) {
                argument.replace(QLatin1String("%s"), text);
                placed = true;
            }
        }
        if (!placed)
            command.append(text);
        return command;
    }
    return {};
}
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
    if (sandboxed()) {
        // The portal is the only way out of the sandbox, and it answers
        // later, to the user: it offers a choice of programs or says that
        // none takes the address. Qt's answer says only whether the request
        // was handed on (on Wayland Qt 6.8 hands it on later and says yes).
        openThroughQt(address, refused);
        return;
    }
    // Never through Qt here: on Wayland Qt 6.8 answers before it has looked
    // for a browser, and says yes even when there is none.
    const QStringList command = openerCommand(address);
    if (command.isEmpty()) {
        refused();
        return;
    }

    RunningOpeners *owner = RunningOpeners::instance();
    auto *process = new QProcess(owner);
    process->setProgram(command.first());
    // A URL with a scheme never starts with "-", so it cannot be taken for an option.
    process->setArguments(command.mid(1));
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
