// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "numbers/Arith.h"
#include "numbers/Extended.h"

#include <QMetaType>
#include <QTest>

#include <cstdio>
#include <type_traits>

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

// The four operations, for the tables that try each.
enum class Operation { Add, Subtract, Multiply, Divide };
Q_DECLARE_METATYPE(Operation)

// a op b as the type computes it with all faults masked.
template<typename X>
X Unchecked(Operation op, std::type_identity_t<X> a, std::type_identity_t<X> b)
{
    switch (op) {
    case Operation::Add:
        return a + b;
    case Operation::Subtract:
        return a - b;
    case Operation::Multiply:
        return a * b;
    case Operation::Divide:
        return a / b;
    }
    qFatal("no such operation");
}

// a op b through Arith, which raises the faults of the x87 unit.
template<typename X>
X Checked(Operation op, std::type_identity_t<X> a, std::type_identity_t<X> b)
{
    switch (op) {
    case Operation::Add:
        return Arith::add<X>(a, b);
    case Operation::Subtract:
        return Arith::sub<X>(a, b);
    case Operation::Multiply:
        return Arith::mul<X>(a, b);
    case Operation::Divide:
        return Arith::div<X>(a, b);
    }
    qFatal("no such operation");
}
