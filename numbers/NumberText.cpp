// SPDX-License-Identifier: GPL-3.0-or-later
// The number text's routines, declared in numbers/NumberText.h. This file is
// built once for each number type (see the list at its end): for the x87
// unit's type in steuerlupe_numbers, for the software type in
// steuerlupe_numbers_soft, which only builds that link GNU MPFR have.

#include "numbers/NumberText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace NumberTextDetail {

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

} // namespace NumberTextDetail

template<typename X>
X PowerOfTen1(int i)
{
    return NumberTextDetail::powers<X>().p1.at(i);
}

template<typename X>
X PowerOfTen2(int i)
{
    return NumberTextDetail::powers<X>().p2.at(i);
}

template<typename X>
X PowerOfTen3(int i)
{
    return NumberTextDetail::powers<X>().p3.at(i);
}

template<typename X>
X Scale10(std::type_identity_t<X> value, long long k)
{
    if (k >= NumberTextDetail::kScaleLimit)
        return value < 0 ? -X::infinity() : X::infinity();
    if (k <= -NumberTextDetail::kScaleLimit)
        return value * 0;
    const auto &p = NumberTextDetail::powers<X>();
    const long long j = k < 0 ? -k : k;
    auto step = [&](X factor) { value = k > 0 ? Arith::mul<X>(value, factor) : value / factor; };
    step(p.p1[j % 32]);
    if ((j / 32) % 16 != 0)
        step(p.p2[(j / 32) % 16]);
    if (j / 512 != 0)
        step(p.p3[j / 512]);
    return value;
}

namespace NumberTextDetail {

// Number to text, step by step.

// The decimal exponent of a magnitude: `a` is divided by powers of ten until
// it lies in [1, 16), and the power taken out is returned (0 below 10).
template<typename X>
int decimalExponent(X &a)
{
    int e = 0;
    if (a < 10)
        return e;
    for (;;) {
        const int k = static_cast<int>((static_cast<long long>(ilogb(a)) * 19728) >> 16);
        if (k == 0)
            return e;
        e += k;
        a = Scale10<X>(a, -k);
    }
}

// Digit 0 is the lead digit (1 only for a in [10, 16)); digits 1 to 18 come
// from a × 10^17 rounded to an integer; the rest are zeros.
using Digits = std::array<char, 2 + 36 + kMaxDecimals + 2>;

// The digits of `a` with digit n rounded half up by digit n + 1, with carry
// up to the lead digit at the latest, and the digits after n dropped.
template<typename X>
Digits roundedDigits(X a, int n)
{
    Digits digit{};
    std::uint64_t whole = static_cast<std::uint64_t>(llrint(a * X(kTenTo17)));
    if (whole >= kTenTo18) {
        digit[0] = 1;
        whole -= kTenTo18;
    }
    for (int i = 18; i >= 1; --i) {
        digit[i] = static_cast<char>(whole % 10);
        whole /= 10;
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
    return digit;
}

// "-" for a negative value, the integer part (digits 1 to e + 1, after the
// lead digit when that is not 0), then "." and d decimals when d > 0.
inline std::string fixedForm(const Digits &digit, bool negative, int e, int d)
{
    std::string text;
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
    return text;
}

// "-" or a blank, m significant digits with "." after the first, "E", the
// exponent's sign and its magnitude in four digits. A lead digit that is not
// 0 starts the digits and adds one to the exponent.
inline std::string exponentForm(const Digits &digit, bool negative, int e, int m)
{
    int first = 1;
    if (digit[0] != 0) {
        ++e;
        first = 0;
    }
    std::string text;
    text += negative ? '-' : ' ';
    text += char('0' + digit[first]);
    text += '.';
    for (int i = 1; i < m; ++i)
        text += char('0' + digit[first + i]);
    text += e < 0 ? "E-" : "E+";
    const int magnitude = e < 0 ? -e : e;
    // The exponent of an extended value has at most four digits.
    for (int div = 1000; div >= 1; div /= 10)
        text += char('0' + (magnitude / div) % 10);
    return text;
}

// Text to number, step by step.

// Where the parts of a number text lie.
struct NumberText
{
    bool negative = false;
    const QChar *wholeStart = nullptr;
    const QChar *wholeEnd = nullptr;
    const QChar *fractionStart = nullptr;
    const QChar *fractionEnd = nullptr;
    long long exponent = 0;
};

inline const QChar *skipDigits(const QChar *p, const QChar *end)
{
    while (p != end && isDigit(*p))
        ++p;
    return p;
}

// An exponent part at p ("E" or "e", a sign, at least one digit): where it
// ends, or nullptr when it is broken. Exponents beyond any representable value
// saturate; they give an infinity or zero (or an overflow fault) like any
// other huge exponent.
inline const QChar *scanExponent(const QChar *p, const QChar *end, long long &exponent)
{
    ++p;
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    if (p == end || !isDigit(*p))
        return nullptr;
    for (; p != end && isDigit(*p); ++p)
        exponent = std::min(exponent * 10 + (p->unicode() - u'0'), 1000000000LL);
    if (negative)
        exponent = -exponent;
    return p;
}

// The whole text is checked before any arithmetic, so that a text that is not
// a number never faults: blanks, one sign, digits with an optional point, an
// optional exponent, and nothing after.
inline std::optional<NumberText> scanNumber(const QString &text)
{
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    if (p == end)
        return std::nullopt;
    while (p != end && *p == u' ')
        ++p;
    NumberText number;
    if (p != end && (*p == u'+' || *p == u'-')) {
        number.negative = *p == u'-';
        ++p;
    }
    if (p == end)
        return std::nullopt;
    number.wholeStart = p;
    p = number.wholeEnd = skipDigits(p, end);
    number.fractionStart = number.fractionEnd = p;
    if (p != end && *p == u'.') {
        number.fractionStart = ++p;
        p = number.fractionEnd = skipDigits(p, end);
    }
    if (p != end && (*p == u'E' || *p == u'e')) {
        p = scanExponent(p, end, number.exponent);
        if (!p)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;
    return number;
}

// v := v × 10 + digit over the digits before and after the point, each step
// rounded to extended. Below 2^64 every step is exact, so the first 19 digits
// are gathered as an integer. Past the range v becomes infinite and stays so.
template<typename X>
X gatherDigits(const NumberText &number)
{
    std::uint64_t whole = 0;
    int wholeDigits = 0;
    X v = 0;
    auto gather = [&](const QChar *from, const QChar *to) {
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
    gather(number.wholeStart, number.wholeEnd);
    gather(number.fractionStart, number.fractionEnd);
    return v;
}

} // namespace NumberTextDetail

template<typename X>
QString FloatToStrDec(std::type_identity_t<X> value, int width, int decimals)
{
    using namespace NumberTextDetail;
    const int d = std::clamp(decimals, 0, kMaxDecimals);
    width = std::clamp(width, 0, 255);
    std::string text;
    if (isnan(value)) {
        text = "Nan";
    } else if (isinf(value)) {
        text = signbit(value) ? "-Inf" : "+Inf";
    } else {
        const bool negative = signbit(value);
        X a = fabs(value);
        const int e = decimalExponent(a);
        if (e > 35) {
            const int m = std::max(2, std::min(18, width - 8));
            text = exponentForm(roundedDigits(a, m), negative, e, m);
        } else {
            text = fixedForm(roundedDigits(a, e + 1 + d), negative, e, d);
        }
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

template<typename X>
bool TextToFloat(const QString &text, X &value)
{
    using namespace NumberTextDetail;
    const std::optional<NumberText> number = scanNumber(text);
    if (!number)
        return false;
    X v = gatherDigits<X>(*number);
    if (isinf(v))
        throw EOverflow();
    // A zero mantissa is zero whatever the exponent says.
    if (v != 0)
        v = Scale10<X>(v, number->exponent - (number->fractionEnd - number->fractionStart));
    value = number->negative ? -v : v;
    return true;
}

// The one list of instantiations, for the type that numbers/CMakeLists.txt
// names as this object's STEUERLUPE_NUMBER_TEXT_TYPE.
#if !defined(STEUERLUPE_NUMBER_TEXT_TYPE)
#error "STEUERLUPE_NUMBER_TEXT_TYPE names the number type this object is built for"
#endif
using Number = STEUERLUPE_NUMBER_TEXT_TYPE;
template Number PowerOfTen1<Number>(int);
template Number PowerOfTen2<Number>(int);
template Number PowerOfTen3<Number>(int);
template Number Scale10<Number>(Number, long long);
template QString FloatToStrDec<Number>(Number, int, int);
template bool TextToFloat<Number>(const QString &, Number &);
