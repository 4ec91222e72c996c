// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DisplayConnection.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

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

// Qt names each platform it found but could not start, before it gives up:
// Could not load the Qt platform plugin "xcb" in "" even though it was found.
QStringList platformsThatFoundNoDisplay()
{
    static const QRegularExpression failed(QStringLiteral("platform plugin \"([^\"]+)\".*even though it was found"));
    QStringList platforms;
    for (const HeldMessage &message : watch->held) {
        const QRegularExpressionMatch match = failed.match(message.text);
        if (match.hasMatch())
            platforms.append(match.captured(1));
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
    const QStringList platforms = platformsThatFoundNoDisplay();
    // A fatal end for another reason (a platform that is not installed at
    // all, say) keeps Qt's own words and end, with what Qt said before it
    // (which plugin it could not find).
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
