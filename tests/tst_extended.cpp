// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/Arith.h"

#include "ExtendedTestSupport.h"

#include <QTest>

#include <bit>
#include <climits>
#include <cstdint>

// The x87 rules where an emulation can go wrong: the patterns the unit reads
// specially, NaNs, rounding into the denormals and at the edge of overflow,
// conversions. Every row is checked on each backend built: in an x87 build
// the unit itself confirms the table, in a software build on x86-64 the
// software type and the unit both, elsewhere the software type.
//
// Patterns are written as "sign and exponent:significand" in hexadecimal.

namespace {

// Checks 80-bit extended arithmetic bit by bit, including encodings that ordinary calculation does
// not produce. A row's text is split by parse into a Pattern, number turns that into the number
// type under test, and patternOf turns a result back into text, so expected and actual values are
// compared as strings. The test bodies are generic lambdas that forEachBackend runs once per
// number type built, all against the same table. Faults are expected as the message of an
// EMathError, with an empty string for none. InitArithmeticUnit has to run before the first
// calculation, which initTestCase sees to.
struct Pattern
{
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;
    bool operator==(const Pattern &) const = default;
};

// Both halves are read as base 16 without a prefix. The conversion results are not checked for
// success, so a mistyped digit in a row would read as 0 instead of stopping the test.
Pattern parse(const QString &text)
{
    const QStringList parts = text.split(u':');
    Q_ASSERT(parts.size() == 2);
    return {static_cast<std::uint16_t>(parts[0].toUInt(nullptr, 16)), parts[1].toULongLong(nullptr, 16)};
}

// Builds the value straight from its bits, with no arithmetic on the way, so that denormals,
// signalling NaNs and refused patterns reach the test as written.
template<typename X>
X number(const QString &text)
{
    const Pattern p = parse(text);
    return X::fromBits(p.signExponent, p.significand);
}

// Pads with zeros to 4 and 16 lower-case digits. Table rows have to use exactly this form, because
// results are compared as text: "1:8000000000000000" would not match "0001:8000000000000000".
template<typename X>
QString patternOf(X x)
{
    return QStringLiteral("%1:%2").arg(x.signExponent(), 4, 16, QChar(u'0')).arg(x.significand(), 16, 16, QChar(u'0'));
}

// Runs a check for every number type built, with the type's name for messages.
template<typename Check>
void forEachBackend(Check &&check)
{
#if STEUERLUPE_X87
    // The number type cannot be deduced from the name argument, so it is given explicitly to the
    // lambda's call operator. A failing QCOMPARE or QVERIFY2 normally returns from the lambda
    // only, so the next backend still runs and reports its own result.
    check.template operator()<HardExtended>("x87 unit");
#endif
#if STEUERLUPE_WITH_SOFT_EXTENDED
    check.template operator()<SoftExtended>("software");
#endif
}

// The result of an invalid operation that has no NaN operand to pass on. Its sign bit is set,
// hence ffff and not 7fff.
const QString kDefaultNaN = QStringLiteral("ffff:c000000000000000");
// The fault texts are compared with what() read as UTF-8, so they must match the messages of the
// exceptions letter for letter.
const QString kInvalid = QStringLiteral("Ungültige Gleitkommaoperation");
const QString kZeroDivide = QStringLiteral("Gleitkommadivision durch Null");
const QString kOverflow = QStringLiteral("Gleitkommaüberlauf");

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of the slot
// with the same name plus _data. A new check therefore needs to be a private slot, and its table
// must carry the matching name.
class tst_Extended : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name before all others, so the arithmetic unit is set up
    // before any number is computed.
    void initTestCase() { InitArithmeticUnit(); }

    void defaultIsPositiveZero()
    {
        forEachBackend([]<typename X>(const char *) {
            const X x;
            QCOMPARE(x.signExponent(), 0);
            QCOMPARE(x.significand(), 0ULL);
        });
    }

    // The rows cover encodings whose leading significand bit disagrees with the exponent. A
    // backend that normalised or quieted a value while merely storing it would fail here, before
    // the arithmetic rows depend on number and patternOf.
    void bitPatternsRoundTrip_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("one") << "3fff:8000000000000000";
        QTest::newRow("negative zero") << "8000:0000000000000000";
        QTest::newRow("smallest denormal") << "0000:0000000000000001";
        QTest::newRow("pseudo-denormal") << "0000:8000000000000001";
        QTest::newRow("unnormal") << "3fff:4000000000000000";
        QTest::newRow("pseudo-infinity") << "7fff:0000000000000000";
        QTest::newRow("pseudo-NaN") << "ffff:4000000000000001";
        QTest::newRow("signalling NaN") << "7fff:8000000000000001";
        QTest::newRow("largest") << "7ffe:ffffffffffffffff";
    }

    void bitPatternsRoundTrip()
    {
        QFETCH(QString, pattern);
        forEachBackend(
            [&]<typename X>(const char *backend) { QVERIFY2(patternOf(number<X>(pattern)) == pattern, backend); });
    }

    void arithmetic_data()
    {
        // One row a line, as a table reads.
        // clang-format off
        using enum Operation;
        // The columns hold the operation, both operands, the result with faults masked, and the
        // message expected with faults unmasked. An empty message means that the checked
        // calculation must return the same result.
        QTest::addColumn<Operation>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("fault");
        const QString one = "3fff:8000000000000000";
        const QString half = "3ffe:8000000000000000";
        const QString zero = "0000:0000000000000000";
        const QString infinity = "7fff:8000000000000000";
        const QString largest = "7ffe:ffffffffffffffff";

        // The unit reads a pseudo-denormal as significand × 2^-16445 and writes the result normalised.
        QTest::newRow("pseudo-denormal plus zero") << Add << "0000:8000000000000001" << zero << "0001:8000000000000001" << "";
        // The significand 2^63 times 2^-16445 is 2^-16382, the smallest normal number. The value
        // is unchanged, but the exponent field goes from 0 to 1, so the result reads 8001 where
        // the operand read 8000.
        QTest::newRow("pseudo-denormal times one") << Multiply << "8000:8000000000000000" << one << "8001:8000000000000000" << "";
        QTest::newRow("pseudo-denormal by zero") << Divide << "0000:8000000000000000" << zero << infinity << kZeroDivide;
        // Refused patterns give the default NaN with an invalid operation, even beside a NaN.
        QTest::newRow("unnormal plus one") << Add << "3fff:4000000000000000" << one << kDefaultNaN << kInvalid;
        QTest::newRow("pseudo-infinity times one") << Multiply << "7fff:0000000000000000" << one << kDefaultNaN << kInvalid;
        // The quiet NaN on the left would normally be passed on. The refused pattern on the right
        // takes precedence and leaves the default NaN, so refused operands must be looked for
        // before NaNs are chosen between.
        QTest::newRow("quiet NaN minus pseudo-NaN") << Subtract << "7fff:c000000000000005" << "7fff:4000000000000001" << kDefaultNaN << kInvalid;
        QTest::newRow("unnormal by zero") << Divide << "3fff:4000000000000000" << zero << kDefaultNaN << kInvalid;
        // NaN operands: quieted; the quiet one, then the larger significand, then the positive one.
        QTest::newRow("quiet NaN passes") << Add << "7fff:c000000000000005" << one << "7fff:c000000000000005" << "";
        QTest::newRow("signalling NaN quieted") << Subtract << one << "ffff:8000000000000005" << "ffff:c000000000000005" << kInvalid;
        // The signalling NaN has the larger significand, 9 against 5, and still loses: being quiet
        // counts before size. Its presence alone raises the invalid operation, although the result
        // comes from the other operand.
        QTest::newRow("quiet beats signalling") << Add << "7fff:8000000000000009" << "7fff:c000000000000005" << "7fff:c000000000000005" << kInvalid;
        QTest::newRow("larger significand") << Multiply << "7fff:c000000000000005" << "ffff:c000000000000009" << "ffff:c000000000000009" << "";
        // Quieting sets the bit below the leading one, which turns 8000000000000009 into
        // c000000000000009. Sign and remaining bits stay.
        QTest::newRow("larger of two signalling") << Divide << "ffff:8000000000000009" << "7fff:8000000000000005" << "ffff:c000000000000009" << kInvalid;
        QTest::newRow("equal significands, positive wins") << Divide << "ffff:c000000000000005" << "7fff:c000000000000005" << "7fff:c000000000000005" << "";
        // Zero beside a NaN is no invalid operation. The NaN passes through and no fault is
        // raised, unlike zero times infinity below.
        QTest::newRow("NaN before invalid") << Multiply << zero << "ffff:c000000000000005" << "ffff:c000000000000005" << "";
        // Invalid operations and division by zero.
        QTest::newRow("infinity minus infinity") << Subtract << infinity << infinity << kDefaultNaN << kInvalid;
        QTest::newRow("zero times infinity") << Multiply << zero << "ffff:8000000000000000" << kDefaultNaN << kInvalid;
        QTest::newRow("zero by zero") << Divide << "8000:0000000000000000" << zero << kDefaultNaN << kInvalid;
        // The sign of the infinity is the combined sign of both operands, so a negative zero as
        // divisor gives minus infinity.
        QTest::newRow("one by minus zero") << Divide << one << "8000:0000000000000000" << "ffff:8000000000000000" << kZeroDivide;
        // Infinity divided by zero is an exact infinity, so the zero-divide fault is reserved for
        // finite dividends.
        QTest::newRow("infinity by zero") << Divide << infinity << zero << infinity << "";
        // Signed zeros.
        QTest::newRow("one minus one is +0") << Subtract << one << one << zero << "";
        QTest::newRow("-0 plus -0 is -0") << Add << "8000:0000000000000000" << "8000:0000000000000000" << "8000:0000000000000000" << "";
        // The edge of overflow: rounding decides.
        QTest::newRow("largest times two") << Multiply << largest << "4000:8000000000000000" << infinity << kOverflow;
        // The last place of the largest number is worth 2^16320 and the addend is 2^16319, exactly
        // half of it. The tie goes to the even neighbour, and as the significand is odd, that is
        // upwards, past the range.
        QTest::newRow("largest plus half its last place") << Add << largest << "7fbe:8000000000000000" << infinity << kOverflow;
        // The addend 2^16318 is a quarter of the last place, so the sum rounds back to the largest
        // number and must not count as an overflow.
        QTest::newRow("largest plus a quarter of it") << Add << largest << "7fbd:8000000000000000" << largest << "";
        QTest::newRow("negative beyond the largest") << Subtract << "fffe:ffffffffffffffff" << "7fbe:8000000000000000" << "ffff:8000000000000000" << kOverflow;
        // Rounding into the denormals: once, from the exact result, ties to even.
        QTest::newRow("smallest denormal halved") << Multiply << "0000:0000000000000001" << half << zero << "";
        // Counted in units of the smallest denormal, 3 × 0.5 = 1.5 rounds up to the even 2, while
        // the next row's 5 × 0.5 = 2.5 rounds down to the same 2. Together they rule out rounding
        // that always goes one way.
        QTest::newRow("three halved") << Multiply << "0000:0000000000000003" << half << "0000:0000000000000002" << "";
        QTest::newRow("five halved") << Multiply << "0000:0000000000000005" << half << "0000:0000000000000002" << "";
        QTest::newRow("three quarters of the smallest") << Multiply << "0000:0000000000000001" << "3ffe:c000000000000000" << "0000:0000000000000001" << "";
        // 2^62 + 2^62 units make 2^63, which carries into the leading bit. The result needs
        // exponent field 1; leaving it at 0 would produce a pseudo-denormal.
        QTest::newRow("denormals add up to a normal") << Add << "0000:4000000000000000" << "0000:4000000000000000" << "0001:8000000000000000" << "";
        // Exactly 2^62 + 2.5 + 2^-62 units: a first rounding to 64 bits would make it a tie and give ...02.
        QTest::newRow("just above a denormal tie") << Multiply << "0001:8000000000000001" << "3ffe:8000000000000004" << "0000:4000000000000003" << "";
        // This is 2^-16382 divided by 3, or 2^63 / 3 units. The quotient ends in ...aa with two
        // thirds of a unit left over, so it rounds up to ...ab.
        QTest::newRow("denormal quotient") << Divide << "0001:8000000000000000" << "4000:c000000000000000" << "0000:2aaaaaaaaaaaaaab" << "";
        // clang-format on
    }

    void arithmetic()
    {
        QFETCH(Operation, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, result);
        QFETCH(QString, fault);
        forEachBackend([&]<typename X>(const char *backend) {
            const X x = number<X>(a);
            const X y = number<X>(b);
            // As the unit computes with all faults masked ...
            const X unchecked = Unchecked<X>(op, x, y);
            QVERIFY2(patternOf(unchecked) == result,
                     qPrintable(QString("%1 gave %2").arg(backend, patternOf(unchecked))));
            // ... and with invalid operation, division by zero and overflow unmasked.
            QString raised;
            // Keeps its default value when Checked throws, which is why the result is compared
            // below only if nothing was raised.
            X checked;
            try {
                checked = Checked<X>(op, x, y);
            } catch (const EMathError &e) {
                raised = QString::fromUtf8(e.what());
            }
            // Compared before the result, so a fault that is missing, unexpected or of the wrong
            // kind is reported with its message.
            QVERIFY2(raised == fault, qPrintable(QString("%1 raised \"%2\"").arg(backend, raised)));
            if (raised.isEmpty())
                QVERIFY2(patternOf(checked) == result, backend);
        });
    }

    // A double keeps 53 of the 64 significand bits, so the lowest 11 are rounded away and 0x400 in
    // them is exactly half a unit. The first rows place values on and just beside that half.
    void toDouble_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<quint64>("bits");
        QTest::addColumn<QString>("fault");
        QTest::newRow("one") << "3fff:8000000000000000" << quint64(0x3ff0000000000000) << "";
        QTest::newRow("tie rounds to even, down") << "3fff:8000000000000400" << quint64(0x3ff0000000000000) << "";
        // 0xc00 is 0x800 + 0x400, one and a half units of the double's last place. The tie goes to
        // the even 2, not to the odd 1.
        QTest::newRow("tie rounds to even, up") << "3fff:8000000000000c00" << quint64(0x3ff0000000000002) << "";
        QTest::newRow("above a tie") << "bfff:8000000000000401" << quint64(0xbff0000000000001) << "";
        QTest::newRow("rounds up into the next binade") << "3fff:fffffffffffffc00" << quint64(0x4000000000000000) << "";
        QTest::newRow("largest double") << "43fe:fffffffffffff800" << quint64(0x7fefffffffffffff) << "";
        // One half unit above the largest double: the tie rounds away from the odd significand to
        // 2^1024, which a double cannot hold. The value itself is still below 2^1024, so the
        // overflow shows only after rounding.
        QTest::newRow("rounds up beyond the largest")
            << "43fe:fffffffffffffc00" << quint64(0x7ff0000000000000) << kOverflow;
        QTest::newRow("far beyond") << "c400:8000000000000000" << quint64(0xfff0000000000000) << kOverflow;
        QTest::newRow("smallest double denormal") << "3bcd:8000000000000000" << quint64(0x0000000000000001) << "";
        QTest::newRow("half of it is a tie to zero") << "3bcc:8000000000000000" << quint64(0x0000000000000000) << "";
        QTest::newRow("above that half") << "3bcc:8000000000000001" << quint64(0x0000000000000001) << "";
        // The value is 1.5 × 2^-1074, halfway between the denormals 1 and 2, and the even 2 is
        // chosen.
        QTest::newRow("denormal tie to even") << "3bcd:c000000000000000" << quint64(0x0000000000000002) << "";
        // The value lies a quarter of a denormal unit below 2^-1022. Rounding carries out of the
        // 52 fraction bits and yields the smallest normal double.
        QTest::newRow("rounds up to the smallest normal")
            << "3c00:fffffffffffffc00" << quint64(0x0010000000000000) << "";
        // Underflow to zero keeps the sign and expects no message, since the fault column is
        // empty.
        QTest::newRow("extended denormal underflows") << "8000:0000000000000001" << quint64(0x8000000000000000) << "";
        QTest::newRow("pseudo-denormal underflows") << "0000:8000000000000000" << quint64(0) << "";
        QTest::newRow("infinity") << "ffff:8000000000000000" << quint64(0xfff0000000000000) << "";
        // The top fraction bits move down by 11 places, so 0x800 arrives as 1. The next row's
        // 0x1000 arrives as 2, with the quiet bit added.
        QTest::newRow("quiet NaN keeps its top bits") << "ffff:c000000000000800" << quint64(0xfff8000000000001) << "";
        QTest::newRow("signalling NaN quieted") << "7fff:8000000000001000" << quint64(0x7ff8000000000002) << kInvalid;
        QTest::newRow("unnormal") << "3fff:4000000000000000" << quint64(0xfff8000000000000) << kInvalid;
        QTest::newRow("pseudo-infinity") << "7fff:0000000000000000" << quint64(0xfff8000000000000) << kInvalid;
    }

    void toDouble()
    {
        QFETCH(QString, value);
        QFETCH(quint64, bits);
        QFETCH(QString, fault);
        forEachBackend([&]<typename X>(const char *backend) {
            const X x = number<X>(value);
            const auto unchecked = std::bit_cast<std::uint64_t>(static_cast<double>(x));
            QVERIFY2(unchecked == bits,
                     qPrintable(QString("%1 gave %2").arg(backend).arg(unchecked, 16, 16, QChar(u'0'))));
            QString raised;
            try {
                Arith::toDouble<X>(x);
            } catch (const EMathError &e) {
                raised = QString::fromUtf8(e.what());
            }
            QVERIFY2(raised == fault, qPrintable(QString("%1 raised \"%2\"").arg(backend, raised)));
        });
    }

    void fromDoubleAndIntegers_data()
    {
        QTest::addColumn<quint64>("doubleBits");
        QTest::addColumn<QString>("value");
        QTest::newRow("one") << quint64(0x3ff0000000000000) << "3fff:8000000000000000";
        QTest::newRow("minus zero") << quint64(0x8000000000000000) << "8000:0000000000000000";
        QTest::newRow("largest") << quint64(0x7fefffffffffffff) << "43fe:fffffffffffff800";
        QTest::newRow("smallest denormal") << quint64(0x0000000000000001) << "3bcd:8000000000000000";
        // The fraction 0xa000000000000 in units of 2^-1074 is 1.25 × 2^-1023. Extended has
        // exponents to spare, so the value becomes normal: exponent field 0x3c00, or bc00 with the
        // sign, and significand a000000000000000 for 1.25.
        QTest::newRow("a denormal, normalised") << quint64(0x800a000000000000) << "bc00:a000000000000000";
        QTest::newRow("infinity") << quint64(0xfff0000000000000) << "ffff:8000000000000000";
        QTest::newRow("quiet NaN") << quint64(0x7ff8000000000123) << "7fff:c000000000091800";
        // Widening shifts the fraction up by 11 bits, so 0x123 becomes 0x91800. The leading bit
        // and the quiet bit are then set, which turns the 4 at the top of the fraction into e.
        QTest::newRow("signalling NaN quieted") << quint64(0xfff4000000000123) << "ffff:e000000000091800";
    }

    void fromDoubleAndIntegers()
    {
        QFETCH(quint64, doubleBits);
        QFETCH(QString, value);
        forEachBackend([&]<typename X>(const char *backend) {
            const X x = std::bit_cast<double>(static_cast<std::uint64_t>(doubleBits));
            QVERIFY2(patternOf(x) == value, qPrintable(QString("%1 gave %2").arg(backend, patternOf(x))));
            QCOMPARE(patternOf(X(0)), "0000:0000000000000000");
            QCOMPARE(patternOf(X(-3)), "c000:c000000000000000");
            // The limits of the 64-bit integers fit the significand exactly: -2^63 needs a single
            // bit, and ~0ULL below fills all 64. Going through a double on the way would round the
            // latter to 2^64.
            QCOMPARE(patternOf(X(LLONG_MIN)), "c03e:8000000000000000");
            QCOMPARE(patternOf(X(~0ULL)), "403e:ffffffffffffffff");
        });
    }

    void classification_data()
    {
        // One row a line, as a table reads.
        // clang-format off
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("kind"); // n: NaN, i: infinite, f: finite; s: signalling or refused; - : sign bit
        QTest::newRow("zero") << "0000:0000000000000000" << "f";
        QTest::newRow("minus zero") << "8000:0000000000000000" << "f-";
        QTest::newRow("denormal") << "0000:0000000000000001" << "f";
        QTest::newRow("pseudo-denormal") << "8000:8000000000000000" << "f-";
        QTest::newRow("normal") << "3fff:8000000000000000" << "f";
        QTest::newRow("infinity") << "ffff:8000000000000000" << "i-";
        QTest::newRow("quiet NaN") << "7fff:c000000000000000" << "n";
        QTest::newRow("signalling NaN") << "7fff:8000000000000001" << "ns";
        // Refused patterns are expected to answer as signalling NaNs even when their exponent
        // looks finite, as here.
        QTest::newRow("unnormal") << "bfff:4000000000000000" << "ns-";
        QTest::newRow("pseudo-infinity") << "7fff:0000000000000000" << "ns";
        QTest::newRow("pseudo-NaN") << "7fff:4000000000000000" << "ns";
        // clang-format on
    }

    void classification()
    {
        QFETCH(QString, value);
        QFETCH(QString, kind);
        forEachBackend([&]<typename X>(const char *backend) {
            const X x = number<X>(value);
            QString seen;
            // The letters are appended in a fixed order: class, then s, then the minus sign. The
            // kind column has to follow it, as in "ns-". A "?" appears if none of the three
            // classes claims the value.
            seen += isnan(x) ? "n" : isinf(x) ? "i" : isfinite(x) ? "f" : "?";
            if (issignaling(x))
                seen += 's';
            if (signbit(x))
                seen += '-';
            QVERIFY2(seen == kind, qPrintable(QString("%1 saw %2").arg(backend, seen)));
            // Negation and absolute value change the sign bit alone.
            QCOMPARE(patternOf(-x), patternOf(X::fromBits(x.signExponent() ^ 0x8000, x.significand())));
            // Also holds for NaNs and refused patterns: the significand must come back untouched,
            // so neither operation may quiet or normalise its operand.
            QCOMPARE(patternOf(fabs(x)), patternOf(X::fromBits(x.signExponent() & 0x7fff, x.significand())));
        });
    }

    void comparisons_data()
    {
        // One row a line, as a table reads.
        // clang-format off
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("order"); // <, =, > or u (unordered)
        QTest::newRow("zeros are equal") << "8000:0000000000000000" << "0000:0000000000000000" << "=";
        // Different bits, same value: 2^63 units of 2^-16445 are 2^-16382. Comparing the raw
        // patterns for equality would get this row wrong.
        QTest::newRow("pseudo-denormal equals its normal") << "0000:8000000000000000" << "0001:8000000000000000" << "=";
        QTest::newRow("denormal below pseudo-denormal") << "0000:7fffffffffffffff" << "0000:8000000000000000" << "<";
        QTest::newRow("negative denormal above -1") << "8000:0000000000000001" << "bfff:8000000000000000" << ">";
        QTest::newRow("minus zero above -denormal") << "8000:0000000000000000" << "8000:0000000000000001" << ">";
        QTest::newRow("infinity above the largest") << "7fff:8000000000000000" << "7ffe:ffffffffffffffff" << ">";
        QTest::newRow("NaN") << "7fff:c000000000000000" << "7fff:c000000000000000" << "u";
        QTest::newRow("unnormal") << "3fff:4000000000000000" << "3fff:4000000000000000" << "u";
        // clang-format on
    }

    void comparisons()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, order);
        forEachBackend([&]<typename X>(const char *backend) {
            const X x = number<X>(a);
            const X y = number<X>(b);
            QString seen;
            // The three operators are asked independently and their answers joined. If two held at
            // once, the text would be something like "<=" and match no row; if none holds, the
            // pair is unordered.
            seen += x < y ? "<" : "";
            seen += x == y ? "=" : "";
            seen += x > y ? ">" : "";
            if (seen.isEmpty())
                seen = "u";
            QVERIFY2(seen == order, qPrintable(QString("%1 saw %2").arg(backend, seen)));
            // For an unordered pair != is true while <= and >= are both false, so none of them can
            // be derived by negating < or >.
            QCOMPARE(x != y, order != "=");
            QCOMPARE(x <= y, order == "<" || order == "=");
            QCOMPARE(x >= y, order == ">" || order == "=");
        });
    }

    void integerAndExponent_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("rounded");
        QTest::addColumn<int>("exponent");
        QTest::newRow("2.5 to even") << "4000:a000000000000000" << qint64(2) << 1;
        QTest::newRow("-3.5 to even") << "c000:e000000000000000" << qint64(-4) << 1;
        QTest::newRow("just below a half") << "3ffd:ffffffffffffffff" << qint64(0) << -2;
        QTest::newRow("largest below 2^63") << "403d:fffffffffffffffe" << qint64(LLONG_MAX) << 62;
        // 2^63 - 0.5 is a tie between the odd 2^63 - 1 and 2^63. It rounds to the latter, which
        // qint64 cannot hold, and the answer is LLONG_MIN as for other values out of range.
        QTest::newRow("2^63 - 0.5 rounds beyond") << "403d:ffffffffffffffff" << qint64(LLONG_MIN) << 62;
        QTest::newRow("2^63 is beyond") << "403e:8000000000000000" << qint64(LLONG_MIN) << 63;
        // Here LLONG_MIN is the true value and not the out-of-range answer, so callers cannot tell
        // the two apart by the result alone.
        QTest::newRow("-2^63 fits") << "c03e:8000000000000000" << qint64(LLONG_MIN) << 63;
        QTest::newRow("smallest denormal") << "0000:0000000000000001" << qint64(0) << -16445;
        // The exponent comes from the value and not from the exponent field: the leading bit is
        // set, which gives -16382, where the smallest denormal above gives -16445.
        QTest::newRow("pseudo-denormal") << "0000:8000000000000000" << qint64(0) << -16382;
        QTest::newRow("zero") << "0000:0000000000000000" << qint64(0) << INT_MIN;
        QTest::newRow("infinity") << "ffff:8000000000000000" << qint64(LLONG_MIN) << INT_MAX;
        QTest::newRow("NaN") << "7fff:c000000000000000" << qint64(LLONG_MIN) << INT_MIN;
        QTest::newRow("unnormal") << "3fff:4000000000000000" << qint64(LLONG_MIN) << INT_MIN;
    }

    void integerAndExponent()
    {
        QFETCH(QString, value);
        QFETCH(qint64, rounded);
        QFETCH(int, exponent);
        forEachBackend([&]<typename X>(const char *backend) {
            const X x = number<X>(value);
            QVERIFY2(llrint(x) == rounded, qPrintable(QString("%1 rounded to %2").arg(backend).arg(llrint(x))));
            QVERIFY2(ilogb(x) == exponent, qPrintable(QString("%1 gave exponent %2").arg(backend).arg(ilogb(x))));
        });
    }

    void literals_data()
    {
        // One row a line, as a table reads.
        // clang-format off
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("value");
        // 0.1 is 1.6 × 2^-4, whose significand repeats c without end. The part cut off is more
        // than half a unit, so the last digit rounds up to d.
        QTest::newRow("0.1") << "0.1" << "3ffb:cccccccccccccccd";
        QTest::newRow("10^4932 near the top") << "1e4932" << "7ffe:d72cb2a95c7ef6cd";
        // The largest finite number is about 1.19 × 10^4932, so this literal just misses the range
        // and reads as infinity.
        QTest::newRow("beyond the top") << "1.2e4932" << "7fff:8000000000000000";
        QTest::newRow("a denormal, rounded once") << "1e-4940" << "0000:0000000663278e62";
        QTest::newRow("below half the smallest denormal") << "1e-4952" << "0000:0000000000000000";
        // 1.5 units of the smallest denormal: the tie rounds to the even 2, and the sign is kept.
        QTest::newRow("hexadecimal") << "-0x1.8p-16445" << "8000:0000000000000002";
        // clang-format on
    }

    void literals()
    {
        QFETCH(QString, literal);
        QFETCH(QString, value);
        forEachBackend([&]<typename X>(const char *backend) {
            const X x = X::fromLiteral(literal.toLatin1().constData());
            QVERIFY2(patternOf(x) == value, qPrintable(QString("%1 gave %2").arg(backend, patternOf(x))));
        });
    }
};

// The tests need no application object or event loop, so this main function creates none.
QTEST_APPLESS_MAIN(tst_Extended)
#include "tst_extended.moc"
