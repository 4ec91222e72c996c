#pragma once

// The conversion templates declared in controls/NumEd.h, included only where
// they are instantiated: NumEd.cpp for the x87 unit's type, NumEdSoft.cpp for
// the software type (which only builds that link GNU MPFR have).

#include "controls/NumEd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace NumEdDetail {

// Power-of-ten tables, correctly rounded to extended: each entry is the
// extended value nearest to its power, the same bits in either backend.
template<typename X>
struct PowerTables
{
    std::array<X, 32> p1{};
    std::array<X, 16> p2{};
    std::array<X, 10> p3{};

    PowerTables()
    {
        auto power = [](int exponent) { return X::fromLiteral(("1e" + std::to_string(exponent)).c_str()); };
        for (int i = 0; i < 32; ++i)
            p1[i] = power(i);
        for (int i = 0; i < 16; ++i)
            p2[i] = power(32 * i);
        for (int i = 0; i < 10; ++i)
            p3[i] = power(512 * i);
    }
};

template<typename X>
const PowerTables<X> &powers()
{
    static const PowerTables<X> tables;
    return tables;
}

constexpr int kMaxDecimals = 216;
constexpr long long kScaleLimit = 5120;
constexpr std::uint64_t kTenTo17 = 100000000000000000ULL; // exact in 64 bits
constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;

inline bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace NumEdDetail

template<typename X>
X PowerOfTen1(int i)
{
    return NumEdDetail::powers<X>().p1.at(i);
}

template<typename X>
X PowerOfTen2(int i)
{
    return NumEdDetail::powers<X>().p2.at(i);
}

template<typename X>
X PowerOfTen3(int i)
{
    return NumEdDetail::powers<X>().p3.at(i);
}

template<typename X>
X Scale10(std::type_identity_t<X> value, long long k)
{
    if (k >= NumEdDetail::kScaleLimit)
        return value < 0 ? -X::infinity() : X::infinity();
    if (k <= -NumEdDetail::kScaleLimit)
        return value * 0;
    const auto &p = NumEdDetail::powers<X>();
    const long long j = k < 0 ? -k : k;
    auto step = [&](X factor) {
        value = k > 0 ? Arith::mul<X>(value, factor) : value / factor;
    };
    step(p.p1[j % 32]);
    if ((j / 32) % 16 != 0)
        step(p.p2[(j / 32) % 16]);
    if (j / 512 != 0)
        step(p.p3[j / 512]);
    return value;
}

template<typename X>
QString FloatToStrDec(std::type_identity_t<X> value, int width, int decimals)
{
    const int d = decimals < 0 ? 0 : (decimals > NumEdDetail::kMaxDecimals ? NumEdDetail::kMaxDecimals : decimals);
    width = width < 0 ? 0 : (width > 255 ? 255 : width);
    std::string text;

    if (isnan(value)) {
        text = "Nan";
    } else if (isinf(value)) {
        text = signbit(value) ? "-Inf" : "+Inf";
    } else {
        const bool negative = signbit(value);
        X a = fabs(value);

        // Decimal exponent: divide by powers of ten until a lies in [1, 16).
        int e = 0;
        if (a >= 10) {
            for (;;) {
                const int b = ilogb(a);
                const int k = static_cast<int>((static_cast<long long>(b) * 19728) >> 16);
                if (k == 0)
                    break;
                e += k;
                a = Scale10<X>(a, -k);
            }
        }

        // Digits: digit[0] is the lead digit (1 only for a in [10, 16)), digits
        // 1 to 18 come from a × 10^17, the rest are zeros; then digit n is
        // rounded half up by digit n + 1.
        std::array<char, 2 + 36 + NumEdDetail::kMaxDecimals + 2> digit{};
        auto makeDigits = [&](int n) {
            digit.fill(0);
            std::uint64_t N = static_cast<std::uint64_t>(llrint(a * X(NumEdDetail::kTenTo17)));
            if (N >= NumEdDetail::kTenTo18) {
                digit[0] = 1;
                N -= NumEdDetail::kTenTo18;
            }
            for (int i = 18; i >= 1; --i) {
                digit[i] = static_cast<char>(N % 10);
                N /= 10;
            }
            if (n < 18 && digit[n + 1] >= 5) {
                int i = n;
                while (++digit[i] == 10 && i > 0) {
                    digit[i] = 0;
                    --i;
                }
            }
            for (int i = n + 1; i <= 18; ++i)
                digit[i] = 0;
        };

        if (e > 35) {
            const int m = std::max(2, std::min(18, width - 8));
            makeDigits(m);
            int first = 1;
            if (digit[0] != 0) {
                ++e;
                first = 0;
            }
            text += negative ? '-' : ' ';
            text += char('0' + digit[first]);
            text += '.';
            for (int i = 1; i < m; ++i)
                text += char('0' + digit[first + i]);
            text += e < 0 ? "E-" : "E+";
            const int mag = e < 0 ? -e : e;
            // The exponent of an extended value has at most four digits.
            for (int div = 1000; div >= 1; div /= 10)
                text += char('0' + (mag / div) % 10);
        } else {
            makeDigits(e + 1 + d);
            if (negative)
                text += '-';
            if (digit[0] != 0)
                text += char('0' + digit[0]);
            for (int i = 1; i <= e + 1; ++i)
                text += char('0' + digit[i]);
            if (d > 0) {
                text += '.';
                for (int i = e + 2; i <= e + 1 + d; ++i)
                    text += char('0' + digit[i]);
            }
        }
    }

    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

template<typename X>
bool TextToFloat(const QString &text, X &value)
{
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    if (p == end)
        return false;
    while (p != end && *p == u' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    if (p == end)
        return false;

    // Check the whole text first, so that a text that is not a number never faults.
    const QChar *const intStart = p;
    while (p != end && NumEdDetail::isDigit(*p))
        ++p;
    const QChar *const intEnd = p;
    const QChar *fracStart = p;
    const QChar *fracEnd = p;
    if (p != end && *p == u'.') {
        fracStart = ++p;
        while (p != end && NumEdDetail::isDigit(*p))
            ++p;
        fracEnd = p;
    }
    long long exponent = 0;
    if (p != end && (*p == u'E' || *p == u'e')) {
        ++p;
        bool expNegative = false;
        if (p != end && (*p == u'+' || *p == u'-')) {
            expNegative = *p == u'-';
            ++p;
        }
        if (p == end || !NumEdDetail::isDigit(*p))
            return false;
        // Exponents beyond any representable value saturate; they give an
        // infinity or zero (or an overflow fault) like any other huge exponent.
        for (; p != end && NumEdDetail::isDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (p->unicode() - u'0'), 1000000000LL);
        if (expNegative)
            exponent = -exponent;
    }
    if (p != end)
        return false;

    // v := v × 10 + digit, each step rounded to extended. Below 2^64 every
    // step is exact, so the first 19 digits are gathered as an integer. Past
    // the range v becomes infinite and stays so; one check at the end finds it.
    std::uint64_t whole = 0;
    int wholeDigits = 0;
    X v = 0;
    auto accumulate = [&](const QChar *from, const QChar *to) {
        for (const QChar *q = from; q != to; ++q) {
            const unsigned digit = q->unicode() - u'0';
            if (wholeDigits < 19) {
                whole = whole * 10 + digit;
                if (whole != 0)
                    ++wholeDigits;
                v = X(whole);
            } else {
                v = v * 10;
                v = v + X(digit);
            }
        }
    };
    accumulate(intStart, intEnd);
    accumulate(fracStart, fracEnd);
    if (isinf(v))
        throw EOverflow();
    // A zero mantissa is zero whatever the exponent says.
    if (v != 0)
        v = Scale10<X>(v, exponent - (fracEnd - fracStart));
    value = negative ? -v : v;
    return true;
}

