#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

// Tests of this test program run again in processes of their own: the program starts as the
// real one does, once per process, with the switches a run needs on its command line.
struct TOwnProcessRun {
    QString Name;   // what a failure is reported as
    QString Filter; // the tests to run
    QStringList Arguments;
    QMap<QString, QString> Environment; // besides this process's
};

struct TOwnProcessResult {
    QString Name;
    bool Passed = false;
    QString Output; // standard output and error
};

// Each run, at most Parallel at once; a run still going after TimeoutSeconds is killed and fails.
std::vector<TOwnProcessResult> RunInOwnProcesses(const std::vector<TOwnProcessRun>& Runs, int Parallel,
                                                 int TimeoutSeconds);
