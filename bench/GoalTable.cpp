/*
 * Holds the limits the benchmarks are judged by and collects their measures as results come in.
 * ReportRuns passes each batch to the console, then keeps the counters that a goal names;
 * PrintTable joins them to the goals by name, so it belongs after the run. A missed limit only
 * prints "no", while an error in a run sets the flag behind the exit code.
 */
#include "GoalTable.h"

#include <cstdio>

const std::vector<TGoal>& Goals() {
    static const std::vector<TGoal> goals = {
        {"BM_CodecUploadAgainstCopy", "ratio", "<= 2x", 2.0, "x"},
        {"BM_CodecUserInfoAgainstCopy", "ratio", "<= 2x", 2.0, "x"},
        {"BM_CallAgainstBareSocket", "ratio", "<= 1.2x", 1.2, "x"},
        {"BM_GroupSignAgainstServer/10", "ratio", "<= 1.5x", 1.5, "x"},
        {"BM_GroupSignAgainstServer/50", "ratio", "<= 1.5x", 1.5, "x"},
        {"BM_LongListPageClientTime", "client_ms", "<= 16 ms", 16.0, " ms"},
        {"BM_StartUpClientTime", "client_ms", "<= 1000 ms", 1000.0, " ms"},
    };
    return goals;
}

void TGoalReporter::ReportRuns(const std::vector<Run>& Reports) {
    ConsoleReporter::ReportRuns(Reports);
    for (const Run& run : Reports) {
        FFailed = FFailed || run.error_occurred;
        // Names are compared by prefix because the library appends run settings:
        // "BM_GroupSignAgainstServer/10" also has to match
        // "BM_GroupSignAgainstServer/10/iterations:1".
        for (const TGoal& goal : Goals())
            if (run.benchmark_name().rfind(goal.Benchmark, 0) == 0)
                if (auto counter = run.counters.find(goal.Counter); counter != run.counters.end())
                    FMeasured.push_back({goal.Benchmark, counter->second.value});
    }
}

void TGoalReporter::PrintTable() const {
    std::printf("\n%-32s %12s %11s %5s\n", "benchmark", "measure", "goal", "met");
    // Rows follow the order of the goals, and a goal without a measure, as when its benchmark was
    // filtered out, gets no row.
    for (const TGoal& goal : Goals())
        for (const TMeasured& measured : FMeasured)
            if (measured.Benchmark == goal.Benchmark) {
                char value[32];
                std::snprintf(value, sizeof value, "%.2f%s", measured.Value, goal.Unit.c_str());
                std::printf("%-32s %12s %11s %5s\n", goal.Benchmark.c_str(), value, goal.Goal.c_str(),
                            measured.Value <= goal.Limit ? "yes" : "no");
            }
}
