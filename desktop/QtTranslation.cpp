// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>

#include <utility>

// Translation requests pass through read(), which loads the nested translator m_file on the first
// call. isRead() and isEmpty() only look at the shared state under the same lock and never start a
// load, and the constructor just stores the locale.
QtTranslation::QtTranslation(const QLocale &locale, QObject *parent) : QTranslator(parent), m_locale(locale) { }

bool QtTranslation::read() const
{
    const std::lock_guard lock(m_mutex);
    if (!m_read) {
        // Set before loading, so a failed load is not tried again, and a nested call on the same
        // thread skips this block instead of loading recursively.
        m_read = true;
        QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
#if defined(Q_OS_WIN)
        // On Windows, Qt's texts come with the program, in a folder beside it.
        folders.prepend(QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
#endif
        for (const QString &folder : std::as_const(folders)) {
            if (m_file.load(m_locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
                break;
        }
    }
    return !m_file.isEmpty();
}

QString QtTranslation::translate(const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    if (!read())
        return {};
    return m_file.translate(context, sourceText, disambiguation, n);
}

bool QtTranslation::isRead() const
{
    const std::lock_guard lock(m_mutex);
    return m_read;
}

bool QtTranslation::isEmpty() const
{
    const std::lock_guard lock(m_mutex);
    return m_read && m_file.isEmpty();
}
