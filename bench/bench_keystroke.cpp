// Keystroke to result: one character typed into the price field of the real
// main window, through the key filter, the insertion, the change event and
// the recalculation, until all five results are written. Alternates a digit
// and Backspace, so that every keystroke changes the price and every one
// recalculates. Prints the median (and the 90th percentile) in microseconds,
// once without and once with the window repainting the changed fields, and
// the recalculation alone (its texts already shown) for comparison. Runs
// offscreen unless a platform is set.
#include "app/haupt.h"
#include "controls/NumEd.h"
#include "platform/Arith.h"
#include "platform/ErrorBox.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kKeystrokes = 2001;
constexpr int kWarmUp = 100;

const char *const kResultNames[] = {"AktMwstEdit", "NettoPreisEdit", "NeuerPreisEdit", "PreisIncAbsEdit",
                                    "PreisIncProzEdit"};

struct Spread
{
    double median;
    double p90;
};

Spread spreadOf(std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[micros.size() * 9 / 10]};
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_keystroke: %s\n", what);
    std::exit(1);
}

class Bench
{
public:
    explicit Bench(TForm1 &form)
    {
        m_price = form.findChild<TNumEditQ *>(QStringLiteral("AktPreisEdit"));
        for (const char *name : kResultNames)
            m_results.push_back(form.findChild<TNumEditQ *>(QLatin1String(name)));
        if (!m_price || std::count(m_results.begin(), m_results.end(), nullptr) != 0)
            fail("controls not found");
    }

    // One keystroke: the digit on even counts, Backspace on odd ones.
    void keystroke(int i)
    {
        if (i % 2 == 0)
            QTest::keyClick(m_price, Qt::Key_7, Qt::NoModifier);
        else
            QTest::keyClick(m_price, Qt::Key_Backspace);
    }

    // What the window shows after keystroke i: the price and the five results.
    QStringList shown() const
    {
        QStringList texts{m_price->text()};
        for (const TNumEditQ *result : m_results)
            texts.append(result->text());
        return texts;
    }

    // Times kKeystrokes keystrokes; after each one, paint() may repaint.
    template<typename Paint>
    std::vector<double> run(Paint &&paint)
    {
        // The texts after a digit and after Backspace differ in every field
        // but the rate fields; each timed keystroke must show the right one.
        keystroke(0);
        const QStringList afterDigit = shown();
        keystroke(1);
        const QStringList afterBackspace = shown();
        if (afterDigit == afterBackspace || afterDigit.mid(1) == afterBackspace.mid(1))
            fail("a keystroke did not change the results");

        for (int i = 0; i < kWarmUp; ++i) {
            keystroke(i);
            paint();
        }
        std::vector<double> micros;
        micros.reserve(kKeystrokes);
        QElapsedTimer timer;
        for (int i = 0; i < kKeystrokes; ++i) {
            timer.start();
            keystroke(i);
            paint();
            micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
            if (shown() != (i % 2 == 0 ? afterDigit : afterBackspace))
                fail("the results do not match the price");
        }
        if (kKeystrokes % 2 == 1)
            keystroke(1); // the last one was a digit: back to the start text
        return micros;
    }

private:
    TNumEditQ *m_price = nullptr;
    std::vector<TNumEditQ *> m_results;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    InitArithmeticUnit();
    SetDecimalSeparator(u',');
    QApplication app(argc, argv);
    int faults = 0;
    ErrorBox::setHandler([&faults](const QString &, const QString &) { ++faults; });

    TForm1 form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        fail("the window did not become active");
    auto *price = form.findChild<TNumEditQ *>(QStringLiteral("AktPreisEdit"));
    price->setFocus(Qt::TabFocusReason);
    price->end(false);
    QApplication::processEvents();

    Bench bench(form);
    const Spread typed = spreadOf(bench.run([] {}));
    const Spread painted = spreadOf(bench.run([] { QApplication::processEvents(); }));

    std::vector<double> recalcMicros;
    QElapsedTimer timer;
    for (int i = 0; i < kKeystrokes; ++i) {
        timer.start();
        form.Recalculate();
        recalcMicros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    const Spread recalc = spreadOf(recalcMicros);
    if (faults != 0)
        fail("a keystroke raised a fault");

    std::printf("%-40s%d (digit and Backspace alternating)\n", "keystrokes timed:", kKeystrokes);
    std::printf("%-40smedian %.1f us, 90th percentile %.1f us\n", "keystroke to five results written:",
                typed.median, typed.p90);
    std::printf("%-40smedian %.1f us, 90th percentile %.1f us\n", "the same, with the window repainted:",
                painted.median, painted.p90);
    std::printf("%-40smedian %.1f us, 90th percentile %.1f us\n", "the recalculation alone (texts shown):",
                recalc.median, recalc.p90);
    std::printf("goal: well under 1000 us to the results: %s\n", typed.median < 1000.0 ? "met" : "MISSED");
    return 0;
}
