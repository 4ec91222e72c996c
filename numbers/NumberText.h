// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The number text: extended numbers written as decimal text and read back,
// the rules the numeric field shows its value by. Defined, with the list of
// the number types they are built for, in NumberText.cpp.

#include "numbers/Arith.h"

#include <QString>

#include <type_traits>

// The conversions below take and give Extended unless another number type is
// named (the differential fuzz target runs them with both backends); the type
// is never deduced from a value, so doubles and integers convert at the call
// (TextToFloat takes it from its out-parameter).

// Number to text: `decimals` places (at most 216), half away from zero after a
// first rounding to 17 decimals (or 18 significant digits from 10 on), "." as
// the separator, exponent form from 10^36 on, "+Inf", "-Inf" and "Nan" for
// values that are not finite; padded with blanks on the left to `width`.
template<typename X = Extended>
QString FloatToStrDec(std::type_identity_t<X> value, int width, int decimals);

// Text to number, "." as the decimal point. Returns false when the text is not
// a number; throws EOverflow when the number lies beyond the extended range.
template<typename X = Extended>
bool TextToFloat(const QString &text, X &value);

// The steps beneath the two conversions, declared for the tests and the fuzz
// targets, which check them on their own:
// value × 10^k, each step rounded to extended; an infinity from k >= 5120 and
// zero from k <= -5120, an overflow fault when a finite step leaves the range.
template<typename X = Extended>
X Scale10(std::type_identity_t<X> value, long long k);

// The extended values nearest to 10^i (i < 32), 10^(32i) (i < 16) and 10^(512i) (i < 10).
template<typename X = Extended>
X PowerOfTen1(int i);
template<typename X = Extended>
X PowerOfTen2(int i);
template<typename X = Extended>
X PowerOfTen3(int i);
