// The benchmarks' main: the program's own application object on the offscreen platform (the
// broker, halvod's process and the program's start need one), Google Benchmark's run, then the
// table of goals.
#include "GoalTable.h"

#include "platform/Application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TGoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
