// SPDX-License-Identifier: GPL-3.0-or-later
// The software number type against the x87 unit, bit for bit and fault for
// fault: any two 80-bit patterns through + - * / (unchecked and checked),
// conversions from and to double, to an integer, comparisons and
// classification, scaling by a power of ten, FloatToStrDec with any width and
// decimal count, and a text through TextToFloat and Extended::fromLiteral.
//
// Input: byte 0 chooses how the patterns are steered (below), bytes 1 to 10
// and 11 to 20 are the two patterns as stored (little-endian), byte 21 the
// width, byte 22 the decimal count, bytes 23 and 24 a power of ten (signed),
// the rest a Latin-1 text. Missing bytes count as zero.
//
// Steering, so that the rare places where an emulation goes wrong come up
// often: rounding ties among the denormals, results at the edge of overflow,
// values and texts just below a power of ten, and the patterns the unit
// treats specially.
#include "fuzz/FuzzCheck.h"
#include "numbers/NumberText.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#if !STEUERLUPE_X87 || !STEUERLUPE_WITH_SOFT_EXTENDED
#error "The differential fuzz target needs the x87 unit and the software type in one program"
#endif

using namespace FuzzCheck;

namespace {

struct Pattern
{
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;
};

Pattern patternAt(const std::uint8_t *bytes)
{
    Pattern p;
    for (int i = 7; i >= 0; --i)
        p.significand = p.significand << 8 | bytes[i];
    p.signExponent = static_cast<std::uint16_t>(bytes[9] << 8 | bytes[8]);
    return p;
}

constexpr std::uint64_t kTop = 1ULL << 63;

// The low `bits` bits of m set to a tie (100…0), or just below or above it.
std::uint64_t nearTie(std::uint64_t m, int bits, int variant)
{
    const std::uint64_t mask = bits >= 64 ? ~0ULL : (1ULL << bits) - 1;
    const std::uint64_t half = 1ULL << (bits - 1);
    const std::uint64_t tie = (m & ~mask) | half;
    return variant == 0 ? tie : variant == 1 ? tie - 1 : tie + 1;
}

void steer(std::uint8_t mode, Pattern &a, Pattern &b, std::string &text, int &scale)
{
    const std::uint16_t signA = a.signExponent & 0x8000;
    const std::uint16_t signB = b.signExponent & 0x8000;
    const unsigned pick = b.significand >> 56;
    switch (mode % 6) {
    case 1: {
        // A value just above the smallest normal, scaled down by 2^bits: the
        // denormal result drops `bits` bits, around a tie. Multiplying by
        // 2^-bits (times 1 + 2^-63 now and then) or dividing by 2^bits.
        const int bits = 1 + static_cast<int>(pick % 63);
        a.signExponent = signA | static_cast<std::uint16_t>(1 + (b.significand >> 40 & 1));
        a.significand = kTop | nearTie(a.significand, bits, (b.significand >> 41) % 3);
        const bool divide = (b.significand >> 42 & 1) != 0;
        b.signExponent = signB | static_cast<std::uint16_t>(divide ? 0x3fff + bits : 0x3fff - bits);
        b.significand = kTop | ((b.significand >> 43 & 3) == 0 ? 1 : 0);
        break;
    }
    case 2: {
        // Near the largest value, with factors, divisors and addends that
        // take the result to the edge of overflow.
        a.signExponent = signA | static_cast<std::uint16_t>(0x7ffe - (pick % 3));
        a.significand = ~0ULL - (a.significand & 0xff);
        switch ((b.significand >> 40) % 3) {
        case 0: // a factor near 1, 2 or 4
            b.signExponent = signB | static_cast<std::uint16_t>(0x3fff + (pick >> 2) % 3);
            b.significand = kTop | (b.significand & 0xff);
            break;
        case 1: // a divisor just below 1
            b.signExponent = signB | 0x3ffe;
            b.significand = ~0ULL - (b.significand & 0xff);
            break;
        default: // an addend around the last place
            b.signExponent = signB | static_cast<std::uint16_t>(0x7ffe - 62 - (pick >> 2) % 6);
            b.significand |= kTop;
            break;
        }
        break;
    }
    case 3: {
        // A value a few last places below a power of ten, and a text of
        // nines just below one.
        const int n = static_cast<int>(a.significand % 4933);
        const HardExtended power = HardExtended::fromLiteral(("1e" + std::to_string(n)).c_str());
        a.signExponent = signA | power.signExponent();
        const std::uint64_t below = (b.significand & 7) + 1;
        a.significand = power.significand() - below >= kTop ? power.significand() - below : power.significand();
        const int nines = 1 + static_cast<int>(pick % 40);
        std::string digits(static_cast<size_t>(nines), '9');
        if ((b.significand >> 40 & 1) != 0 && nines > 1)
            digits.insert(1, 1, '.');
        text = (signA != 0 ? "-" : "") + digits + "e" + std::to_string(n - (nines > 1 && digits[1] == '.' ? 1 : nines));
        scale = -n;
        break;
    }
    case 4: {
        // The patterns the unit reads specially.
        auto special = [](Pattern &p, unsigned kind) {
            const std::uint16_t sign = p.signExponent & 0x8000;
            switch (kind % 9) {
            case 0:
                p.signExponent = sign;
                p.significand |= kTop;
                break; // pseudo-denormal
            case 1:
                p.significand &= ~kTop;
                if ((p.signExponent & 0x7fff) == 0)
                    p.signExponent |= 1;
                break; // unnormal
            case 2:
                p.signExponent = sign | 0x7fff;
                p.significand = 0;
                break; // pseudo-infinity
            case 3:
                p.signExponent = sign | 0x7fff;
                p.significand = (p.significand & ~kTop) | 1;
                break; // pseudo-NaN
            case 4:
                p.signExponent = sign | 0x7fff;
                p.significand = (kTop | (p.significand & ~(3ULL << 62))) | 1;
                break; // signalling NaN
            case 5:
                p.signExponent = sign | 0x7fff;
                p.significand |= 3ULL << 62;
                break; // quiet NaN
            case 6:
                p.signExponent = sign | 0x7fff;
                p.significand = kTop;
                break; // infinity
            case 7:
                p.signExponent = sign;
                p.significand = 0;
                break; // zero
            default:
                p.signExponent = sign;
                p.significand &= ~kTop;
                break; // denormal
            }
        };
        special(a, pick);
        if ((pick & 0x80) != 0)
            special(b, pick >> 4);
        break;
    }
    case 5: {
        // Exponents that put a product or a quotient near the denormals.
        const int ea = static_cast<int>(pick % 200);
        const int delta = static_cast<int>((b.significand >> 40) % 140) - 70;
        a.signExponent = signA | static_cast<std::uint16_t>(ea);
        a.significand |= ea == 0 ? 0 : kTop;
        b.signExponent = signB | static_cast<std::uint16_t>(std::clamp(16383 - ea + delta, 1, 0x7ffe));
        b.significand |= kTop;
        break;
    }
    default:
        break;
    }
}

template<typename X>
X make(Pattern p)
{
    return X::fromBits(p.signExponent, p.significand);
}

// The outcome of one operation: the fault it raised (or none) and the bits.
struct Outcome
{
    char fault = '-';
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;
    bool operator==(const Outcome &) const = default;
};

template<typename X, typename Body>
Outcome outcomeOf(Body &&body)
{
    Outcome o;
    try {
        const X x = body();
        o.signExponent = x.signExponent();
        o.significand = x.significand();
    } catch (const EInvalidOp &) {
        o.fault = 'I';
    } catch (const EZeroDivide &) {
        o.fault = 'Z';
    } catch (const EOverflow &) {
        o.fault = 'O';
    }
    return o;
}

QByteArray describeOutcome(const Outcome &o)
{
    char text[64];
    std::snprintf(text, sizeof text, "fault %c, [%04x:%016llx]", o.fault, o.signExponent,
                  static_cast<unsigned long long>(o.significand));
    return QByteArray(text);
}

void same(const Outcome &unit, const Outcome &software, const char *what, const QByteArray &operands)
{
    require(unit == software, what,
            operands + ": x87 unit " + describeOutcome(unit) + ", software " + describeOutcome(software));
}

void compareArithmetic(Pattern pa, Pattern pb)
{
    const HardExtended ha = make<HardExtended>(pa), hb = make<HardExtended>(pb);
    const SoftExtended sa = make<SoftExtended>(pa), sb = make<SoftExtended>(pb);
    const QByteArray operands = describe(ha) + " and " + describe(hb);

    same(outcomeOf<HardExtended>([&] { return ha + hb; }), outcomeOf<SoftExtended>([&] { return sa + sb; }), "a + b",
         operands);
    same(outcomeOf<HardExtended>([&] { return ha - hb; }), outcomeOf<SoftExtended>([&] { return sa - sb; }), "a - b",
         operands);
    same(outcomeOf<HardExtended>([&] { return ha * hb; }), outcomeOf<SoftExtended>([&] { return sa * sb; }), "a * b",
         operands);
    same(outcomeOf<HardExtended>([&] { return ha / hb; }), outcomeOf<SoftExtended>([&] { return sa / sb; }), "a / b",
         operands);
    same(outcomeOf<HardExtended>([&] { return Arith::add<HardExtended>(ha, hb); }),
         outcomeOf<SoftExtended>([&] { return Arith::add<SoftExtended>(sa, sb); }), "Arith::add", operands);
    same(outcomeOf<HardExtended>([&] { return Arith::sub<HardExtended>(ha, hb); }),
         outcomeOf<SoftExtended>([&] { return Arith::sub<SoftExtended>(sa, sb); }), "Arith::sub", operands);
    same(outcomeOf<HardExtended>([&] { return Arith::mul<HardExtended>(ha, hb); }),
         outcomeOf<SoftExtended>([&] { return Arith::mul<SoftExtended>(sa, sb); }), "Arith::mul", operands);
    same(outcomeOf<HardExtended>([&] { return Arith::div<HardExtended>(ha, hb); }),
         outcomeOf<SoftExtended>([&] { return Arith::div<SoftExtended>(sa, sb); }), "Arith::div", operands);

    const int hOrder =
        (ha < hb) | (ha == hb) << 1 | (ha > hb) << 2 | (ha <= hb) << 3 | (ha >= hb) << 4 | (ha != hb) << 5;
    const int sOrder =
        (sa < sb) | (sa == sb) << 1 | (sa > sb) << 2 | (sa <= sb) << 3 | (sa >= sb) << 4 | (sa != sb) << 5;
    require(hOrder == sOrder, "comparisons", operands);
}

void compareSingle(Pattern p, int width, int decimals, int scale)
{
    const HardExtended h = make<HardExtended>(p);
    const SoftExtended s = make<SoftExtended>(p);
    const QByteArray operand = describe(h);

    const int hKind = isnan(h) | isinf(h) << 1 | isfinite(h) << 2 | signbit(h) << 3 | issignaling(h) << 4;
    const int sKind = isnan(s) | isinf(s) << 1 | isfinite(s) << 2 | signbit(s) << 3 | issignaling(s) << 4;
    require(hKind == sKind, "classification", operand);
    require(ilogb(h) == ilogb(s), "ilogb", operand);
    require(llrint(h) == llrint(s), "llrint", operand);
    same(outcomeOf<HardExtended>([&] { return -h; }), outcomeOf<SoftExtended>([&] { return -s; }), "negation", operand);
    same(outcomeOf<HardExtended>([&] { return fabs(h); }), outcomeOf<SoftExtended>([&] { return fabs(s); }), "fabs",
         operand);

    const auto hDouble = std::bit_cast<std::uint64_t>(static_cast<double>(h));
    const auto sDouble = std::bit_cast<std::uint64_t>(static_cast<double>(s));
    require(hDouble == sDouble, "conversion to double", operand);
    char hFault = '-', sFault = '-';
    try {
        Arith::toDouble<HardExtended>(h);
    } catch (const EMathError &e) {
        hFault = dynamic_cast<const EOverflow *>(&e) ? 'O' : 'I';
    }
    try {
        Arith::toDouble<SoftExtended>(s);
    } catch (const EMathError &e) {
        sFault = dynamic_cast<const EOverflow *>(&e) ? 'O' : 'I';
    }
    require(hFault == sFault, "Arith::toDouble faults", operand);

    // The low eight bytes as a double.
    const double d = std::bit_cast<double>(p.significand);
    same(outcomeOf<HardExtended>([&] { return HardExtended(d); }),
         outcomeOf<SoftExtended>([&] { return SoftExtended(d); }), "conversion from double",
         QByteArray::number(p.significand, 16));

    same(outcomeOf<HardExtended>([&] { return Scale10<HardExtended>(h, scale); }),
         outcomeOf<SoftExtended>([&] { return Scale10<SoftExtended>(s, scale); }), "Scale10",
         operand + " by 10^" + QByteArray::number(scale));

    const QString hText = FloatToStrDec<HardExtended>(h, width, decimals);
    const QString sText = FloatToStrDec<SoftExtended>(s, width, decimals);
    require(hText == sText, "FloatToStrDec",
            operand + " width " + QByteArray::number(width) + " decimals " + QByteArray::number(decimals)
                + ": x87 unit " + FuzzCheck::describe(hText) + ", software " + FuzzCheck::describe(sText));
}

// A literal of digits, at most one point and an exponent, as both
// strtold and MPFR read it alike.
bool isPlainLiteral(const std::string &text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] == '.' && !point)); ++i) {
        point = point || text[i] == '.';
        digits += text[i] != '.';
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        if (i == start || i - start > 9)
            return false;
    }
    return i == text.size();
}

void compareText(const std::string &latin1, int width, int decimals)
{
    const QString text = QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
    HardExtended h;
    SoftExtended s;
    bool hNumber = false, sNumber = false;
    const Outcome hRead = outcomeOf<HardExtended>([&] {
        hNumber = TextToFloat(text, h);
        return h;
    });
    const Outcome sRead = outcomeOf<SoftExtended>([&] {
        sNumber = TextToFloat(text, s);
        return s;
    });
    same(hRead, sRead, "TextToFloat", FuzzCheck::describe(text));
    require(hNumber == sNumber, "TextToFloat: a number or not", FuzzCheck::describe(text));
    if (hNumber && hRead.fault == '-') {
        require(FloatToStrDec<HardExtended>(h, width, decimals) == FloatToStrDec<SoftExtended>(s, width, decimals),
                "FloatToStrDec of the value read", FuzzCheck::describe(text));
    }
    if (latin1.size() <= 400 && isPlainLiteral(latin1)) {
        same(outcomeOf<HardExtended>([&] { return HardExtended::fromLiteral(latin1.c_str()); }),
             outcomeOf<SoftExtended>([&] { return SoftExtended::fromLiteral(latin1.c_str()); }), "fromLiteral",
             FuzzCheck::describe(text));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    InitArithmeticUnit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::uint8_t header[25] = {};
    std::memcpy(header, data, std::min(size, sizeof header));
    Pattern a = patternAt(header + 1);
    Pattern b = patternAt(header + 11);
    const int width = header[21];
    const int decimals = header[22];
    int scale = static_cast<std::int16_t>(header[24] << 8 | header[23]);
    std::string text;
    if (size > sizeof header)
        text.assign(reinterpret_cast<const char *>(data) + sizeof header, size - sizeof header);
    steer(header[0], a, b, text, scale);

    compareArithmetic(a, b);
    compareArithmetic(b, a);
    compareSingle(a, width, decimals, scale);
    compareSingle(b, width, decimals, -scale);
    compareText(text, width, decimals);
    return 0;
}
