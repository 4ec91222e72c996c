#include "controls/NumEd.h"

#include "platform/ErrorBox.h"
#include "platform/Locale.h"

#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Power-of-ten tables, correctly rounded to extended: glibc's strtold rounds
// to nearest, so each entry is the extended value nearest to its power.
struct PowerTables
{
    std::array<Extended, 32> p1{};
    std::array<Extended, 16> p2{};
    std::array<Extended, 10> p3{};

    PowerTables()
    {
        for (int i = 0; i < 32; ++i)
            p1[i] = std::strtold(("1e" + std::to_string(i)).c_str(), nullptr);
        for (int i = 0; i < 16; ++i)
            p2[i] = std::strtold(("1e" + std::to_string(32 * i)).c_str(), nullptr);
        for (int i = 0; i < 10; ++i)
            p3[i] = std::strtold(("1e" + std::to_string(512 * i)).c_str(), nullptr);
    }
};

const PowerTables &powers()
{
    static const PowerTables tables;
    return tables;
}

constexpr int kMaxDecimals = 216;
constexpr long long kScaleLimit = 5120;
constexpr Extended kTenTo17 = 100000000000000000.0L;       // exact in 64 bits
constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

Extended PowerOfTen1(int i)
{
    return powers().p1.at(i);
}

Extended PowerOfTen2(int i)
{
    return powers().p2.at(i);
}

Extended PowerOfTen3(int i)
{
    return powers().p3.at(i);
}

Extended Scale10(Extended value, long long k)
{
    if (k >= kScaleLimit)
        return value < 0 ? -HUGE_VALL : HUGE_VALL;
    if (k <= -kScaleLimit)
        return value * 0.0L;
    const auto &p = powers();
    const long long j = k < 0 ? -k : k;
    auto step = [&](Extended factor) {
        value = k > 0 ? Arith::mul(value, factor) : value / factor;
    };
    step(p.p1[j % 32]);
    if ((j / 32) % 16 != 0)
        step(p.p2[(j / 32) % 16]);
    if (j / 512 != 0)
        step(p.p3[j / 512]);
    return value;
}

QString ReplaceChar(const QString &s, QChar from, QChar to)
{
    if (from == to)
        return s;
    QString copy = s;
    copy.replace(from, to);
    return copy;
}

QString FloatToStrDec(Extended value, int width, int decimals)
{
    const int d = decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
    width = width < 0 ? 0 : (width > 255 ? 255 : width);
    std::string text;

    if (std::isnan(value)) {
        text = "Nan";
    } else if (std::isinf(value)) {
        text = std::signbit(value) ? "-Inf" : "+Inf";
    } else {
        const bool negative = std::signbit(value);
        Extended a = std::fabs(value);

        // Decimal exponent: divide by powers of ten until a lies in [1, 16).
        int e = 0;
        if (a >= 10) {
            for (;;) {
                const int b = std::ilogb(a);
                const int k = static_cast<int>((static_cast<long long>(b) * 19728) >> 16);
                if (k == 0)
                    break;
                e += k;
                a = Scale10(a, -k);
            }
        }

        // Digits: digit[0] is the lead digit (1 only for a in [10, 16)), digits
        // 1 to 18 come from a × 10^17, the rest are zeros; then digit n is
        // rounded half up by digit n + 1.
        std::array<char, 2 + 36 + kMaxDecimals + 2> digit{};
        auto makeDigits = [&](int n) {
            digit.fill(0);
            std::uint64_t N = static_cast<std::uint64_t>(std::llrint(a * kTenTo17));
            if (N >= kTenTo18) {
                digit[0] = 1;
                N -= kTenTo18;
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

bool TextToFloat(const QString &text, Extended &value)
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
    while (p != end && isDigit(*p))
        ++p;
    const QChar *const intEnd = p;
    const QChar *fracStart = p;
    const QChar *fracEnd = p;
    if (p != end && *p == u'.') {
        fracStart = ++p;
        while (p != end && isDigit(*p))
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
        if (p == end || !isDigit(*p))
            return false;
        // Exponents beyond any representable value saturate; they give an
        // infinity or zero (or an overflow fault) like any other huge exponent.
        for (; p != end && isDigit(*p); ++p)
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
    Extended v = 0;
    auto accumulate = [&](const QChar *from, const QChar *to) {
        for (const QChar *q = from; q != to; ++q) {
            const unsigned digit = q->unicode() - u'0';
            if (wholeDigits < 19) {
                whole = whole * 10 + digit;
                if (whole != 0)
                    ++wholeDigits;
                v = static_cast<Extended>(whole);
            } else {
                v = v * 10;
                v = v + static_cast<Extended>(digit);
            }
        }
    };
    accumulate(intStart, intEnd);
    accumulate(fracStart, fracEnd);
    if (std::isinf(v))
        throw EOverflow();
    // A zero mantissa is zero whatever the exponent says.
    if (v != 0)
        v = Scale10(v, exponent - (fracEnd - fracStart));
    value = negative ? -v : v;
    return true;
}

TEdit2::TEdit2(QWidget *parent)
    : QLineEdit(parent)
{
}

TNumEditQ::TNumEditQ(QWidget *parent)
    : TEdit2(parent)
{
    resize(81, height());
    SetValue(0);
}

void TNumEditQ::setNkst(int nkst)
{
    m_nkst = nkst < 0 ? 0 : (nkst > 255 ? 255 : nkst);
}

void TNumEditQ::SetValue(Extended value)
{
    setText(ReplaceChar(FloatToStrDec(value, 0, m_nkst), u'.', DecimalSeparator()));
}

Extended TNumEditQ::GetValue() const
{
    Extended value = 0;
    if (!TextToFloat(ReplaceChar(text(), u',', u'.'), value))
        return 0;
    return value;
}

bool TNumEditQ::IsAllowedChar(QChar ch)
{
    const char16_t c = ch.unicode();
    return c < 32 || c == u',' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}

namespace {

// The filter judges printable characters only. Keys whose text is a control
// character (Backspace "\b", Tab, Return "\r", Escape, and Delete "\x7f" as
// real keyboards send it) are editing keys and go to the edit unchanged.
bool refused(char32_t c)
{
    if (QChar::category(c) == QChar::Other_Control)
        return false;
    return c > 0xFFFF || !TNumEditQ::IsAllowedChar(QChar(char16_t(c)));
}

// Typed text keeps only the characters of a number and the control characters.
QString allowedPart(const QString &typed)
{
    QString kept;
    kept.reserve(typed.size());
    for (char32_t c : typed.toUcs4()) {
        if (!refused(c))
            kept.append(QChar::fromUcs4(c));
    }
    return kept;
}

} // namespace

void TNumEditQ::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier);
    const bool shortcut = mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
    const QString typed = event->text();
    if (!shortcut && !typed.isEmpty()) {
        const QString kept = allowedPart(typed);
        if (kept.size() != typed.size()) {
            // A refused character is dropped: it reaches neither the text nor
            // the key handlers further up.
            if (!kept.isEmpty() && !isReadOnly())
                insert(kept);
            event->accept();
            return;
        }
    }
    TEdit2::keyPressEvent(event);
}

void TNumEditQ::inputMethodEvent(QInputMethodEvent *event)
{
    // Dead keys and compose sequences arrive as committed text, not as key presses.
    const QString committed = event->commitString();
    const QString kept = allowedPart(committed);
    if (kept.size() == committed.size()) {
        TEdit2::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    TEdit2::inputMethodEvent(&filtered);
    event->accept();
}

void TNumEditQ::focusOutEvent(QFocusEvent *event)
{
    // Only a move to another control of the window (or to the window itself)
    // leaves the field; deactivating the window, a popup or the menu bar does not.
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        break;
    default:
        guarded([this] { SetValue(GetValue()); });
        break;
    }
    TEdit2::focusOutEvent(event);
}

void TNumEditQ::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        ReadDecimalSeparator();
    TEdit2::changeEvent(event);
}
