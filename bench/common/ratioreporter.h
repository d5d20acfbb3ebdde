#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the usual console table and keeps every benchmark's wall and CPU time per iteration,
// so that figures can be printed as ratios against a baseline measured in the same run.
//
// Results are keyed by function name and arguments ("BM_Stroke/24"); options such as
// "iterations:3" or "real_time" are left out of the key. When a benchmark runs with
// repetitions, its median stands for it. Failed runs are not kept.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    struct Time {
        double wall = 0; // seconds
        double cpu = 0;  // seconds
    };

    // Coloured only when stdout is a terminal, so that logs stay plain text.
    RatioReporter();
    void setColor(bool on);

    void ReportRuns(const std::vector<Run> &runs) override;

    // Null when the benchmark did not run (filtered out, or failed).
    const Time *find(const std::string &name) const;
    // In the order the benchmarks first reported.
    const std::vector<std::string> &names() const { return order; }

    // One line: `what`, then ours / base for wall and CPU time, then `goal` in brackets if given.
    // Prints nothing and returns false when either did not run or the base took no time.
    bool printRatio(const std::string &what, const std::string &ours, const std::string &base,
                    const char *goal = nullptr) const;

    // Every kept result against `baseline`: wall ms, wall ratio, CPU ms, CPU ratio, and with
    // `rateCaption` also how many iterations fit in a second of wall time. Prints nothing and
    // returns false when the baseline did not run or took no time.
    bool printRatioTable(const std::string &baseline, const char *ratioCaption,
                         const char *rateCaption = nullptr) const;

  private:
    std::map<std::string, Time> times;
    std::vector<std::string> order;
};
