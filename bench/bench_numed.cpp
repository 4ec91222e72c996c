// Number conversions of the numeric field against glibc on the same 100,000
// price values: FloatToStrDec(v, 0, 2) against snprintf("%.2Lf"), and the
// reading of the price texts against strtold. Prints the medians of repeated
// runs and their ratios (below 1: ours is faster).
#include "controls/NumEd.h"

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

} // namespace

int main()
{
    InitArithmeticUnit();
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<long> cents(0, 99999999);
    std::vector<Extended> values;
    std::vector<std::string> texts;
    std::vector<QString> qtexts;
    for (int i = 0; i < kValues; ++i) {
        const long c = cents(random);
        values.push_back(static_cast<Extended>(c) / 100);
        texts.push_back(std::to_string(c / 100) + "." + std::to_string(100 + c % 100).substr(1));
        qtexts.push_back(QString::fromStdString(texts.back()));
    }

    volatile std::size_t sink = 0;
    const double oursWrite = medianMs([&] {
        for (Extended v : values)
            sink = sink + static_cast<std::size_t>(FloatToStrDec(v, 0, 2).size());
    });
    const double glibcWrite = medianMs([&] {
        char buffer[64];
        for (Extended v : values)
            sink = sink + static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%.2Lf", v));
    });
    const double oursRead = medianMs([&] {
        Extended v = 0;
        for (const QString &t : qtexts)
            sink = sink + static_cast<std::size_t>(TextToFloat(t, v) && v > 0);
    });
    const double glibcRead = medianMs([&] {
        for (const std::string &t : texts)
            sink = sink + static_cast<std::size_t>(std::strtold(t.c_str(), nullptr) > 0);
    });

    std::printf("write %d values: FloatToStrDec %.2f ms, snprintf %.2f ms, ratio %.2f\n", kValues, oursWrite,
                glibcWrite, oursWrite / glibcWrite);
    std::printf("read  %d texts:  TextToFloat   %.2f ms, strtold  %.2f ms, ratio %.2f\n", kValues, oursRead,
                glibcRead, oursRead / glibcRead);
    return 0;
}
