// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/Arith.h"

#include "ExtendedTestSupport.h"

#include <QTest>

#include <cmath>
#include <limits>

// Runs checked extended-precision operations on tabulated operands and compares the exception
// raised, or its absence, with the expected one. Faults are compared by message text, overflow by
// exception type. The tests depend on the arithmetic unit's control word, which initTestCase()
// sets once for the whole run; the control-word test disturbs it and sets it up again before it
// ends. Extended is registered as a metatype so that a data column can hold it.
Q_DECLARE_METATYPE(Extended)

// The checked operations raise exactly the faults the x87 unit raises with
// invalid operation, division by zero and overflow unmasked. The build under
// test is the optimised one, where flag reads would be unreliable.
class tst_Arith : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitArithmeticUnit(); }

#if STEUERLUPE_X87
    void controlWordIsExtendedNearest()
    {
        // Start from 53-bit precision, rounding toward zero, which the set-up must undo.
        unsigned short other = 0x0e7f;
        asm volatile("fldcw %0" : : "m"(other));
        // Bits 8 and 9 hold the precision, bits 10 and 11 the rounding mode: 0x0e00 is 53-bit
        // precision with truncation. This proves that the load took effect, so the check after
        // InitArithmeticUnit() means something.
        QCOMPARE(ArithmeticControlWord() & 0x0f00, 0x0e00);
        InitArithmeticUnit();
        QCOMPARE(ArithmeticControlWord() & 0x0f00, 0x0300); // 64-bit precision, nearest
        // A 64-bit significand is kept.
        QCOMPARE(Arith::add(1, Extended::fromBits(0x3fff - 63, 1ULL << 63)),
                 Extended::fromBits(0x3fff, (1ULL << 63) + 1));
    }
#endif

    void faults_data()
    {
        using enum Operation;
        QTest::addColumn<Operation>("op");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("fault");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("one / zero") << Divide << 1.0 << 0.0 << "Gleitkommadivision durch Null";
        QTest::newRow("-5 / -zero") << Divide << -5.0 << -0.0 << "Gleitkommadivision durch Null";
        QTest::newRow("zero / zero") << Divide << 0.0 << 0.0 << "Ungültige Gleitkommaoperation";
        QTest::newRow("inf - inf") << Subtract << inf << inf << "Ungültige Gleitkommaoperation";
        QTest::newRow("inf + -inf") << Add << inf << -inf << "Ungültige Gleitkommaoperation";
        QTest::newRow("zero * inf") << Multiply << 0.0 << inf << "Ungültige Gleitkommaoperation";
        QTest::newRow("inf / inf") << Divide << inf << inf << "Ungültige Gleitkommaoperation";
        // Dividing an infinity by zero is exact under IEEE 754, so it counts as neither a division
        // by zero nor an invalid operation.
        QTest::newRow("inf / zero is no fault") << Divide << inf << 0.0 << "";
        QTest::newRow("inf - 1 is no fault") << Subtract << inf << 1.0 << "";
        QTest::newRow("tiny * tiny underflows silently") << Multiply << 1e-300 << 1e-300 << "";
    }

    void faults()
    {
        QFETCH(Operation, op);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QString, fault);
        QString raised;
        try {
            // The result is dropped, since only the fault matters. Without one, raised stays null,
            // which compares equal to the table's empty string.
            Checked<Extended>(op, a, b);
        } catch (const EMathError &e) {
            raised = QString::fromUtf8(e.what());
        }
        QCOMPARE(raised, fault);
    }

    void extendedOverflowIsFault()
    {
        // The largest finite value: highest finite exponent, all significand bits set. Each
        // operation below doubles it.
        const Extended big = Extended::fromBits(0x7ffe, ~0ULL);
        QVERIFY_THROWS_EXCEPTION(EOverflow, Arith::mul(big, 2));
        QVERIFY_THROWS_EXCEPTION(EOverflow, Arith::add(big, big));
        QVERIFY_THROWS_EXCEPTION(EOverflow, Arith::div(big, 0.5));
    }

    void toDouble_data()
    {
        QTest::addColumn<Extended>("x");
        QTest::addColumn<bool>("overflows");
        const double largest = std::numeric_limits<double>::max();
        QTest::newRow("largest double") << Extended(largest) << false;
        // Above it by less than half its last place.
        QTest::newRow("just beyond, rounds down") << 1.79769313486231575e308_x << false;
        // The tie between the largest double and the next step lies near
        // 1.7976931348623158079e308; this value is just above it, the previous row's below.
        QTest::newRow("half a last place beyond, rounds up") << 1.797693134862315808e308_x << true;
        QTest::newRow("1e309") << 1e309_x << true;
        QTest::newRow("-1e400") << -1e400_x << true;
        QTest::newRow("infinity passes") << Extended::infinity() << false;
        QTest::newRow("1e-400 underflows silently") << 1e-400_x << false;
    }

    void toDouble()
    {
        QFETCH(Extended, x);
        QFETCH(bool, overflows);
        bool raised = false;
        try {
            const double d = Arith::toDouble(x);
            // A finite value that silently became infinite would fail here.
            QCOMPARE(std::isinf(d), isinf(x));
        } catch (const EOverflow &) {
            raised = true;
        }
        QCOMPARE(raised, overflows);
    }
};

// No application object is created, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(tst_Arith)
#include "tst_arith.moc"
