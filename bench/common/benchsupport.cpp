/*
 * Helpers shared by the benchmark programs: a nearest-rank summary of time samples, the default Qt
 * platform, and the handoff of the command line to Google Benchmark with the reporter's colour
 * taken from it first.
 */
#include "benchsupport.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <string>

Percentiles percentiles(std::vector<double> samples) {
    Percentiles r;
    if (samples.empty())
        return r;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    // Nearest rank with no interpolation: for 10 samples p50 is index 5 and p99 index 9, the
    // maximum; for 1000 samples p99 is index 990.
    r.p50 = samples[n / 2];
    r.p99 = samples[std::min(n - 1, size_t(double(n) * 0.99))];
    r.max = samples.back();
    return r;
}

void useDefaultPlatform() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool runBenchmarks(int &argc, char **argv, RatioReporter &reporter) {
    // Google Benchmark keeps its own colour setting to itself; a custom reporter reads it here.
    const std::string colorFlag = "--benchmark_color=";
    // Read before Initialize, which removes the flags it recognises from argv. Any other value,
    // such as "auto", keeps the terminal-based default.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.compare(0, colorFlag.size(), colorFlag) != 0)
            continue;
        const std::string value = arg.substr(colorFlag.size());
        if (value == "true" || value == "yes" || value == "1" || value == "always")
            reporter.setColor(true);
        else if (value == "false" || value == "no" || value == "0" || value == "never")
            reporter.setColor(false);
    }
    benchmark::Initialize(&argc, argv);
    // Anything Qt and Google Benchmark both left in argv is reported, and nothing runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}
