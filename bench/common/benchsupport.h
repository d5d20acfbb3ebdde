#pragma once

#include "ratioreporter.h"

#include <vector>

// Median, 99th percentile and maximum of sampled times (in whatever unit they were taken).
struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

// All zero for no samples.
Percentiles percentiles(std::vector<double> samples);

// Before the application object: the offscreen platform unless the environment names one, so
// that the figures do not depend on a desktop being there.
void useDefaultPlatform();

// Hands the command line to Google Benchmark and runs what it selects through `reporter`.
// False, with a message, when the command line holds arguments neither Qt nor Google Benchmark
// took.
bool runBenchmarks(int &argc, char **argv, RatioReporter &reporter);

// The whole of a benchmark program's main: platform, application object of type `App`
// (QGuiApplication, or QApplication where widgets are measured), the run, then
// `printFigures(const RatioReporter &)` for the program's own ratios and goals.
template <class App, class Figures> int benchMain(int argc, char **argv, Figures printFigures) {
    useDefaultPlatform();
    App app(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    printFigures(static_cast<const RatioReporter &>(reporter));
    return 0;
}
