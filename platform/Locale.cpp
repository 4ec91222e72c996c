#include "platform/Locale.h"

#include <QLocale>
#include <QString>

namespace {

QChar fromSystemLocale()
{
    const QString symbol = QLocale::system().decimalPoint();
    return symbol.isEmpty() ? QChar(u'.') : symbol.front();
}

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
