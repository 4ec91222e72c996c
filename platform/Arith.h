#pragma once

#include <cfloat>
#include <stdexcept>

// The number type of the calculator: the x87 80-bit extended format.
static_assert(LDBL_MANT_DIG == 64, "Extended must be the x87 80-bit type (g++ on x86-64)");
using Extended = long double;

// Arithmetic faults. what() is the German text that the error box shows (UTF-8).
class EMathError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class EOverflow : public EMathError
{
public:
    EOverflow() : EMathError("Gleitkommaüberlauf") {}
};

class EZeroDivide : public EMathError
{
public:
    EZeroDivide() : EMathError("Gleitkommadivision durch Null") {}
};

class EInvalidOp : public EMathError
{
public:
    EInvalidOp() : EMathError("Ungültige Gleitkommaoperation") {}
};

// Sets the x87 unit to 64-bit precision and round-to-nearest. All exceptions stay
// masked in hardware: faults are detected by the checked operations below, which
// is reliable under optimisation where reading the status flags is not.
void InitArithmeticUnit();

// The x87 control word as it is now (for tests and diagnostics).
unsigned short ArithmeticControlWord();

// Checked extended arithmetic with the faults the x87 unit raises when invalid
// operation, division by zero and overflow are unmasked. Underflow and inexact
// results stay silent.
namespace Arith {
Extended add(Extended a, Extended b);
Extended sub(Extended a, Extended b);
Extended mul(Extended a, Extended b);
Extended div(Extended a, Extended b);
// Rounds to an IEEE double; a finite value beyond the double range is an overflow.
double toDouble(Extended x);
} // namespace Arith
