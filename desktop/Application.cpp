// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Application.h"

#include "desktop/ApplicationIcon.h"
#include "platform/ErrorBox.h"
#include "platform/Help.h"
#include "platform/Locale.h"
#if defined(Q_OS_WIN)
#include "desktop/RegionalSettingsWin.h"
#endif

#include <QEvent>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include <utility>

namespace {

// Reads Qt's translation for `locale` from where Qt keeps its translations
// (on Windows first the folder "translations" beside the program); whether
// there is one.
bool loadQtTranslation(QTranslator &translation, const QLocale &locale)
{
    QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
#if defined(Q_OS_WIN)
    // On Windows, Qt's texts come with the program, in a folder beside it.
    folders.prepend(QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
#endif
    for (const QString &folder : std::as_const(folders)) {
        if (translation.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            return true;
    }
    return false;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // Only the application name is set: Qt appends a set display name to every
    // window title, and the main window's title must stay as it is. The error
    // box falls back to the application name for its caption.
    setApplicationName(QStringLiteral("Steuerlupe"));
    setWindowIcon(ApplicationIcon());
    // Ties the windows to the installed desktop entry (Wayland app id, task bar icon).
    setDesktopFileName(QStringLiteral(STEUERLUPE_APP_ID));
    Help::setHandler([this](int topic) { HelpContext(topic); });
    // The windows' layouts are fixed, and their texts German: whatever language
    // Qt's own texts are in, nothing is mirrored. (Qt would otherwise ask its
    // translation which way that language is written.)
    setLayoutDirection(Qt::LeftToRight);
    useQtTranslation(QLocale::system());
#if defined(Q_OS_WIN)
    // Windows announces changed regional settings to windows, not to the program.
    new RegionalSettingsWatch(this);
#endif
}

Application::~Application()
{
    Help::setHandler({});
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    guarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

bool Application::event(QEvent *event)
{
    // The system announces changed regional settings to the application.
    if (event->type() == QEvent::LocaleChange)
        ReadDecimalSeparator();
    return QApplication::event(event);
}

void Application::useQtTranslation(const QLocale &locale)
{
    if (m_qtTranslation) {
        removeTranslator(m_qtTranslation);
        delete m_qtTranslation;
    }
    m_qtTranslation = new QTranslator(this);
    if (loadQtTranslation(*m_qtTranslation, locale))
        installTranslator(m_qtTranslation);
}

void Application::HelpContext(int context)
{
    Q_UNUSED(context);
}

Application *Application::instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}
