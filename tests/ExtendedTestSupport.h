#pragma once

#include "platform/Extended.h"

#include <QTest>

#include <cstdio>

// 1.56e41_x: the Extended nearest to a floating literal, as the L suffix gives
// it where long double is the x87 type, in either backend.
inline Extended operator""_x(const char *literal)
{
    return Extended::fromLiteral(literal);
}

// QCOMPARE shows a failed Extended by its bit pattern and an approximate value.
inline char *toString(const Extended &x)
{
    char text[80];
    std::snprintf(text, sizeof text, "%04x:%016llx (about %.17g)", x.signExponent(),
                  static_cast<unsigned long long>(x.significand()), static_cast<double>(x));
    return qstrdup(text);
}
