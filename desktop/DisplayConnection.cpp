// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DisplayConnection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QtPlugin>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

QString noDisplayMessage(const QStringList &platforms, const QString &display, const QString &waylandDisplay,
                         bool german);

struct HeldMessage
{
    QtMsgType type;
    std::string category;
    QString text;
};

// What Qt said while the watch was on, and the handler before it.
struct Watch
{
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

std::unique_ptr<Watch> watch;

// The command line as the program was started. Qt takes the options it
// understands (-platform among them) out of argv while it starts, but not out
// of the process's own record of it.
QStringList startArguments()
{
#if defined(Q_OS_LINUX)
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (commandLine.open(QIODevice::ReadOnly)) {
        QByteArray text = commandLine.readAll();
        if (text.endsWith('\0'))
            text.chop(1);
        QStringList arguments;
        for (const QByteArray &argument : text.split('\0'))
            arguments.append(QString::fromLocal8Bit(argument));
        return arguments;
    }
#endif
    return QCoreApplication::arguments();
}

// The platforms that Qt was asked for, in the order it tries them, and the
// folder it was told to look in first: the same rules as Qt's own start
// (QGuiApplicationPrivate::createPlatformIntegration, alike in Qt 6.4 and
// 6.8). Our own choice of window system reaches it as QT_QPA_PLATFORM.
struct PlatformRequest
{
    QStringList platforms;
    QString pluginPath;
};

QByteArray defaultPlatforms()
{
#if defined(Q_OS_WIN)
    return QByteArrayLiteral("windows");
#else
    // Qt's default platform on Linux builds, with its rule for the session:
    // Wayland first in a Wayland session, X11 where DISPLAY is set at all.
    QByteArray platforms;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        platforms = QByteArrayLiteral("wayland;");
    return platforms + QByteArrayLiteral("xcb");
#endif
}

PlatformRequest platformRequest(const QStringList &arguments)
{
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = defaultPlatforms();
    QString pluginPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString option = arguments.at(i);
        if (!option.startsWith(u'-'))
            continue;
        if (option.startsWith(QLatin1String("--")))
            option.remove(0, 1);
        const bool hasValue = i + 1 < arguments.size();
        const bool x11Options = platforms.startsWith("xcb");
        if (option == QLatin1String("-platform")) {
            if (hasValue)
                platforms = arguments.at(i + 1).toLocal8Bit();
            ++i;
        } else if (option == QLatin1String("-platformpluginpath")) {
            if (hasValue)
                pluginPath = arguments.at(i + 1);
            ++i;
        } else if (option == QLatin1String("-platformtheme") || option == QLatin1String("-qwindowgeometry")
                   || option == QLatin1String("-qwindowtitle") || option == QLatin1String("-qwindowicon")
                   || (x11Options
                       && (option == QLatin1String("-geometry") || option == QLatin1String("-title")
                           || option == QLatin1String("-icon")))) {
            ++i; // its value, which might look like an option
        }
    }
    PlatformRequest request{{}, pluginPath};
    // "name:argument:..." each, separated by ";".
    for (const QString &platform : QString::fromLocal8Bit(platforms).split(u';', Qt::SkipEmptyParts)) {
        const QString name = platform.section(u':', 0, 0, QString::SectionSkipEmpty).toLower();
        if (!name.isEmpty())
            request.platforms.append(name);
    }
    return request;
}

bool offersPlatform(const QJsonObject &plugin, const QString &platform)
{
    if (!plugin.value(QLatin1String("IID"))
             .toString()
             .startsWith(QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface")))
        return false;
    const QJsonArray keys = plugin.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    for (const QJsonValue &key : keys) {
        if (key.toString().compare(platform, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether a plugin for the platform is installed where Qt looks for one and
// can be loaded: then Qt had the platform and its start failed, which for a
// window system means no display answered. A plugin that cannot be loaded
// (a library it needs is missing) is a broken installation instead.
bool platformPluginLoads(const QString &platform, const QString &pluginPath)
{
    const QList<QStaticPlugin> staticPlugins = QPluginLoader::staticPlugins();
    for (const QStaticPlugin &plugin : staticPlugins) {
        if (offersPlatform(plugin.metaData(), platform))
            return true;
    }
    QStringList folders;
    if (!pluginPath.isEmpty())
        folders.append(pluginPath);
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    for (const QString &path : libraryPaths)
        folders.append(path + QLatin1String("/platforms"));
    for (const QString &folder : std::as_const(folders)) {
        QDirIterator files(folder, QDir::Files);
        while (files.hasNext()) {
            QPluginLoader plugin(files.next());
            if (offersPlatform(plugin.metaData(), platform) && plugin.instance())
                return true;
        }
    }
    return false;
}

// The platforms Qt tried whose start found no display; empty when Qt ends for
// another reason (a platform that is not installed at all, a broken plugin,
// an end after a platform had started).
QStringList platformsThatFoundNoDisplay()
{
    // Qt names the platform once one has started; before that, only the
    // platform's start can end the program.
    if (!QGuiApplication::platformName().isEmpty())
        return {};
    const PlatformRequest request = platformRequest(startArguments());
    QStringList platforms;
    for (const QString &platform : request.platforms) {
        if (platformPluginLoads(platform, request.pluginPath))
            platforms.append(platform);
    }
    return platforms;
}

// Hands what Qt said meanwhile to the handler before the watch, which is
// put back, and ends the watch.
void passOnHeld()
{
    qInstallMessageHandler(watch->previous);
    for (const HeldMessage &message : watch->held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        watch->previous(message.type, context, message.text);
    }
    watch.reset();
}

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        watch->held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    // Only the failure pays for finding out why: the normal start reads no
    // plugin folder and opens no connection of its own.
    const QStringList platforms = platformsThatFoundNoDisplay();
    // A fatal end for another reason keeps Qt's own words and end, with what
    // Qt said before it (which plugin it could not find or load).
    if (platforms.isEmpty()) {
        const QtMessageHandler previous = watch->previous;
        passOnHeld();
        previous(type, context, text);
        return;
    }
    const QString line =
        noDisplayMessage(platforms, qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"),
                         QLocale::system().language() == QLocale::German);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    // Nothing has been built that needs tearing down; Qt is mid-construction.
    std::_Exit(1);
}

QString describe(const QString &platform, const QString &display, const QString &waylandDisplay, bool german)
{
    const auto quoted = [german](const QString &name) {
        return german ? QStringLiteral("„%1“").arg(name) : QStringLiteral("\"%1\"").arg(name);
    };
    if (platform == QLatin1String("xcb")) {
        if (display.isEmpty())
            return german ? QStringLiteral("keine X11-Anzeige angegeben (DISPLAY ist nicht gesetzt)")
                          : QStringLiteral("no X11 display given (DISPLAY is not set)");
        return german ? QStringLiteral("X11-Anzeige %1 nicht erreichbar").arg(quoted(display))
                      : QStringLiteral("cannot connect to the X11 display %1").arg(quoted(display));
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        // Qt's own default where WAYLAND_DISPLAY is not set.
        const QString name = waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay;
        return german ? QStringLiteral("Wayland-Anzeige %1 nicht erreichbar").arg(quoted(name))
                      : QStringLiteral("cannot connect to the Wayland display %1").arg(quoted(name));
    }
    return german ? QStringLiteral("Anzeige %1 nicht erreichbar").arg(quoted(platform))
                  : QStringLiteral("cannot connect to the display of %1").arg(quoted(platform));
}

// The line said when no display answers, for the platforms Qt tried (in
// order, e.g. "xcb", "wayland"): `display` and `waylandDisplay` are the values
// of DISPLAY and WAYLAND_DISPLAY.
QString noDisplayMessage(const QStringList &platforms, const QString &display, const QString &waylandDisplay,
                         bool german)
{
    QStringList reasons;
    for (const QString &platform : platforms) {
        const QString reason = describe(platform, display, waylandDisplay, german);
        if (!reasons.contains(reason))
            reasons.append(reason);
    }
    return (german ? QStringLiteral("Steuerlupe braucht eine grafische Oberfläche: %1.")
                   : QStringLiteral("Steuerlupe needs a graphical desktop: %1."))
        .arg(reasons.join(QStringLiteral("; ")));
}

} // namespace

DisplayConnection::DisplayConnection()
{
    if (watch)
        return;
    watch = std::make_unique<Watch>();
    watch->previous = qInstallMessageHandler(holdOrEnd);
}

DisplayConnection::~DisplayConnection()
{
    established();
}

void DisplayConnection::established()
{
    if (watch)
        passOnHeld();
}
