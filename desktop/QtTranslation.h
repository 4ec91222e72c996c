// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QTranslator>

#include <mutex>

// Qt's own texts (context menus of edit fields, standard buttons) in one
// language, read from Qt's translation file the first time Qt asks for one
// of them rather than at start: the file is 200 KB, and the windows' own
// texts never ask it. Install it like any translator.
class QtTranslation : public QTranslator
{
    Q_OBJECT

public:
    // Qt's translation for `locale`, looked for where Qt keeps its
    // translations (on Windows first in the folder "translations" beside
    // the program) once it is first needed.
    explicit QtTranslation(const QLocale &locale, QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    // Until the file is read, there may be something in it.
    bool isEmpty() const override;
    bool isRead() const;

private:
    // Reads the file, if it has not been read yet; whether there is one.
    bool read() const;

    const QLocale m_locale;
    // Qt asks from any thread that translates; the file is read once. The
    // lock may be taken again while the file is read (a text of Qt's own on
    // the way), which then finds nothing yet.
    mutable std::recursive_mutex m_mutex;
    mutable QTranslator m_file;
    mutable bool m_read = false;
};
