// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A second, deliberately plain implementation of the number rules of the
// numeric field, written apart from numbers/NumberText.cpp so that the fuzz
// targets can compare the two on every input: digits one at a time, every
// arithmetic step rounded to extended, no shortcuts.

#include "numbers/Arith.h"

#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Reference {

// The extended values nearest to 10^i, 10^(32i) and 10^(512i).
inline Extended nearestPowerOfTen(int exponent)
{
    return Extended::fromLiteral(("1e" + std::to_string(exponent)).c_str());
}

// An exponent below 5120 splits into one entry from each table: i, 32i and 512i. Entry 0 of p2 and
// p3 stays zero because those loops start at 1, so scale10 must never use it as a factor.
struct Powers
{
    std::array<Extended, 32> p1{};
    std::array<Extended, 16> p2{};
    std::array<Extended, 10> p3{};
    Powers()
    {
        for (int i = 0; i < 32; ++i)
            p1[i] = nearestPowerOfTen(i);
        for (int i = 1; i < 16; ++i)
            p2[i] = nearestPowerOfTen(32 * i);
        for (int i = 1; i < 10; ++i)
            p3[i] = nearestPowerOfTen(512 * i);
    }
};

inline const Powers &powers()
{
    // Built on the first call, then shared by every later one.
    static const Powers p;
    return p;
}

// value × 10^k for a non-negative value. Sets `overflow` when a finite product
// leaves the extended range.
inline Extended scale10(Extended value, long long k, bool &overflow)
{
    // The tables end at 10^(512·9 + 32·15 + 31) = 10^5119. Beyond that the result is infinity even
    // for a zero value, and overflow stays untouched.
    if (k >= 5120)
        return Extended::infinity();
    if (k <= -5120)
        return 0;
    const long long j = std::llabs(k);
    // For k = -1000, j is 1000 and the factors are 10^8, 10^480 and 10^512. Each step rounds, so
    // their order, smallest first, can affect the last bits.
    std::vector<Extended> factors{powers().p1[j % 32]};
    if ((j / 32) % 16 != 0)
        factors.push_back(powers().p2[(j / 32) % 16]);
    if (j / 512 != 0)
        factors.push_back(powers().p3[j / 512]);
    for (const Extended f : factors) {
        if (k > 0) {
            const Extended r = value * f;
            // An infinity passed in is not an overflow; only the step that turns a finite value
            // infinite counts.
            if (isinf(r) && isfinite(value))
                overflow = true;
            value = r;
        } else {
            // Dividing by 10^j avoids a rounded negative power; 10^j itself is exact up to 10^27.
            // k = 0 also lands here and divides by 1.
            value = value / f;
        }
    }
    return value;
}

// The value means something only when kind is Number; every other outcome leaves it at zero.
struct ReadResult
{
    enum Kind {
        NotANumber,
        Number,
        Overflow,
        // A number whose value the rules leave open: more than 127 fraction
        // digits together with an exponent, or an exponent beyond 32 bits.
        Unspecified,
    };
    Kind kind = NotANumber;
    Extended value = 0;
};

// Reads a text with "." as the decimal point.
inline ReadResult read(const QString &text)
{
    ReadResult result;
    const qsizetype size = text.size();
    qsizetype i = 0;
    // Past the end this yields 0, which matches no accepted character, so the scans below need no
    // bounds checks.
    auto at = [&](qsizetype pos) { return pos < size ? text.at(pos).unicode() : char16_t(0); };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };

    if (size == 0)
        return result;
    while (at(i) == u' ')
        ++i;
    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') {
        negative = at(i) == u'-';
        ++i;
    }
    if (i == size)
        return result;

    // No digit is required: "." and "e5" pass the syntax and read as zero.
    std::vector<int> digits;
    qsizetype fractionDigits = 0;
    while (isDigit(at(i)))
        digits.push_back(at(i++) - u'0');
    if (at(i) == u'.') {
        ++i;
        while (isDigit(at(i))) {
            digits.push_back(at(i++) - u'0');
            ++fractionDigits;
        }
    }
    bool hasExponent = false;
    bool exponentBeyond32Bits = false;
    long long exponent = 0;
    if (at(i) == u'e' || at(i) == u'E') {
        hasExponent = true;
        ++i;
        bool exponentNegative = false;
        if (at(i) == u'+' || at(i) == u'-') {
            exponentNegative = at(i) == u'-';
            ++i;
        }
        if (!isDigit(at(i)))
            return result;
        while (isDigit(at(i))) {
            exponent = exponent * 10 + (at(i++) - u'0');
            // Clamping at every step keeps exponent within long long however many digits follow.
            // The sign is applied later, so -2147483648 counts as beyond 32 bits too.
            if (exponent > INT32_MAX) {
                exponentBeyond32Bits = true;
                exponent = INT32_MAX;
            }
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    // Anything left over, such as a trailing space or a second point, makes the whole text not a
    // number. This comes before the Unspecified test, so malformed text is never reported as
    // unspecified.
    if (i != size)
        return result;

    if (exponentBeyond32Bits || (hasExponent && fractionDigits > 127)) {
        result.kind = ReadResult::Unspecified;
        return result;
    }

    // Fraction digits are gathered as if the point were absent and scaled away once at the end:
    // "12.5e1" gives 125, then 10^(1 - 1). A digit string too long for the range overflows here
    // even if a negative exponent would bring it back.
    Extended v = 0;
    for (const int digit : digits) {
        v = v * 10;
        v = v + digit;
        if (isinf(v)) {
            result.kind = ReadResult::Overflow;
            return result;
        }
    }
    // Zero stays zero under any exponent (not infinity from 10^5120 on).
    if (v != 0) {
        bool overflow = false;
        v = scale10(v, exponent - fractionDigits, overflow);
        if (overflow) {
            result.kind = ReadResult::Overflow;
            return result;
        }
    }
    result.kind = ReadResult::Number;
    // Negating last gives "-0" a negative zero.
    result.value = negative ? -v : v;
    return result;
}

// Number to text with "." as the separator.
inline QString write(Extended value, int width, int decimals)
{
    const int d = decimals < 216 ? decimals : 216;
    std::string text;
    if (isnan(value)) {
        text = "Nan";
    } else if (isinf(value)) {
        text = value < 0 ? "-Inf" : "+Inf";
    } else {
        // signbit also catches negative zero, which therefore prints with a minus.
        const bool s = signbit(value);
        Extended a = fabs(value);
        long long e = 0;
        if (a >= 10) {
            for (;;) {
                const int b = ilogb(a);
                // 19728/65536 is slightly below log10(2), so k never exceeds the true decimal
                // exponent. The loop can stop with a between 10 and 16: 1000 becomes 10 with e =
                // 2. Values below 10 are not scaled and keep e = 0.
                const long long k = static_cast<long long>(std::floor(b * 19728.0 / 65536.0));
                if (k == 0)
                    break;
                e += k;
                bool unused = false;
                a = scale10(a, -k, unused);
            }
        }

        // digit[0] is the lead digit, digit[1..] the digits after it.
        auto makeDigits = [&](long long n) {
            std::vector<int> digit(static_cast<size_t>(std::max<long long>(n, 18) + 2), 0);
            // As a is below 16, the product fits 64 bits. It has up to 18 digits for a below 10; a
            // nineteenth, always 1, goes to digit[0].
            const Extended scaled = a * Extended(100000000000000000ULL);
            std::uint64_t N = static_cast<std::uint64_t>(llrint(scaled));
            if (N >= 1000000000000000000ULL) {
                digit[0] = 1;
                N -= 1000000000000000000ULL;
            }
            for (int pos = 18; pos >= 1; --pos) {
                digit.at(pos) = static_cast<int>(N % 10);
                N /= 10;
            }
            // Rounds half up to n digits, and the carry may run into digit[0]: 9.996 with two
            // decimals becomes 10.00.
            if (n < 18 && digit.at(n + 1) >= 5) {
                long long pos = n;
                ++digit.at(pos);
                while (pos > 0 && digit.at(pos) == 10) {
                    digit.at(pos) = 0;
                    ++digit.at(--pos);
                }
            }
            for (size_t pos = static_cast<size_t>(n) + 1; pos < digit.size(); ++pos)
                digit[pos] = 0;
            return digit;
        };

        if (e > 35) {
            // The other characters take eight places: sign, point, E, exponent sign and four
            // exponent digits. Width 20 thus leaves 12 digits.
            const int m = std::max(2, std::min(18, width - 8));
            const std::vector<int> digit = makeDigits(m);
            std::vector<int> taken;
            if (digit[0] != 0) {
                // With digit[0] in use the number has one more place before the point, so the
                // exponent grows by one and the last of the m + 1 digits is dropped.
                ++e;
                taken.assign(digit.begin(), digit.begin() + m);
            } else {
                taken.assign(digit.begin() + 1, digit.begin() + 1 + m);
            }
            text += s ? '-' : ' ';
            text += char('0' + taken[0]);
            text += '.';
            for (int pos = 1; pos < m; ++pos)
                text += char('0' + taken[pos]);
            text += 'E';
            text += e < 0 ? '-' : '+';
            const std::string magnitude = std::to_string(std::llabs(e));
            // The min keeps the unsigned subtraction from wrapping; 40 becomes 0040.
            text += std::string(4 - std::min<size_t>(4, magnitude.size()), '0') + magnitude;
        } else {
            const std::vector<int> digit = makeDigits(e + 1 + d);
            if (s)
                text += '-';
            // digit[0] appears only when set, while digit[1] is always written, so 0.5 keeps its
            // leading zero.
            if (digit[0] != 0)
                text += char('0' + digit[0]);
            for (long long pos = 1; pos <= e + 1; ++pos)
                text += char('0' + digit.at(pos));
            if (d > 0) {
                text += '.';
                for (long long pos = e + 2; pos <= e + 1 + d; ++pos)
                    text += char('0' + digit.at(pos));
            }
        }
    }
    // Pads on the left and never cuts; the cast to int makes a negative width add nothing.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return QString::fromLatin1(text);
}

} // namespace Reference
