// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The number type of the calculator: the x87 80-bit extended format, with the
// same bits and the same faults on every processor. The build chooses the
// backend (STEUERLUPE_SOFT_EXTENDED, a compile definition of the numbers
// library): the x87 unit where long double is its 80-bit type, software
// arithmetic on GNU MPFR everywhere else.
//
// Both types read like arithmetic: + - * / (unchecked, as the unit computes
// with all faults masked; numbers/Arith.h has the checked operations),
// comparisons, conversions from double and integers (exact) and to double
// (rounded to nearest), isnan, isinf, isfinite, signbit, issignaling, fabs,
// ilogb and llrint. The bit pattern is the same for both: fromBits(),
// signExponent() and significand().

#include <cfloat>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define STEUERLUPE_X87 1
#else
#define STEUERLUPE_X87 0
#endif

#if !defined(STEUERLUPE_SOFT_EXTENDED)
#error "STEUERLUPE_SOFT_EXTENDED comes with the numbers library (steuerlupe_numbers): link it"
#endif

#if STEUERLUPE_X87
#include "numbers/HardExtended.h"
#endif
// Declared everywhere; defined in the library steuerlupe_numbers_soft, which builds
// that choose the software type link through steuerlupe_numbers, and builds that compare it
// with the x87 unit (benchmarks, tests, the differential fuzz target) link
// themselves. STEUERLUPE_WITH_SOFT_EXTENDED says that it is linked.
#include "numbers/SoftExtended.h"

#if STEUERLUPE_SOFT_EXTENDED
using Extended = SoftExtended;
#elif STEUERLUPE_X87
using Extended = HardExtended;
#else
#error "Without the x87 unit, Extended needs the software backend (-DSTEUERLUPE_SOFT_EXTENDED=ON)"
#endif
