// SPDX-License-Identifier: GPL-3.0-or-later
// Any 80-bit pattern with any width and decimal count into FloatToStrDec:
// the text must match the plain reference implementation, stay within 255
// characters, and a finite value's text must read back as a number close to
// the value. Patterns that the x87 unit refuses as operands (unnormals,
// pseudo-infinities, pseudo-NaNs) are not numbers and are written as "Nan".
//
// Input: bytes 0 to 9 the pattern as stored in memory (little-endian), byte 10
// the width, byte 11 the decimal count; missing bytes count as zero.
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceNumbers.h"
#include "numbers/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace FuzzCheck;

namespace {

enum class Encoding { Finite, Infinity, NaN, Refused };

Encoding classify(const unsigned char *b)
{
    const unsigned exponent = unsigned(b[9] & 0x7f) << 8 | b[8];
    const bool integerBit = b[7] & 0x80;
    std::uint64_t significand = 0;
    std::memcpy(&significand, b, 8);
    const bool fractionZero = (significand << 1) == 0;
    if (exponent == 0x7fff)
        return !integerBit ? Encoding::Refused : (fractionZero ? Encoding::Infinity : Encoding::NaN);
    if (exponent != 0 && !integerBit)
        return Encoding::Refused; // unnormal
    return Encoding::Finite;      // zero, denormal, pseudo-denormal, normal
}

QString padded(const QString &core, int width)
{
    return core.size() < width ? QString(width - core.size(), u' ') + core : core;
}

// The written text read back: a number, finite, with the value's sign and
// within the rounding that the writing allows.
void checkReadBack(Extended value, const QString &text, int width, int decimals)
{
    Extended back = 0;
    bool isNumber = false;
    bool overflow = false;
    try {
        isNumber = TextToFloat(text, back);
    } catch (const EOverflow &) {
        overflow = true;
    }
    const QByteArray details =
        describe(value) + " as " + describe(text) + " read back as " + describe(back) + (overflow ? " (overflow)" : "");
    if (overflow) {
        // Only a value at the very top, rounded up past the largest extended.
        require(text.contains(QStringLiteral("E+4932")), "a written text overflows only at the top of the range",
                details);
        return;
    }
    require(isNumber && isfinite(back), "a finite value's text reads back as a finite number", details);
    require(signbit(back) == signbit(value), "the sign survives writing and reading", details);

    // a × 2^-58 and the smallest denormal
    const Extended a = fabs(value);
    const Extended slack = a * Extended::fromBits(0x3fff - 58, 1ULL << 63) + Extended::fromBits(0, 1);
    auto tenTo = [](int k) {
        bool unused = false;
        return Reference::scale10(1, k, unused);
    };
    Extended bound = 0;
    if (text.contains(u'E')) {
        const int m = std::max(2, std::min(18, width - 8));
        bound = a * tenTo(1 - m) * Extended::fromLiteral("1.1") + slack;
    } else {
        const int d = std::min(decimals, 216);
        bound = Extended(0.5) * tenTo(-d) + tenTo(-17) * (a > 1 ? a : Extended(1)) + slack;
    }
    require(fabs(fabs(back) - a) <= bound, "the text is within the rounding of the value",
            details + ", bound " + describe(bound));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    unsigned char input[12] = {};
    std::memcpy(input, data, std::min<std::size_t>(size, sizeof input));
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = significand << 8 | input[i];
    const Extended value = Extended::fromBits(static_cast<std::uint16_t>(input[9] << 8 | input[8]), significand);
    const int width = input[10];
    const int decimals = input[11];

    const QString text = FloatToStrDec(value, width, decimals);
    const QByteArray details = describe(value) + " width " + QByteArray::number(width) + " decimals "
        + QByteArray::number(decimals) + " gave " + describe(text);
    require(text.size() <= 255 && text.size() >= width, "the text fills the width and has at most 255 characters",
            details);

    switch (classify(input)) {
    case Encoding::Refused:
        require(text == padded(QStringLiteral("Nan"), width), "a refused pattern is written as Nan", details);
        break;
    case Encoding::NaN:
    case Encoding::Infinity:
        require(text == Reference::write(value, width, decimals),
                "a value that is not finite agrees with the reference", details);
        break;
    case Encoding::Finite: {
        const QString expected = Reference::write(value, width, decimals);
        require(text == expected, "writing agrees with the reference", details + ", reference " + describe(expected));
        checkReadBack(value, text, width, decimals);
        break;
    }
    }
    return 0;
}
