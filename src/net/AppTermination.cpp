/*
 * Holds one process-wide flag and end procedure; the flag is set before the procedure runs, so
 * code called from it already sees the program as terminated.
 */
#include "AppTermination.h"

#include <QCoreApplication>
#include <utility>

namespace {

struct TTermination {
    TTerminateProc Proc;
    bool Terminated = false;
};

TTermination& Termination() {
    static TTermination termination;
    return termination;
}

void LeaveEventLoops() {
    // Without an application object there is no loop to leave.
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

} // namespace

TTerminateProc SetTerminateProc(TTerminateProc Proc) {
    Termination().Terminated = false;
    return std::exchange(Termination().Proc, std::move(Proc));
}

void TerminateApplication() {
    Termination().Terminated = true;
    if (Termination().Proc)
        Termination().Proc();
    else
        LeaveEventLoops();
}

bool ApplicationTerminated() {
    return Termination().Terminated;
}
