#include "platform/Arith.h"

#include <cmath>

namespace {

constexpr unsigned short kControlWord = 0x037f; // all masked, 64-bit precision, nearest

// A NaN out of non-NaN operands is an invalid operation; an infinity out of
// finite operands is an overflow. The operands are checked rather than the
// status flags, which g++ may reorder around the arithmetic.
Extended checked(Extended r, Extended a, Extended b)
{
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b))
        throw EInvalidOp();
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b))
        throw EOverflow();
    return r;
}

} // namespace

void InitArithmeticUnit()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned short cw = kControlWord;
    asm volatile("fldcw %0" : : "m"(cw));
#endif
}

unsigned short ArithmeticControlWord()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned short cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
#else
    return kControlWord;
#endif
}

namespace Arith {

Extended add(Extended a, Extended b)
{
    return checked(a + b, a, b);
}

Extended sub(Extended a, Extended b)
{
    return checked(a - b, a, b);
}

Extended mul(Extended a, Extended b)
{
    return checked(a * b, a, b);
}

Extended div(Extended a, Extended b)
{
    // The unit reports x / 0 for a finite non-zero x as a division by zero;
    // 0 / 0 is an invalid operation and an infinity divided by zero stays infinite.
    if (b == 0 && std::isfinite(a) && a != 0)
        throw EZeroDivide();
    return checked(a / b, a, b);
}

double toDouble(Extended x)
{
    const double d = static_cast<double>(x);
    if (std::isinf(d) && !std::isinf(x))
        throw EOverflow();
    return d;
}

} // namespace Arith
