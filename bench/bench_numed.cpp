// SPDX-License-Identifier: GPL-3.0-or-later
// Number conversions of the numeric field against glibc on the same 100,000
// price values: FloatToStrDec(v, 0, 2) against snprintf("%.2Lf"), and the
// reading of the price texts against strtold. Runs every backend built into
// the program (the x87 unit and the software type side by side where both
// are) and prints the medians of repeated runs and their ratios to glibc
// (below 1: ours is faster).
#include "numbers/NumberText.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kValues = 100000;
constexpr int kRuns = 11;

template<typename Body>
double medianMs(Body &&body)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

struct Prices
{
    std::vector<long> cents;
    std::vector<std::string> texts;
    std::vector<QString> qtexts;
};

volatile std::size_t sink = 0;

struct Times
{
    double write;
    double read;
};

template<typename X>
Times measure(const Prices &prices)
{
    std::vector<X> values;
    for (long c : prices.cents)
        values.push_back(X(c) / 100);
    const double write = medianMs([&] {
        for (const X &v : values)
            sink = sink + static_cast<std::size_t>(FloatToStrDec<X>(v, 0, 2).size());
    });
    const double read = medianMs([&] {
        X v = 0;
        for (const QString &t : prices.qtexts)
            sink = sink + static_cast<std::size_t>(TextToFloat(t, v) && v > 0);
    });
    return {write, read};
}

} // namespace

int main()
{
    InitArithmeticUnit();
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<long> cents(0, 99999999);
    Prices prices;
    for (int i = 0; i < kValues; ++i) {
        const long c = cents(random);
        prices.cents.push_back(c);
        prices.texts.push_back(std::to_string(c / 100) + "." + std::to_string(100 + c % 100).substr(1));
        prices.qtexts.push_back(QString::fromStdString(prices.texts.back()));
    }

    // glibc on the same values, as long double where that is the x87 type.
    const double glibcWrite = medianMs([&] {
        char buffer[64];
        for (long c : prices.cents)
            sink = sink
                + static_cast<std::size_t>(
                       std::snprintf(buffer, sizeof buffer, "%.2Lf", static_cast<long double>(c) / 100));
    });
    const double glibcRead = medianMs([&] {
        for (const std::string &t : prices.texts)
            sink = sink + static_cast<std::size_t>(std::strtold(t.c_str(), nullptr) > 0);
    });

    std::printf("%d values, medians of %d runs; glibc: snprintf %.2f ms, strtold %.2f ms\n", kValues, kRuns, glibcWrite,
                glibcRead);
    std::printf("%-10s %24s %24s\n", "backend", "FloatToStrDec (ratio)", "TextToFloat (ratio)");
    auto report = [&](const char *backend, Times t) {
        std::printf("%-10s %15.2f ms (%4.2f) %15.2f ms (%4.2f)\n", backend, t.write, t.write / glibcWrite, t.read,
                    t.read / glibcRead);
    };
#if STEUERLUPE_X87
    report("x87 unit", measure<HardExtended>(prices));
#endif
#if STEUERLUPE_WITH_SOFT_EXTENDED
    report("software", measure<SoftExtended>(prices));
#endif
    return 0;
}
