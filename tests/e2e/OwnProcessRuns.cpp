/*
 * Restarts the running test executable once per entry of Runs and gathers each child's verdict and
 * output. One loop both starts children, up to Parallel at a time, and polls those running; a
 * child leaves the list when it ends or its deadline passes, which frees a place for the next.
 * Results are sized up front and filled by index, so they follow the order of Runs, not the order
 * of finishing.
 */
#include "OwnProcessRuns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <memory>

namespace {

struct TRunning {
    size_t Index;
    std::unique_ptr<QProcess> Process;
    QDeadlineTimer Deadline;
};

std::unique_ptr<QProcess> Started(const TOwnProcessRun& Run) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = Run.Environment.begin(); it != Run.Environment.end(); ++it)
        environment.insert(it.key(), it.value());
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QCoreApplication::applicationFilePath(),
                   QStringList{QStringLiteral("--gtest_filter=") + Run.Filter} + Run.Arguments);
    return process;
}

} // namespace

std::vector<TOwnProcessResult> RunInOwnProcesses(const std::vector<TOwnProcessRun>& Runs, int Parallel,
                                                 int TimeoutSeconds) {
    std::vector<TOwnProcessResult> results(Runs.size());
    std::vector<TRunning> running;
    size_t next = 0;
    while (next < Runs.size() || !running.empty()) {
        // Parallel must be at least 1, or no child is started and the outer loop has nothing to
        // wait for.
        while (next < Runs.size() && static_cast<int>(running.size()) < Parallel) {
            running.push_back({next, Started(Runs[next]), QDeadlineTimer(TimeoutSeconds * 1000)});
            ++next;
        }
        for (auto it = running.begin(); it != running.end();) {
            QProcess& process = *it->Process;
            // The wait is also the loop's pause: with 4 children running, one pass takes up to
            // about 80 ms. It returns false for a process that is already over as well, hence the
            // look at the state.
            const bool ended = process.waitForFinished(20) || process.state() == QProcess::NotRunning;
            if (!ended && !it->Deadline.hasExpired()) {
                ++it;
                continue;
            }
            TOwnProcessResult& result = results[it->Index];
            result.Name = Runs[it->Index].Name;
            if (!ended) {
                process.kill();
                // Waits for the killed child to be gone, so that the read below gets the last of
                // its output.
                process.waitForFinished();
                result.Output = QStringLiteral("killed after %1 s\n").arg(TimeoutSeconds);
            }
            result.Output += QString::fromLocal8Bit(process.readAll());
            // The exit code means something only after a normal exit, so a crash is ruled out
            // first.
            result.Passed = ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
            it = running.erase(it);
        }
    }
    return results;
}
