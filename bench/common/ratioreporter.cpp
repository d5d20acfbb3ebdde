/*
 * A console reporter that also keeps per-iteration wall and CPU seconds for each kept run, keyed
 * by name and arguments and listed in first-report order. The printing methods only read this
 * store, so they are meant to be called after RunSpecifiedBenchmarks has finished.
 */
#include "ratioreporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// For function "BM_Stroke" and args "24" the key is "BM_Stroke/24"; a thread count is appended
// only when the name carries one.
std::string keyOf(const benchmark::BenchmarkReporter::Run &run) {
    const benchmark::BenchmarkName &n = run.run_name;
    std::string key = n.function_name;
    if (!n.args.empty())
        key += '/' + n.args;
    if (!n.threads.empty())
        key += '/' + n.threads;
    return key;
}

// A base of zero or less yields 0 instead of a division.
double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// Small ratios keep three significant digits, so that a speed-up of a thousand does not print
// as zero.
void printRatioValue(int width, double r) {
    // 0.00123 prints as 0.00123, while 12.345 prints as 12.35.
    std::printf(r < 1 ? "%*.3g" : "%*.2f", width, r);
}

bool terminalOutput() {
    const char *term = std::getenv("TERM");
    // Colour needs stdout to be a terminal and TERM to be set, non-empty and not "dumb".
    return isatty(fileno(stdout)) && term && *term && std::strcmp(term, "dumb") != 0;
}

} // namespace

RatioReporter::RatioReporter() {
    setColor(terminalOutput());
}

void RatioReporter::setColor(bool on) {
    output_options_ = on ? OO_ColorTabular : OO_Tabular;
}

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs) {
        if (r.error_occurred)
            continue;
        // With repetitions only the median aggregate is kept, and the individual repeated runs are
        // skipped.
        if (r.run_type == Run::RT_Aggregate) {
            if (r.aggregate_name != "median")
                continue;
        } else if (r.repetitions > 1) {
            continue;
        }
        // Aggregates carry times scaled so that dividing by their iterations gives one iteration.
        const double n = r.iterations > 0 ? double(r.iterations) : 1.0;
        const std::string key = keyOf(r);
        // A name reported again overwrites its time but keeps its first position in the order.
        if (!times.count(key))
            order.push_back(key);
        // Stored per iteration: 3 iterations totalling 0.6 s are stored as 0.2 s.
        times[key] = {r.real_accumulated_time / n, r.cpu_accumulated_time / n};
    }
}

const RatioReporter::Time *RatioReporter::find(const std::string &name) const {
    const auto it = times.find(name);
    return it == times.end() ? nullptr : &it->second;
}

bool RatioReporter::printRatio(const std::string &what, const std::string &ours, const std::string &base,
                               const char *goal) const {
    const Time *a = find(ours);
    const Time *b = find(base);
    if (!a || !b || b->wall <= 0)
        return false;
    // CPU time too: on a busy machine the wall clock of a single long run wanders.
    std::printf("%-44s wall ", what.c_str());
    printRatioValue(6, a->wall / b->wall);
    std::printf("  CPU ");
    printRatioValue(6, ratio(a->cpu, b->cpu));
    if (goal)
        std::printf("  (%s)", goal);
    std::printf("\n");
    return true;
}

bool RatioReporter::printRatioTable(const std::string &baseline, const char *ratioCaption,
                                    const char *rateCaption) const {
    const Time *base = find(baseline);
    if (!base || base->wall <= 0)
        return false;
    int width = 0;
    for (const std::string &name : order)
        width = std::max(width, int(name.size()));
    // Ratio columns are at least 8 wide, or the caption plus 2: "x raw read" gives 12.
    const int ratioWidth = std::max(8, int(std::string(ratioCaption).size()) + 2);
    std::printf("  %-*s %10s %*s %10s %*s", width, "", "wall ms", ratioWidth, ratioCaption, "CPU ms",
                ratioWidth, ratioCaption);
    if (rateCaption)
        std::printf(" %12s", rateCaption);
    std::printf("\n");
    for (const std::string &name : order) {
        const Time &t = times.at(name);
        std::printf("  %-*s %10.3f ", width, name.c_str(), t.wall * 1e3);
        printRatioValue(ratioWidth, t.wall / base->wall);
        std::printf(" %10.3f ", t.cpu * 1e3);
        printRatioValue(ratioWidth, ratio(t.cpu, base->cpu));
        if (rateCaption)
            std::printf(" %12.0f", t.wall > 0 ? 1.0 / t.wall : 0.0);
        std::printf("\n");
    }
    return true;
}
