// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/SoftExtended.h"

#include <mpfr.h>

#include <algorithm>
#include <climits>

using namespace ExtendedBits;

namespace {

constexpr mpfr_prec_t kPrecision = 64;
// MPFR writes a number as 0.1xxx × 2^e: the largest extended lies just below
// 2^16384, the smallest denormal is 2^-16445 = 0.1 × 2^-16444.
constexpr mpfr_exp_t kEmax = 16384;
constexpr mpfr_exp_t kEmin = -16444;
// MPFR's exponent of a normal extended number is its biased exponent minus this.
constexpr long kExponentOffset = kBias - 1;

constexpr int kLimbs = (kPrecision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;
static_assert(kLimbs * GMP_NUMB_BITS == kPrecision, "64 significand bits fill whole limbs");

Kind kindOf(SoftExtended x)
{
    return ExtendedBits::kindOf(x.signExponent(), x.significand());
}

SoftExtended defaultNaN()
{
    return SoftExtended::fromBits(kDefaultNaNSignExponent, kDefaultNaNSignificand);
}

// MPFR's exponent range is per thread and shared with any other user of the
// library in the process: each operation sets the x87 range and restores the
// caller's afterwards.
class X87Range
{
public:
    X87Range()
    {
        mpfr_set_emin(kEmin);
        mpfr_set_emax(kEmax);
    }
    ~X87Range()
    {
        mpfr_set_emin(m_emin);
        mpfr_set_emax(m_emax);
    }
    X87Range(const X87Range &) = delete;
    X87Range &operator=(const X87Range &) = delete;

private:
    const mpfr_exp_t m_emin = mpfr_get_emin();
    const mpfr_exp_t m_emax = mpfr_get_emax();
};

// A finite value as significand × 2^exponent with the significand's top bit set.
struct Normalised
{
    std::uint64_t significand;
    int exponent;
};

Normalised normalised(SoftExtended x)
{
    const int biased = std::max(x.signExponent() & kExponentMask, 1);
    const int shift = std::countl_zero(x.significand());
    return {x.significand() << shift, biased - kBias - 63 - shift};
}

// A 64-bit MPFR number whose significand lives right here (MPFR's custom
// interface), so that an operation allocates nothing.
class Number
{
public:
    Number()
    {
        mpfr_custom_init(m_limbs, kPrecision);
        mpfr_custom_init_set(value, MPFR_ZERO_KIND, 0, kPrecision, m_limbs);
    }

    // A zero, finite or infinite extended value, exactly.
    explicit Number(SoftExtended x)
    {
        mpfr_custom_init(m_limbs, kPrecision);
        const int sign = (x.signExponent() & kSignBit) != 0 ? -1 : 1;
        switch (kindOf(x)) {
        case Kind::Zero:
            mpfr_custom_init_set(value, sign * MPFR_ZERO_KIND, 0, kPrecision, m_limbs);
            break;
        case Kind::Infinity:
            mpfr_custom_init_set(value, sign * MPFR_INF_KIND, 0, kPrecision, m_limbs);
            break;
        default: {
            // In MPFR's form 0.1xxx × 2^e the value is n.significand × 2^n.exponent with e = n.exponent + 64.
            const Normalised n = normalised(x);
            for (int i = 0; i < kLimbs; ++i)
                m_limbs[i] = static_cast<mp_limb_t>(n.significand >> (i * GMP_NUMB_BITS));
            mpfr_custom_init_set(value, sign * MPFR_REGULAR_KIND, n.exponent + 64, kPrecision, m_limbs);
            break;
        }
        }
    }

    Number(const Number &) = delete;
    Number &operator=(const Number &) = delete;

    // The value as an extended pattern. It must already be rounded to the
    // extended format (mpfr_subnormalize in the x87 range).
    SoftExtended toExtended() const
    {
        const std::uint16_t sign = mpfr_signbit(value) ? kSignBit : 0;
        if (mpfr_nan_p(value))
            return defaultNaN();
        if (mpfr_inf_p(value))
            return SoftExtended::fromBits(sign | kMaxExponent, kIntegerBit);
        if (mpfr_zero_p(value))
            return SoftExtended::fromBits(sign, 0);
        std::uint64_t significand = 0;
        for (int i = 0; i < kLimbs; ++i)
            significand |= static_cast<std::uint64_t>(m_limbs[i]) << (i * GMP_NUMB_BITS);
        long exponent = mpfr_get_exp(value) + kExponentOffset;
        if (exponent <= 0) {
            // A denormal: the bits below its last place are zero after subnormalising.
            significand >>= 1 - exponent;
            exponent = 0;
        }
        return SoftExtended::fromBits(static_cast<std::uint16_t>(sign | exponent), significand);
    }

    mpfr_t value;

private:
    mp_limb_t m_limbs[kLimbs];
};

SoftExtended quieted(SoftExtended x)
{
    return SoftExtended::fromBits(x.signExponent(), x.significand() | kQuietBit);
}

// The NaN an operation with a NaN operand gives, as the unit chooses it.
SoftExtended propagatedNaN(SoftExtended a, Kind ka, SoftExtended b, Kind kb)
{
    if (!isNaNKind(kb))
        return quieted(a);
    if (!isNaNKind(ka))
        return quieted(b);
    if (ka != kb)
        return quieted(ka == Kind::QuietNaN ? a : b);
    if (a.significand() != b.significand())
        return quieted(a.significand() > b.significand() ? a : b);
    return quieted(signbit(a) ? b : a);
}

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

SoftExtended compute(Operation operation, SoftExtended a, SoftExtended b)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    if (ka == Kind::Refused || kb == Kind::Refused)
        return defaultNaN();
    if (isNaNKind(ka) || isNaNKind(kb))
        return propagatedNaN(a, ka, b, kb);
    const X87Range range;
    const Number x(a);
    const Number y(b);
    Number result;
    const int ternary = operation(result.value, x.value, y.value, MPFR_RNDN);
    // A NaN here is an invalid operation (inf - inf, 0 × inf, 0 / 0, inf / inf).
    if (mpfr_nan_p(result.value))
        return defaultNaN();
    // One rounding to the denormal's fewer bits, from the exact result.
    mpfr_subnormalize(result.value, ternary, MPFR_RNDN);
    return result.toExtended();
}

// significand × 2^-shift rounded to an integer, ties to even.
std::uint64_t shiftRounded(std::uint64_t significand, int shift)
{
    if (shift <= 0)
        return significand;
    if (shift > 64)
        return 0;
    const std::uint64_t kept = shift == 64 ? 0 : significand >> shift;
    const std::uint64_t rest = shift == 64 ? significand : significand & ((1ULL << shift) - 1);
    const std::uint64_t half = 1ULL << (shift - 1);
    return rest > half || (rest == half && (kept & 1) != 0) ? kept + 1 : kept;
}

} // namespace

SoftExtended operator+(SoftExtended a, SoftExtended b)
{
    return compute(mpfr_add, a, b);
}

SoftExtended operator-(SoftExtended a, SoftExtended b)
{
    return compute(mpfr_sub, a, b);
}

SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    return compute(mpfr_mul, a, b);
}

SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    return compute(mpfr_div, a, b);
}

SoftExtended SoftExtended::fromLiteral(const char *literal)
{
    const X87Range range;
    Number result;
    const int ternary = mpfr_strtofr(result.value, literal, nullptr, 0, MPFR_RNDN);
    if (mpfr_nan_p(result.value)) {
        const std::uint16_t sign = mpfr_signbit(result.value) ? kSignBit : 0;
        return fromBits(sign | kMaxExponent, kDefaultNaNSignificand);
    }
    mpfr_subnormalize(result.value, ternary, MPFR_RNDN);
    return result.toExtended();
}

SoftExtended::operator double() const
{
    const std::uint64_t sign = signbit(*this) ? 1ULL << 63 : 0;
    constexpr std::uint64_t kInfinity = 0x7ffULL << 52;
    constexpr std::uint64_t kFractionMask = (1ULL << 52) - 1;
    std::uint64_t bits = 0;
    switch (kind()) {
    case Kind::Refused:
        bits = 0xfff8000000000000ULL; // the default NaN as a double
        break;
    case Kind::QuietNaN:
    case Kind::SignallingNaN:
        // The top 52 bits of the fraction, quieted.
        bits = sign | kInfinity | ((m_significand >> 11) & kFractionMask) | (1ULL << 51);
        break;
    case Kind::Infinity:
        bits = sign | kInfinity;
        break;
    case Kind::Zero:
        bits = sign;
        break;
    case Kind::Finite: {
        const Normalised n = normalised(*this);
        // The value is n.significand × 2^n.exponent with 64 significant bits;
        // a double keeps 53 of them, or fewer below 2^-1022.
        const int top = n.exponent + 63;
        if (top > 1023) {
            bits = sign | kInfinity;
        } else if (top >= -1022) {
            std::uint64_t kept = shiftRounded(n.significand, 11);
            int exponent = top;
            if (kept == 1ULL << 53) {
                kept >>= 1;
                ++exponent;
            }
            bits = exponent > 1023 ? sign | kInfinity
                                   : sign | static_cast<std::uint64_t>(exponent + 1023) << 52 | (kept & kFractionMask);
        } else {
            // A denormal double is a multiple of 2^-1074; rounding up to 2^52
            // of them gives the smallest normal, whose bits follow on.
            bits = sign | shiftRounded(n.significand, -1074 - n.exponent);
        }
        break;
    }
    }
    return std::bit_cast<double>(bits);
}

int ilogb(SoftExtended x)
{
    switch (kindOf(x)) {
    case Kind::Finite:
        return normalised(x).exponent + 63;
    case Kind::Infinity:
        return INT_MAX;
    default:
        return INT_MIN;
    }
}

long long llrint(SoftExtended x)
{
    constexpr long long kIndefinite = LLONG_MIN;
    switch (kindOf(x)) {
    case Kind::Zero:
        return 0;
    case Kind::Finite:
        break;
    default:
        return kIndefinite;
    }
    const Normalised n = normalised(x);
    // Beyond 2^63 nothing fits; -2^63 itself has the bits of the indefinite.
    if (n.exponent >= 0)
        return kIndefinite;
    const std::uint64_t magnitude = shiftRounded(n.significand, -n.exponent);
    if (magnitude > static_cast<std::uint64_t>(LLONG_MAX))
        return kIndefinite;
    const auto value = static_cast<long long>(magnitude);
    return signbit(x) ? -value : value;
}

SoftExtended::Order SoftExtended::compare(SoftExtended a, SoftExtended b)
{
    const Kind ka = a.kind();
    const Kind kb = b.kind();
    if (isNaNKind(ka) || isNaNKind(kb))
        return Order::Unordered;
    if (ka == Kind::Zero && kb == Kind::Zero)
        return Order::Equal;
    const bool negative = signbit(a);
    if (negative != signbit(b))
        return negative ? Order::Less : Order::Greater;
    // Magnitudes: by exponent (a pseudo-denormal's counts as 1), then by significand.
    auto exponentOf = [](SoftExtended x) {
        const int e = x.m_signExponent & kExponentMask;
        return e == 0 && (x.m_significand & kIntegerBit) != 0 ? 1 : e;
    };
    const int ea = exponentOf(a);
    const int eb = exponentOf(b);
    Order magnitude = Order::Equal;
    if (ea != eb)
        magnitude = ea < eb ? Order::Less : Order::Greater;
    else if (a.m_significand != b.m_significand)
        magnitude = a.m_significand < b.m_significand ? Order::Less : Order::Greater;
    if (!negative || magnitude == Order::Equal)
        return magnitude;
    return magnitude == Order::Less ? Order::Greater : Order::Less;
}
