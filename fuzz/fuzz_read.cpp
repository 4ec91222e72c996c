// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the text of a numeric field: read it (TextToFloat, GetValue),
// leave the field twice (the rewrite SetValue(GetValue())) and compare every
// outcome with the plain reference implementation. A fault is allowed only as
// the overflow that the reading rules give.
//
// Input: byte 0 is the field's Nkst; byte 1 holds flags (bit 0: "." instead of
// "," as the decimal separator; bit 1: the text is Latin-1 instead of UTF-8);
// the remaining bytes are the text.
#include "controls/NumEd.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceNumbers.h"
#include "numbers/NumberText.h"
#include "platform/ErrorBox.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QFocusEvent>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

using namespace FuzzCheck;

namespace {

struct Harness
{
    int argc = 1;
    char name[10] = "fuzz_read";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TNumEditQ> field;
    QString errorText;

    Harness()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Font warnings of the offscreen platform would drown libFuzzer's report.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(message));
        });
        app = std::make_unique<QApplication>(argc, argv);
        InitArithmeticUnit();
        ErrorBox::setHandler([this](const QString &, const QString &text) { errorText = text; });
        field = std::make_unique<TNumEditQ>();
    }
};

Harness &harness()
{
    static Harness h;
    return h;
}

const QString overflowText = QStringLiteral("Gleitkommaüberlauf.");

QString withPoint(const QString &s)
{
    return QString(s).replace(u',', u'.');
}

// TextToFloat against the reference on one text.
void checkReading(const QString &text)
{
    const Reference::ReadResult expected = Reference::read(text);
    Extended value = 0;
    bool isNumber = false;
    bool overflow = false;
    try {
        isNumber = TextToFloat(text, value);
    } catch (const EOverflow &) {
        overflow = true;
    }
    const QByteArray details = describe(text) + " gave " + describe(value) + (overflow ? " (overflow)" : "")
        + ", reference " + describe(expected.value);
    switch (expected.kind) {
    case Reference::ReadResult::NotANumber:
        require(!isNumber && !overflow, "a text that is not a number is read as not a number, without a fault",
                details);
        break;
    case Reference::ReadResult::Number:
        require(isNumber && !overflow && sameValue(value, expected.value), "reading agrees with the reference",
                details);
        break;
    case Reference::ReadResult::Overflow:
        require(overflow, "a number beyond the extended range faults with an overflow", details);
        break;
    case Reference::ReadResult::Unspecified:
        require(isNumber || overflow, "a number with an open value still reads as a number or overflows", details);
        break;
    }
}

// A plain decimal with at most 19 significant digits and a scale of at most
// 10^±27 is one exactly representable integer times or divided by one exactly
// representable power of ten: a single rounding, so the result must be the
// correctly rounded value (Extended::fromLiteral, glibc's strtold on the x87 unit).
void checkAgainstStrtold(const QString &text, Extended value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int mantissaDigits = 0;
    int significant = 0;
    long long fraction = 0;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            inFraction = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        ++mantissaDigits;
        if (significant > 0 || c != u'0')
            ++significant;
        if (inFraction)
            ++fraction;
    }
    long long exponent = 0;
    if (i < text.size()) {
        bool ok = false;
        exponent = text.mid(i + 1).toLongLong(&ok);
        if (!ok || text.mid(i + 1).size() > 12)
            return;
    }
    const long long scale = exponent - fraction;
    if (mantissaDigits == 0 || significant > 19 || scale > 27 || scale < -27)
        return;
    const QByteArray latin1 = text.toLatin1();
    const Extended expected = Extended::fromLiteral(latin1.constData());
    require(sameValue(value, expected), "a short plain decimal reads as strtold reads it",
            describe(text) + " gave " + describe(value) + ", strtold " + describe(expected));
}

// Leaves the field once and checks the rewrite against the reference. Returns
// the value read when it was a number the rules fix.
bool leaveAndCheck(Harness &h, Extended &readValue)
{
    TNumEditQ &field = *h.field;
    const QString before = field.text();
    const Reference::ReadResult expected = Reference::read(withPoint(before));
    h.errorText.clear();
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&field, &leave);
    const QString after = field.text();
    const QByteArray details = describe(before) + " became " + describe(after) + ", error " + describe(h.errorText)
        + ", Nkst " + QByteArray::number(field.Nkst());

    auto written = [&](Extended value) {
        return Reference::write(value, 0, field.Nkst()).replace(u'.', DecimalSeparator());
    };
    switch (expected.kind) {
    case Reference::ReadResult::NotANumber:
        require(h.errorText.isEmpty() && after == written(0), "a text that is not a number is rewritten as zero",
                details);
        return false;
    case Reference::ReadResult::Number:
        require(h.errorText.isEmpty() && after == written(expected.value), "the rewrite agrees with the reference",
                details + ", reference " + describe(written(expected.value)));
        readValue = expected.value;
        return true;
    case Reference::ReadResult::Overflow:
        require(h.errorText == overflowText && after == before, "an overflow is reported and leaves the text alone",
                details);
        return false;
    case Reference::ReadResult::Unspecified:
        require(h.errorText.isEmpty() ? after.size() <= 255 : (h.errorText == overflowText && after == before),
                "a number with an open value is rewritten or reported as an overflow", details);
        return false;
    }
    return false;
}

// Texts whose last digit the writer rounded (exponent form, or at most 17
// digits in all) come back unchanged from another rewrite: reading them costs
// at most a few units in the last binary place, which the half-up rounding of
// the next writing absorbs. Longer texts show the 18th significant digit
// itself, which such an error can move; the rules allow that.
bool rewriteMustBeStable(const QString &text)
{
    if (text.contains(u'E'))
        return true;
    int digits = 0;
    for (const QChar c : text)
        digits += c >= u'0' && c <= u'9';
    return digits <= 17;
}

// A number text as its significant digits and the power of ten of the first:
// "1,3E+0036" and "1300…000,00" both give ("13", 36).
std::pair<QString, long long> decimalValue(const QString &text)
{
    const QString t = withPoint(text).trimmed();
    const qsizetype e = t.indexOf(u'E');
    const QString mantissa = e < 0 ? t : t.left(e);
    long long exponent = e < 0 ? 0 : t.mid(e + 1).toLongLong();
    const qsizetype point = mantissa.indexOf(u'.');
    QString digits = mantissa;
    digits.remove(u'.').remove(u'-');
    exponent += (point < 0 ? mantissa.size() : point) - (mantissa.startsWith(u'-') ? 1 : 0) - 1;
    while (digits.startsWith(u'0')) {
        digits.remove(0, 1);
        --exponent;
    }
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return {digits, digits.isEmpty() ? 0 : exponent};
}

// The writer picks the exponent form by the binary exponent: 1.3 × 10^36 lies
// below 2^120 and is written with all 37 digits, 1.345 × 10^36 lies above and
// is written as 1,3E+0036, which then reads as 1.3 × 10^36. So at E+0036 the
// form may change once; the number it shows must not.
bool allowedFormChange(const QString &rewritten, const QString &again)
{
    return rewritten.contains(QStringLiteral("E+0036")) && !again.contains(u'E')
        && decimalValue(rewritten) == decimalValue(again);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    Harness &h = harness();
    const int nkst = data[0];
    const bool pointSeparator = data[1] & 1;
    const bool latin1 = data[1] & 2;
    const char *bytes = reinterpret_cast<const char *>(data + 2);
    const auto length = static_cast<qsizetype>(size - 2);
    const QString text = latin1 ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);

    checkReading(text);
    checkReading(withPoint(text));

    SetDecimalSeparator(pointSeparator ? u'.' : u',');
    TNumEditQ &field = *h.field;
    field.setNkst(nkst);
    field.setText(text);

    // GetValue: a fault only as the overflow, a text that is not a number is +0.
    const Reference::ReadResult expected = Reference::read(withPoint(field.text()));
    Extended value = 0;
    bool overflow = false;
    try {
        value = field.GetValue();
    } catch (const EOverflow &) {
        overflow = true;
    }
    const QByteArray got = describe(field.text()) + " gave " + describe(value) + (overflow ? " (overflow)" : "");
    switch (expected.kind) {
    case Reference::ReadResult::NotANumber:
        require(!overflow && sameValue(value, 0), "GetValue of a text that is not a number is +0", got);
        break;
    case Reference::ReadResult::Number:
        require(!overflow && sameValue(value, expected.value), "GetValue agrees with the reference", got);
        checkAgainstStrtold(withPoint(field.text()), value);
        break;
    case Reference::ReadResult::Overflow:
        require(overflow, "GetValue of a number beyond the extended range faults with an overflow", got);
        break;
    case Reference::ReadResult::Unspecified:
        break;
    }

    Extended first = 0;
    if (!leaveAndCheck(h, first))
        return 0;
    const QString rewritten = field.text();
    require(rewritten.size() <= 255, "a rewritten text has at most 255 characters", describe(rewritten));
    Extended second = 0;
    leaveAndCheck(h, second);
    if (isfinite(first) && rewriteMustBeStable(rewritten))
        require(field.text() == rewritten || allowedFormChange(rewritten, field.text()),
                "rewriting a rewritten text changes nothing",
                describe(text) + " became " + describe(rewritten) + ", then " + describe(field.text()) + ", Nkst "
                    + QByteArray::number(nkst));
    return 0;
}
