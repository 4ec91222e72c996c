// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "numbers/Arith.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

// Shared helpers of the fuzz targets: a failed property prints what it saw and
// aborts, which libFuzzer reports as a crash with the input that caused it.
namespace FuzzCheck {

// A number as its bit pattern and, roughly, its value.
template<typename X>
inline QByteArray describe(X x)
    requires requires { x.signExponent(); }
{
    char text[96];
    std::snprintf(text, sizeof text, "[%04x:%016llx] about %.17g", x.signExponent(),
                  static_cast<unsigned long long>(x.significand()), static_cast<double>(x));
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
    return a == b && signbit(a) == signbit(b);
}

} // namespace FuzzCheck
