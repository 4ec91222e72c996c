// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "numbers/Extended.h"

#include <cmath>
#include <stdexcept>
#include <type_traits>

// Arithmetic faults. what() is the German text that the error box shows (UTF-8).
class EMathError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class EOverflow : public EMathError
{
public:
    EOverflow() : EMathError("Gleitkommaüberlauf") { }
};

class EZeroDivide : public EMathError
{
public:
    EZeroDivide() : EMathError("Gleitkommadivision durch Null") { }
};

class EInvalidOp : public EMathError
{
public:
    EInvalidOp() : EMathError("Ungültige Gleitkommaoperation") { }
};

// Sets the x87 unit to 64-bit precision and round-to-nearest. All exceptions stay
// masked in hardware: faults are detected by the checked operations below, which
// is reliable under optimisation where reading the status flags is not. Every
// program calls it once at its start; it does nothing where no x87 unit computes.
void InitArithmeticUnit();

#if STEUERLUPE_X87
// The x87 control word as it is now (for tests and diagnostics).
unsigned short ArithmeticControlWord();
#endif

// Checked extended arithmetic with the faults the x87 unit raises when invalid
// operation, division by zero and overflow are unmasked. Underflow and inexact
// results stay silent.
//
// The number type X is Extended unless named; it is never deduced, so that
// doubles and integers convert at the call (Arith::div(rate, 100)). The
// differential fuzz target names the other backend.
namespace Arith {

namespace detail {

// A NaN is an invalid operation when no operand was a NaN, or when an operand
// was a signalling NaN or a pattern the unit refuses; an infinity out of
// finite operands is an overflow. The operands and the result are checked
// rather than the status flags, which g++ may reorder around the arithmetic.
template<typename X>
X checked(X r, X a, X b)
{
    if (isnan(r)) {
        if ((!isnan(a) && !isnan(b)) || issignaling(a) || issignaling(b))
            throw EInvalidOp();
    } else if (isinf(r) && isfinite(a) && isfinite(b)) {
        throw EOverflow();
    }
    return r;
}

} // namespace detail

template<typename X = Extended>
X add(std::type_identity_t<X> a, std::type_identity_t<X> b)
{
    return detail::checked(a + b, a, b);
}

template<typename X = Extended>
X sub(std::type_identity_t<X> a, std::type_identity_t<X> b)
{
    return detail::checked(a - b, a, b);
}

template<typename X = Extended>
X mul(std::type_identity_t<X> a, std::type_identity_t<X> b)
{
    return detail::checked(a * b, a, b);
}

template<typename X = Extended>
X div(std::type_identity_t<X> a, std::type_identity_t<X> b)
{
    // The unit reports x / 0 for a finite non-zero x as a division by zero;
    // 0 / 0 is an invalid operation and an infinity divided by zero stays infinite.
    if (b == 0 && isfinite(a) && a != 0)
        throw EZeroDivide();
    return detail::checked(a / b, a, b);
}

// Rounds to an IEEE double; a finite value beyond the double range is an
// overflow, a signalling NaN or a refused pattern an invalid operation.
template<typename X = Extended>
double toDouble(std::type_identity_t<X> x)
{
    if (issignaling(x))
        throw EInvalidOp();
    const double d = static_cast<double>(x);
    if (std::isinf(d) && isfinite(x))
        throw EOverflow();
    return d;
}

} // namespace Arith
