#include "GoalTable.h"

#include <cstdio>

const std::vector<TGoal>& Goals() {
    static const std::vector<TGoal> goals = {
        {"BM_CodecUploadAgainstCopy", "ratio", "<= 2x", 2.0},
        {"BM_CodecUserInfoAgainstCopy", "ratio", "<= 2x", 2.0},
        {"BM_CallAgainstBareSocket", "ratio", "<= 1.2x", 1.2},
    };
    return goals;
}

void TGoalReporter::ReportRuns(const std::vector<Run>& Reports) {
    ConsoleReporter::ReportRuns(Reports);
    for (const Run& run : Reports)
        for (const TGoal& goal : Goals())
            if (run.benchmark_name().rfind(goal.Benchmark, 0) == 0)
                if (auto counter = run.counters.find(goal.Counter); counter != run.counters.end())
                    FMeasured.push_back({goal.Benchmark, counter->second.value});
}

void TGoalReporter::PrintTable() const {
    std::printf("\n%-32s %12s %10s %5s\n", "benchmark", "measure", "goal", "met");
    for (const TGoal& goal : Goals())
        for (const TMeasured& measured : FMeasured)
            if (measured.Benchmark == goal.Benchmark)
                std::printf("%-32s %11.2fx %10s %5s\n", goal.Benchmark.c_str(), measured.Value, goal.Goal.c_str(),
                            measured.Value <= goal.Limit ? "yes" : "no");
}
