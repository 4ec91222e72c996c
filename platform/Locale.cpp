// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Locale.h"

#include <QLocale>
#include <QString>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

namespace {

#if defined(Q_OS_WIN)
// The decimal symbol of the user's regional settings, read anew each time
// from where the settings dialog keeps it: QLocale::system() answers with
// what Qt read at its start, and so does GetLocaleInfoEx under wine. The
// locale's own symbol where the user never chose one.
QChar fromSystemLocale()
{
    wchar_t symbol[16] = {};
    DWORD size = sizeof symbol;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", RRF_RT_REG_SZ, nullptr, symbol,
                     &size)
            != ERROR_SUCCESS
        || symbol[0] == 0) {
        if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 16) < 2)
            return u'.';
    }
    return QChar(symbol[0]);
}
#else
QChar fromSystemLocale()
{
    const QString symbol = QLocale::system().decimalPoint();
    return symbol.isEmpty() ? QChar(u'.') : symbol.front();
}
#endif

QChar &separator()
{
    static QChar sep = fromSystemLocale();
    return sep;
}

} // namespace

QChar DecimalSeparator()
{
    return separator();
}

void ReadDecimalSeparator()
{
    separator() = fromSystemLocale();
}

void SetDecimalSeparator(QChar sep)
{
    separator() = sep;
}
