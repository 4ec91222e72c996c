// SPDX-License-Identifier: GPL-3.0-or-later
// Keystroke to result: one character typed into the price field of the real
// main window, through the key filter, the insertion, the change event and
// the recalculation, until all five results are written. Alternates a digit
// and Backspace, so that every keystroke changes the price and every one
// recalculates. Prints the median (and the 90th percentile) in microseconds,
// once without and once with the window repainting the changed fields, and
// the recalculation alone (its texts already shown) for comparison. Runs
// offscreen unless a platform is set.
//
// The window computes with the backend this program was built with. Given the
// path of this benchmark built with the other backend (for example
// build-soft/bench/bench_keystroke next to build/bench/bench_keystroke), it
// runs that one too and shows both side by side.
#include "app/haupt.h"
#include "controls/NumEd.h"
#include "numbers/Arith.h"
#include "platform/ErrorBox.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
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

struct Figures
{
    QString backend;
    Spread typed;
    Spread painted;
    Spread recalc;
};

const char *const kMachineFlag = "--figures";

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
    const QStringList arguments = QApplication::arguments().mid(1);
    const bool machine = arguments.value(0) == QLatin1String(kMachineFlag);
    const QString other = machine ? QString() : arguments.value(0);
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
    Figures figures;
    figures.backend = STEUERLUPE_SOFT_EXTENDED ? QStringLiteral("software") : QStringLiteral("x87 unit");
    figures.typed = spreadOf(bench.run([] { }));
    figures.painted = spreadOf(bench.run([] { QApplication::processEvents(); }));

    std::vector<double> recalcMicros;
    QElapsedTimer timer;
    for (int i = 0; i < kKeystrokes; ++i) {
        timer.start();
        form.Recalculate();
        recalcMicros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    figures.recalc = spreadOf(recalcMicros);
    if (faults != 0)
        fail("a keystroke raised a fault");

    if (machine) {
        std::printf("%s;%.1f;%.1f;%.1f;%.1f;%.1f;%.1f\n", qPrintable(figures.backend), figures.typed.median,
                    figures.typed.p90, figures.painted.median, figures.painted.p90, figures.recalc.median,
                    figures.recalc.p90);
        return 0;
    }

    std::vector<Figures> rows{figures};
    if (!other.isEmpty()) {
        // The other backend's figures, measured by its own build of this benchmark.
        QProcess child;
        child.start(other, {QLatin1String(kMachineFlag)});
        if (!child.waitForFinished(300000) || child.exitCode() != 0)
            fail("the other backend's benchmark did not run");
        const QStringList parts = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split(u';');
        if (parts.size() != 7)
            fail("the other backend's benchmark gave no figures");
        rows.push_back({parts[0],
                        {parts[1].toDouble(), parts[2].toDouble()},
                        {parts[3].toDouble(), parts[4].toDouble()},
                        {parts[5].toDouble(), parts[6].toDouble()}});
    }

    std::printf("%d keystrokes timed (digit and Backspace alternating); median and 90th percentile in us\n",
                kKeystrokes);
    std::printf("%-10s %24s %24s %24s\n", "backend", "keystroke to results", "with window repainted",
                "recalculation alone");
    for (const Figures &row : rows)
        std::printf("%-10s %14.1f (p90 %5.1f) %14.1f (p90 %5.1f) %14.1f (p90 %5.1f)\n", qPrintable(row.backend),
                    row.typed.median, row.typed.p90, row.painted.median, row.painted.p90, row.recalc.median,
                    row.recalc.p90);
    bool met = true;
    for (const Figures &row : rows)
        met = met && row.typed.median < 1000.0;
    std::printf("goal: well under 1000 us to the results: %s\n", met ? "met" : "MISSED");
    return 0;
}
