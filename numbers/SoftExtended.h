// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "numbers/ExtendedBits.h"

#include <bit>
#include <concepts>
#include <cstdint>

// An extended number computed in software: the 80-bit pattern itself, with
// arithmetic on GNU MPFR at a 64-bit significand in the x87 exponent range
// with its denormals, rounding to nearest with ties to even. Every operation
// gives the bits and the faults the x87 unit gives in 64-bit precision, also
// for the patterns the unit treats specially (see ExtendedBits::Kind) and for
// NaNs: an invalid operation gives the unit's default NaN, a NaN operand
// comes back quieted, and of two NaNs the quiet one wins, then the one with
// the larger significand, then the positive one.
class SoftExtended
{
public:
    constexpr SoftExtended() = default;
    constexpr SoftExtended(double value) { setDouble(std::bit_cast<std::uint64_t>(value)); }
    template<std::integral I>
        requires(!std::same_as<I, bool>)
    constexpr SoftExtended(I value)
    {
        const bool negative = value < 0;
        // The magnitude in 64 bits, also for the most negative value.
        const std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        setInteger(negative, magnitude);
    }

    static constexpr SoftExtended fromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        SoftExtended x;
        x.m_signExponent = signExponent;
        x.m_significand = significand;
        return x;
    }
    constexpr std::uint16_t signExponent() const { return m_signExponent; }
    constexpr std::uint64_t significand() const { return m_significand; }

    // The value nearest to a C floating literal (decimal or hexadecimal),
    // with "." as the decimal point whatever the locale says.
    static SoftExtended fromLiteral(const char *literal);
    static constexpr SoftExtended infinity() { return fromBits(ExtendedBits::kMaxExponent, ExtendedBits::kIntegerBit); }

    // Rounded to nearest, as the unit stores a double.
    explicit operator double() const;

    friend constexpr SoftExtended operator-(SoftExtended a)
    {
        return fromBits(a.m_signExponent ^ ExtendedBits::kSignBit, a.m_significand);
    }
    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);

    friend bool operator==(SoftExtended a, SoftExtended b) { return compare(a, b) == Order::Equal; }
    friend bool operator!=(SoftExtended a, SoftExtended b) { return compare(a, b) != Order::Equal; }
    friend bool operator<(SoftExtended a, SoftExtended b) { return compare(a, b) == Order::Less; }
    friend bool operator<=(SoftExtended a, SoftExtended b)
    {
        const Order order = compare(a, b);
        return order == Order::Less || order == Order::Equal;
    }
    friend bool operator>(SoftExtended a, SoftExtended b) { return compare(a, b) == Order::Greater; }
    friend bool operator>=(SoftExtended a, SoftExtended b)
    {
        const Order order = compare(a, b);
        return order == Order::Greater || order == Order::Equal;
    }

    friend constexpr bool isnan(SoftExtended x) { return ExtendedBits::isNaNKind(x.kind()); }
    friend constexpr bool isinf(SoftExtended x) { return x.kind() == ExtendedBits::Kind::Infinity; }
    friend constexpr bool isfinite(SoftExtended x)
    {
        const ExtendedBits::Kind k = x.kind();
        return k == ExtendedBits::Kind::Zero || k == ExtendedBits::Kind::Finite;
    }
    friend constexpr bool signbit(SoftExtended x) { return (x.m_signExponent & ExtendedBits::kSignBit) != 0; }
    friend constexpr bool issignaling(SoftExtended x) { return ExtendedBits::raisesInvalid(x.kind()); }
    friend constexpr SoftExtended fabs(SoftExtended x)
    {
        return fromBits(x.m_signExponent & ExtendedBits::kExponentMask, x.m_significand);
    }
    // As the unit's FXTRACT gives it: INT_MIN for zeros and NaNs, INT_MAX for infinities.
    friend int ilogb(SoftExtended x);
    // Rounded to an integer as the unit's FISTP stores it: ties to even, and
    // the integer indefinite (the most negative value) for NaNs, infinities
    // and values beyond 64 bits.
    friend long long llrint(SoftExtended x);

private:
    enum class Order { Less, Equal, Greater, Unordered };
    static Order compare(SoftExtended a, SoftExtended b);

    constexpr ExtendedBits::Kind kind() const { return ExtendedBits::kindOf(m_signExponent, m_significand); }

    // An integer is exact in 64 bits.
    constexpr void setInteger(bool negative, std::uint64_t magnitude)
    {
        const std::uint16_t sign = negative ? ExtendedBits::kSignBit : 0;
        if (magnitude == 0) {
            m_signExponent = sign;
            m_significand = 0;
            return;
        }
        const int shift = std::countl_zero(magnitude);
        m_significand = magnitude << shift;
        m_signExponent = static_cast<std::uint16_t>(sign | (ExtendedBits::kBias + 63 - shift));
    }

    // A double is exact in extended, denormals included. A signalling NaN
    // comes out quieted, as the unit loads it.
    constexpr void setDouble(std::uint64_t bits)
    {
        const std::uint16_t sign = (bits >> 63) != 0 ? ExtendedBits::kSignBit : 0;
        const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
        const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
        if (exponent == 0x7ff) {
            m_signExponent = sign | ExtendedBits::kMaxExponent;
            m_significand = ExtendedBits::kIntegerBit | (fraction << 11);
            if (fraction != 0)
                m_significand |= ExtendedBits::kQuietBit;
        } else if (exponent == 0) {
            if (fraction == 0) {
                m_signExponent = sign;
                m_significand = 0;
            } else {
                const int shift = std::countl_zero(fraction);
                m_significand = fraction << shift;
                m_signExponent = static_cast<std::uint16_t>(sign | (ExtendedBits::kBias - 1074 + 63 - shift));
            }
        } else {
            m_significand = ExtendedBits::kIntegerBit | (fraction << 11);
            m_signExponent = static_cast<std::uint16_t>(sign | (exponent - 1023 + ExtendedBits::kBias));
        }
    }

    std::uint64_t m_significand = 0;
    std::uint16_t m_signExponent = 0;
};
