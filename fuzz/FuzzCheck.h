#pragma once

#include "platform/Arith.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Shared helpers of the fuzz targets: a failed property prints what it saw and
// aborts, which libFuzzer reports as a crash with the input that caused it.
namespace FuzzCheck {

inline QByteArray describe(Extended x)
{
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &x, 10);
    char text[96];
    std::snprintf(text, sizeof text, "%.21Lg [%02x%02x %02x%02x%02x%02x%02x%02x%02x%02x]", x, bytes[9], bytes[8],
                  bytes[7], bytes[6], bytes[5], bytes[4], bytes[3], bytes[2], bytes[1], bytes[0]);
    return QByteArray(text);
}

inline QByteArray describe(const QString &s)
{
    // Long inputs are cut so that a report stays readable.
    const QString shown = s.size() > 300 ? s.left(300) + QStringLiteral("…(%1 chars)").arg(s.size()) : s;
    return '"' + shown.toUtf8() + '"';
}

[[noreturn]] inline void fail(const char *what, const QByteArray &details)
{
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n%s\n", what, details.constData());
    std::abort();
}

inline void require(bool condition, const char *what, const QByteArray &details = {})
{
    if (!condition)
        fail(what, details);
}

// Equal as numbers and in the sign of zero.
inline bool sameValue(Extended a, Extended b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace FuzzCheck
