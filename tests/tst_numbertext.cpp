// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/NumberText.h"

#include "ExtendedTestSupport.h"

#include <QTest>

#include <cstdint>
#include <utility>
#include <vector>

// The number text on its own: the power-of-ten tables, FloatToStrDec and
// TextToFloat. Every row runs on each backend built (the global data): in an
// x87 build on the unit, in a software build on x86-64 on the software type
// and the unit both, elsewhere on the software type.

Q_DECLARE_METATYPE(Extended)

namespace {

// The 64-bit significand and the binary exponent of a positive normal
// extended value, read from its bit pattern: x == significand × 2^exponent.
std::pair<std::uint64_t, int> bits(Extended x)
{
    // The stored exponent has a bias of 16383, and the significand counts as an integer with 63
    // bits below its top one, hence both subtractions. For 1.0 the stored exponent is 16383 and
    // the significand 2^63, which gives 2^63 × 2^-63. A set sign bit would be taken for part of
    // the exponent, so x must be positive.
    return {x.significand(), int(x.signExponent()) - 16383 - 63};
}

// 10^n (n >= 0) rounded to 64 significant bits, ties to even, as
// significand × 2^exponent: worked out on a little-endian array of 32-bit words.
std::pair<std::uint64_t, int> nearestPowerOfTen(int n)
{
    // Least significant word first, starting at 1 and multiplied by ten n times, so nothing is
    // rounded before the last step.
    std::vector<std::uint32_t> words{1};
    for (int i = 0; i < n; ++i) {
        std::uint64_t carry = 0;
        for (std::uint32_t &w : words) {
            // This cannot overflow: a 32-bit word times ten plus a carry of at most 9 fits well
            // within 64 bits.
            const std::uint64_t product = std::uint64_t(w) * 10 + carry;
            w = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        // A word is added only for a carry that is not zero, so the highest word is never zero and
        // the search for the top bit below ends inside it.
        if (carry != 0)
            words.push_back(static_cast<std::uint32_t>(carry));
    }
    // Positions below zero read as 0, which pads numbers shorter than 64 bits on the right. For n
    // = 0 the top bit is bit 0, the significand becomes 2^63 and the exponent -63.
    auto bit = [&](int index) { return index >= 0 && (words[size_t(index) / 32] >> (index % 32) & 1) != 0; };
    int top = int(words.size()) * 32 - 1;
    while (!bit(top))
        --top;
    std::uint64_t significand = 0;
    for (int i = 0; i < 64; ++i)
        significand = significand << 1 | (bit(top - i) ? 1 : 0);
    // The lowest bit kept is bit top - 63. For 10^27 the top bit is 89, so the exponent is 26, as
    // in the table row for it.
    int exponent = top - 63;
    bool above = false; // any bit set below the first one dropped
    // Starts one below the half bit (top - 64), because that bit on its own decides between a tie
    // and a plain round down.
    for (int i = top - 65; i >= 0 && !above; --i)
        above = bit(i);
    const bool half = bit(top - 64);
    // Rounds up when the rest is more than half, or exactly half with an odd significand. With the
    // half bit clear the value is simply cut.
    if (half && (above || (significand & 1) != 0)) {
        // A significand of all ones wraps to zero when rounded up; the value is then the next
        // power of two, so the top bit is set again and the exponent goes up by one.
        if (++significand == 0) {
            significand = 1ULL << 63;
            ++exponent;
        }
    }
    return {significand, exponent};
}

// One of the three power-of-ten tables: which one (PowerOfTen1, 2 or 3), the
// first entry that counts, how many there are, and the power of ten between
// neighbours.
struct PowerTable
{
    int which;
    // Entry i stands for 10^(i × step), so entry 0 of tables 2 and 3 would only repeat 10^0 from
    // table 1.
    int first;
    // Used as the exclusive upper bound of the index: table 3, from 1 with a count of 10, is
    // checked for entries 1 to 9.
    int count;
    int step;
};
// One entry from each table, or none, multiplies up to any power from 10^0 to 10^5119 (31 + 480 +
// 4608). 10^4932, for example, is 10^4608 × 10^320 × 10^4: entry 9 of table 3, entry 10 of table 2
// and entry 4 of table 1.
const PowerTable kPowerTables[] = {
    {1, 0, 32, 1},
    {2, 1, 16, 32},
    {3, 1, 10, 512},
};

// The number-text routines of one backend. Values go in and come out as
// Extended, carried over by their bit pattern, so that one table serves both.
struct Backend
{
    QString (*write)(Extended value, int width, int decimals);
    // The value goes in as well as out: what it holds before the call is handed to TextToFloat.
    bool (*read)(const QString &text, Extended &value);
    Extended (*power)(int table, int index);
};

template<typename X>
X as(Extended x)
{
    // Copying the bits involves no arithmetic, so infinities, denormals, NaN patterns and the sign
    // of zero arrive unchanged.
    return X::fromBits(x.signExponent(), x.significand());
}

template<typename X>
Extended asExtended(X x)
{
    return Extended::fromBits(x.signExponent(), x.significand());
}

template<typename X>
X powerOfTen(int table, int index)
{
    // The tables are separate function templates, so a table number from a data row has to be
    // turned into a call here.
    switch (table) {
    case 1:
        return PowerOfTen1<X>(index);
    case 2:
        return PowerOfTen2<X>(index);
    case 3:
        return PowerOfTen3<X>(index);
    }
    qFatal("no such power table");
}

template<typename X>
Backend backendOf()
{
    // The lambdas capture nothing and so convert to the plain function pointers of Backend; their
    // order must follow the order of its fields. X is fixed here, and the test functions need not
    // know it.
    return {
        [](Extended value, int width, int decimals) { return FloatToStrDec<X>(as<X>(value), width, decimals); },
        [](const QString &text, Extended &value) {
            // When TextToFloat throws, the assignment back is never reached and the caller's value
            // stays as it was.
            X read = as<X>(value);
            const bool isNumber = TextToFloat(text, read);
            value = asExtended(read);
            return isNumber;
        },
        [](int table, int index) { return asExtended(powerOfTen<X>(table, index)); },
    };
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace has closed.
Q_DECLARE_METATYPE(PowerTable)
Q_DECLARE_METATYPE(Backend)

class tst_NumberText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data()
    {
        // A global data table: each test function runs once for every row here, multiplied by its
        // own rows. With both backends built, the seven rows of powerTablesAreCorrectlyRounded
        // make fourteen runs.
        QTest::addColumn<Backend>("backend");
#if STEUERLUPE_X87
        QTest::newRow("x87 unit") << backendOf<HardExtended>();
#endif
#if STEUERLUPE_WITH_SOFT_EXTENDED
        QTest::newRow("software") << backendOf<SoftExtended>();
#endif
    }

    void initTestCase() { InitArithmeticUnit(); }

    void powerTablesAreCorrectlyRounded_data()
    {
        QTest::addColumn<PowerTable>("table");
        QTest::addColumn<int>("index");
        QTest::addColumn<quint64>("significand");
        QTest::addColumn<int>("exponent");
        const PowerTable &p1 = kPowerTables[0];
        const PowerTable &p2 = kPowerTables[1];
        const PowerTable &p3 = kPowerTables[2];
        // 10^27 is 2^27 × 5^27, and 5^27 needs only 63 bits, so the entry holds it without
        // rounding: 2 × 5^27 as the significand and 26 as the exponent. 5^28 no longer fits in 64
        // bits, so the next row is a rounded one.
        QTest::newRow("10^27 exact") << p1 << 27 << quint64(0xcecb8f27f4200f3aULL) << 26;
        QTest::newRow("10^28") << p1 << 28 << quint64(0x813f3978f8940984ULL) << 30;
        QTest::newRow("10^31") << p1 << 31 << quint64(0xfc6f7c4045812296ULL) << 39;
        // From here on the rows take the first and the last entry of a table: 1 × 32 and 15 × 32,
        // then 1 × 512 and 9 × 512.
        QTest::newRow("10^32") << p2 << 1 << quint64(0x9dc5ada82b70b59eULL) << 43;
        QTest::newRow("10^480") << p2 << 15 << quint64(0xb83ed8dc0795a262ULL) << 1531;
        QTest::newRow("10^512") << p3 << 1 << quint64(0xe319a0aea60e91c7ULL) << 1637;
        QTest::newRow("10^4608") << p3 << 9 << quint64(0xae3511626ed559f0ULL) << 15244;
    }

    void powerTablesAreCorrectlyRounded()
    {
        QFETCH_GLOBAL(Backend, backend);
        QFETCH(PowerTable, table);
        QFETCH(int, index);
        QFETCH(quint64, significand);
        QFETCH(int, exponent);
        const auto [m, e] = bits(backend.power(table.which, index));
        // Significand and exponent are compared as integers, so an entry off by a single unit in
        // its last place fails.
        QCOMPARE(m, significand);
        QCOMPARE(e, exponent);
    }

    // Every table entry against 10^n worked out exactly in integers and
    // rounded to a 64-bit significand, ties to even.
    void powerTablesHoldTheNearestValues()
    {
        QFETCH_GLOBAL(Backend, backend);
        for (const PowerTable &table : kPowerTables) {
            for (int i = table.first; i < table.count; ++i) {
                // The index is turned into the power it stands for, so entry 15 of table 2 is
                // checked against 10^480.
                const int n = i * table.step;
                const auto [m, e] = nearestPowerOfTen(n);
                const auto [pm, pe] = bits(backend.power(table.which, i));
                QVERIFY2(pm == m && pe == e, qPrintable(QStringLiteral("10^%1").arg(n)));
            }
        }
    }

    void floatToStrDec_data()
    {
        QTest::addColumn<Extended>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("price") << 149.0_x << 0 << 2 << "149.00";
        QTest::newRow("10^35 in full") << 1e35_x << 0 << 2 << QString("1" + QString(35, u'0') + ".00");
        // This row and the next one enclose the change from plain digits to the exponent form.
        QTest::newRow("10^36 in full, 37 digits") << 1e36_x << 0 << 2 << QString("1" + QString(36, u'0') + ".00");
        QTest::newRow("2*10^36 in exponent form") << 2e36_x << 0 << 2 << " 2.0E+0036";
        QTest::newRow("1.56*10^41 cut, not rounded") << 1.56e41_x << 0 << 2 << " 1.5E+0041";
        QTest::newRow("negative exponent form") << -3.7e50_x << 0 << 2 << "-3.7E+0050";
        // The text is exactly 12 characters long, counting the leading blank where a minus sign
        // would go. Its last digit is rounded, 1.23456 to 1.235, unlike in the shorter form above.
        QTest::newRow("width 12 gives four digits") << 1.23456e40_x << 12 << 2 << " 1.235E+0040";
        QTest::newRow("largest extended") << Extended::fromBits(0x7ffe, ~0ULL) << 0 << 2 << " 1.1E+4932";
        // Halves go away from zero rather than to the even neighbour, which would be 2.
        QTest::newRow("nkst 0, 2.5 away from zero") << 2.5_x << 0 << 0 << "3";
        QTest::newRow("nkst 0, -2.5") << -2.5_x << 0 << 0 << "-3";
        QTest::newRow("nkst 0, 0.4") << 0.4_x << 0 << 0 << "0";
        QTest::newRow("nkst 0, -0.4 keeps its sign") << -0.4_x << 0 << 0 << "-0";
        QTest::newRow("negative zero") << -0.0_x << 0 << 2 << "-0.00";
        QTest::newRow("tiny negative") << -1e-30_x << 0 << 2 << "-0.00";
        QTest::newRow("carry into a new digit") << 9.995_x << 0 << 2 << "10.00";
        QTest::newRow("carry from 99.995") << 99.995_x << 0 << 2 << "100.00";
        QTest::newRow("19 digits from 10 to 16") << 12.3456789012345678_x << 0 << 18 << "12.345678901234567800";
        QTest::newRow("nkst 20") << 0.1_x << 0 << 20 << "0.10000000000000000000";
        QTest::newRow("decimals above 216 act as 216") << 1.0_x << 0 << 255 << QString("1." + QString(216, u'0'));
        QTest::newRow("padded to width") << 1.5_x << 8 << 2 << "    1.50";
        // Infinities carry their sign even when positive and ignore the number of decimals.
        QTest::newRow("plus infinity") << Extended::infinity() << 0 << 2 << "+Inf";
        QTest::newRow("minus infinity") << -Extended::infinity() << 0 << 2 << "-Inf";
        QTest::newRow("not a number") << Extended::fromBits(0x7fff, 0xc000000000000000ULL) << 6 << 2 << "   Nan";
        QTest::newRow("denormal") << Extended::fromBits(0, 1) << 0 << 2 << "0.00";
    }

    void floatToStrDec()
    {
        QFETCH_GLOBAL(Backend, backend);
        QFETCH(Extended, value);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(backend.write(value, width, decimals), text);
    }

    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<Extended>("value");
        // For a text that is not a number the value column is only a filler, since reading() stops
        // before it compares values.
        QTest::newRow("empty") << "" << false << 0.0_x;
        QTest::newRow("blanks only") << "   " << false << 0.0_x;
        QTest::newRow("sign only") << "-" << false << 0.0_x;
        // A point counts as a number even without digits, whereas a sign alone does not.
        QTest::newRow("lone point") << "." << true << 0.0_x;
        QTest::newRow("minus point is negative zero") << "-." << true << -0.0_x;
        QTest::newRow("minus zero") << "-0" << true << -0.0_x;
        QTest::newRow("leading blanks") << "  12" << true << 12.0_x;
        QTest::newRow("leading tab") << "\t12" << false << 0.0_x;
        QTest::newRow("trailing blank") << "12 " << false << 0.0_x;
        QTest::newRow("second point") << "1.2.3" << false << 0.0_x;
        QTest::newRow("minus inside") << "12-3" << false << 0.0_x;
        QTest::newRow("plus sign") << "+5" << true << 5.0_x;
        QTest::newRow("exponent") << "1e3" << true << 1000.0_x;
        QTest::newRow("exponent with sign") << "25E-1" << true << 2.5_x;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0_x;
        QTest::newRow("exponent sign without digits") << "1e+" << false << 0.0_x;
        QTest::newRow("exponent alone") << "e5" << true << 0.0_x;
        QTest::newRow("fraction digits") << "19.99" << true << 19.99_x;
        QTest::newRow("letter") << "1a" << false << 0.0_x;
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0661") << false << 0.0_x;
        // From an exponent of 5120 on the result is infinity. Smaller exponents that are still out
        // of range, such as 4933 or 5119, throw instead (readingOverflows).
        QTest::newRow("infinity from huge exponent") << "1e5120" << true << Extended::infinity();
        QTest::newRow("minus infinity") << "-2e6000" << true << -Extended::infinity();
        // An exponent too long for 32 bits must not wrap round to a small one.
        QTest::newRow("exponent beyond 32 bits") << "1e99999999999" << true << Extended::infinity();
        QTest::newRow("zero from tiny exponent") << "1e-5120" << true << 0.0_x;
        QTest::newRow("below denormals") << "1e-5000" << true << 0.0_x;
        // A zero stays zero whatever the exponent; multiplying it by infinity would give a NaN.
        QTest::newRow("zero mantissa, huge exponent") << "0e6000" << true << 0.0_x;
        QTest::newRow("negative zero, huge exponent") << "-0.000e9000" << true << -0.0_x;
        QTest::newRow("largest power of ten") << "1e4932" << true << 1e4932_x;
        QTest::newRow("many zeros after the point") << "0." + QString(10000, u'0') + "1" << true << 0.0_x;
        // The same value as "1e4932", reached through the digits instead of the exponent.
        QTest::newRow("4932 digits") << "1" + QString(4932, u'0') << true << 1e4932_x;
    }

    void reading()
    {
        QFETCH_GLOBAL(Backend, backend);
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(Extended, value);
        // Starts at a value no row expects, so a call that reports a number without storing it is
        // noticed.
        Extended read = 12345;
        QCOMPARE(backend.read(text, read), isNumber);
        if (!isNumber)
            return;
        QCOMPARE(isinf(read), isinf(value));
        // Compared separately because -0 == 0. For infinities the sign together with isinf() is
        // the whole check.
        QCOMPARE(signbit(read), signbit(value));
        if (isfinite(value))
            QCOMPARE(read, value);
    }

    void readingOverflows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("4933 digits") << "1" + QString(4933, u'0');
        // 12 × 10^4931 is 1.2 × 10^4932, just above the largest extended value of about 1.19 ×
        // 10^4932.
        QTest::newRow("1.2e4932 by digits") << "12" + QString(4931, u'0');
        QTest::newRow("exponent beyond range") << "1e4933";
        QTest::newRow("exponent just below the infinity limit") << "-1e5119";
        QTest::newRow("a megabyte of digits") << QString(1 << 20, u'7');
    }

    void readingOverflows()
    {
        QFETCH_GLOBAL(Backend, backend);
        QFETCH(QString, text);
        Extended read = 0;
        QVERIFY_THROWS_EXCEPTION(EOverflow, backend.read(text, read));
    }

    void notANumberNeverFaults()
    {
        QFETCH_GLOBAL(Backend, backend);
        // The whole text is checked before any arithmetic, so a text that is
        // not a number reads as zero even when its digits alone would overflow.
        Extended read = 0;
        QVERIFY(!backend.read(QString(6000, u'9') + u'x', read));
    }
};

// No application object is created, as nothing here needs widgets or an event loop.
QTEST_APPLESS_MAIN(tst_NumberText)
#include "tst_numbertext.moc"
