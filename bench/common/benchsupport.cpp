#include "benchsupport.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>

Percentiles percentiles(std::vector<double> samples) {
    Percentiles r;
    if (samples.empty())
        return r;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    r.p50 = samples[n / 2];
    r.p99 = samples[std::min(n - 1, size_t(double(n) * 0.99))];
    r.max = samples.back();
    return r;
}

void useDefaultPlatform() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool runBenchmarks(int &argc, char **argv, benchmark::BenchmarkReporter &reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}
