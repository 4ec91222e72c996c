// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/Arith.h"

#if STEUERLUPE_X87

namespace {

constexpr unsigned short kControlWord = 0x037f; // all masked, 64-bit precision, nearest

} // namespace

void InitArithmeticUnit()
{
    // The fldcw instruction loads only from memory, so the constant goes through a local variable.
    unsigned short cw = kControlWord;
    asm volatile("fldcw %0" : : "m"(cw));
}

unsigned short ArithmeticControlWord()
{
    unsigned short cw = 0;
    // The no-wait form stores the word without first raising a pending unmasked fault.
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

#else

void InitArithmeticUnit() { }

#endif
