// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Included through numbers/Extended.h, which defines STEUERLUPE_X87.
#if !STEUERLUPE_X87
#error "HardExtended needs the x87 unit and long double in its 80-bit format"
#endif

#include "numbers/ExtendedBits.h"

#include <climits>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if !defined(_WIN32)
#include <locale.h>
#include <stdlib.h>
#endif

// An extended number computed by the x87 unit: a thin wrapper around long
// double, everything inline, so that it costs nothing over the bare type.
class HardExtended
{
public:
    constexpr HardExtended() = default;
    constexpr HardExtended(double value) : m_value(value) { }
    template<std::integral I>
        requires(!std::same_as<I, bool>)
    constexpr HardExtended(I value) : m_value(static_cast<long double>(value))
    {
    }
    explicit constexpr HardExtended(long double value) : m_value(value) { }

    constexpr long double native() const { return m_value; }

    static HardExtended fromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        HardExtended x;
        std::memcpy(&x.m_value, &significand, sizeof significand);
        std::memcpy(reinterpret_cast<unsigned char *>(&x.m_value) + 8, &signExponent, sizeof signExponent);
        return x;
    }
    std::uint16_t signExponent() const
    {
        std::uint16_t bits = 0;
        std::memcpy(&bits, reinterpret_cast<const unsigned char *>(&m_value) + 8, sizeof bits);
        return bits;
    }
    std::uint64_t significand() const
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &m_value, sizeof bits);
        return bits;
    }

    // The value nearest to a C floating literal (decimal or hexadecimal),
    // with "." as the decimal point whatever the locale says.
    static HardExtended fromLiteral(const char *literal)
    {
#if defined(_WIN32)
        // MinGW has no strtold_l. Its strtold (MinGW's own, for the 80-bit
        // type) reads the C library's locale, which stays "C" on Windows:
        // neither Qt nor this program sets it there.
        return HardExtended(std::strtold(literal, nullptr));
#else
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return HardExtended(strtold_l(literal, nullptr, c));
#endif
    }
    static constexpr HardExtended infinity() { return HardExtended(__builtin_huge_vall()); }

    // Rounded to nearest, as the unit stores a double.
    explicit operator double() const { return static_cast<double>(m_value); }

    friend HardExtended operator-(HardExtended a) { return HardExtended(-a.m_value); }
    friend HardExtended operator+(HardExtended a, HardExtended b) { return HardExtended(a.m_value + b.m_value); }
    friend HardExtended operator-(HardExtended a, HardExtended b) { return HardExtended(a.m_value - b.m_value); }
    friend HardExtended operator*(HardExtended a, HardExtended b) { return HardExtended(a.m_value * b.m_value); }
    friend HardExtended operator/(HardExtended a, HardExtended b) { return HardExtended(a.m_value / b.m_value); }

    friend bool operator==(HardExtended a, HardExtended b) { return a.m_value == b.m_value; }
    friend bool operator!=(HardExtended a, HardExtended b) { return a.m_value != b.m_value; }
    friend bool operator<(HardExtended a, HardExtended b) { return a.m_value < b.m_value; }
    friend bool operator<=(HardExtended a, HardExtended b) { return a.m_value <= b.m_value; }
    friend bool operator>(HardExtended a, HardExtended b) { return a.m_value > b.m_value; }
    friend bool operator>=(HardExtended a, HardExtended b) { return a.m_value >= b.m_value; }

    // The unit compares refused patterns as unordered, so they count as NaNs.
    friend bool isnan(HardExtended x) { return std::isnan(x.m_value); }
    friend bool isinf(HardExtended x) { return std::isinf(x.m_value); }
    friend bool isfinite(HardExtended x) { return std::isfinite(x.m_value); }
    friend bool signbit(HardExtended x) { return std::signbit(x.m_value); }
    friend bool issignaling(HardExtended x)
    {
        return ExtendedBits::raisesInvalid(ExtendedBits::kindOf(x.signExponent(), x.significand()));
    }
    friend HardExtended fabs(HardExtended x) { return HardExtended(std::fabs(x.m_value)); }
    friend int ilogb(HardExtended x)
    {
#if defined(_WIN32)
        // MinGW's ilogbl answers INT_MAX for a NaN; glibc's, like the software
        // type, answers FP_ILOGBNAN there, which is INT_MIN on x86.
        if (std::isnan(x.m_value))
            return INT_MIN;
#endif
        return std::ilogb(x.m_value);
    }
    friend long long llrint(HardExtended x) { return std::llrint(x.m_value); }

private:
    long double m_value = 0;
};
