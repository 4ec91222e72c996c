// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The x87 80-bit extended format as bits: a sign bit and a 15-bit biased
// exponent in one 16-bit word, a 64-bit significand with an explicit integer
// bit. Shared by both number types, so that both read a pattern alike.
namespace ExtendedBits {

constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kExponentMask = 0x7fff;
constexpr std::uint16_t kMaxExponent = 0x7fff;
constexpr int kBias = 16383;
constexpr std::uint64_t kIntegerBit = 1ULL << 63;
constexpr std::uint64_t kQuietBit = 1ULL << 62;

// The NaN the unit gives for an invalid operation (the "real indefinite").
constexpr std::uint16_t kDefaultNaNSignExponent = 0xffff;
constexpr std::uint64_t kDefaultNaNSignificand = 0xc000000000000000ULL;

// How the x87 unit (from the 387 on) reads a pattern as an operand.
enum class Kind {
    Zero,
    // Denormals and normals. A pseudo-denormal (exponent 0, integer bit set)
    // is read like a denormal, as significand × 2^-16445, and so counts as a
    // normal-sized value.
    Finite,
    Infinity,
    QuietNaN,
    SignallingNaN,
    // Unnormals (integer bit clear with a non-zero exponent), pseudo-infinities
    // and pseudo-NaNs (integer bit clear with the largest exponent): the unit
    // refuses them with an invalid-operation fault, like signalling NaNs.
    Refused,
};

constexpr Kind kindOf(std::uint16_t signExponent, std::uint64_t significand)
{
    const unsigned exponent = signExponent & kExponentMask;
    const bool integerBit = (significand & kIntegerBit) != 0;
    if (exponent == kMaxExponent) {
        if (!integerBit)
            return Kind::Refused;
        if ((significand & ~kIntegerBit) == 0)
            return Kind::Infinity;
        return (significand & kQuietBit) != 0 ? Kind::QuietNaN : Kind::SignallingNaN;
    }
    if (exponent != 0 && !integerBit)
        return Kind::Refused;
    return significand == 0 ? Kind::Zero : Kind::Finite;
}

constexpr bool isNaNKind(Kind kind)
{
    return kind == Kind::QuietNaN || kind == Kind::SignallingNaN || kind == Kind::Refused;
}

// An operand that raises the invalid-operation fault just by being used.
constexpr bool raisesInvalid(Kind kind)
{
    return kind == Kind::SignallingNaN || kind == Kind::Refused;
}

} // namespace ExtendedBits
