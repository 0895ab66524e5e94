#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Each benchmark's measure, its goal and whether the run met it: the table scripts/bench prints.
struct TGoal {
    std::string Benchmark; // the benchmark's name as registered
    std::string Counter;   // the counter that holds its measure
    std::string Goal;      // as printed, e.g. "<= 2x"
    double Limit;          // the measure meets the goal at or below it
    std::string Unit;      // printed after the measure: "x" for a ratio, " ms" for a time
};

const std::vector<TGoal>& Goals();

// The console's report, plus every goal's measure kept for the table.
class TGoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Reports) override;
    void PrintTable() const;
    // A benchmark stopped with an error: the run proves nothing, and the program says so.
    bool Failed() const { return FFailed; }

private:
    struct TMeasured {
        std::string Benchmark;
        double Value;
    };
    std::vector<TMeasured> FMeasured;
    bool FFailed = false;
};
