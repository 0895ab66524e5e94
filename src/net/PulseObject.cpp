/*
 * Answers a failed keep-alive by sending another from inside the error handler, so a run of
 * failures becomes nested PulseError calls on one shared object. The outermost call clears the
 * series flag as it unwinds, and the next failure counts from 1 again.
 */
#include "PulseObject.h"

#include "AppTermination.h"

#include "common/MessageBox.h"
#include "platform/Screen.h"

#include <QScopeGuard>

namespace {

constexpr int kFailuresThatEndTheRun = 4;

} // namespace

tPulseObject& PulseObject() {
    static tPulseObject pulse;
    return pulse;
}

void ShutdownOnLostConnection() {
    ShowMessageBox(QStringLiteral("Application must shutdown due to lost Halvo Connection."),
                   QStringLiteral("Server Error"), MB_OK);
    TerminateApplication();
    ProcessMessages();
}

void tPulseObject::PulseError(TSharedCalvane& Broker, const QString&) {
    if (ApplicationTerminated())
        return;
    if (!Broker.Connected())
        return ShutdownOnLostConnection();
    if (!FInPulseError) {
        FInPulseError = true;
        FInPulseErrorCount = 1;
        auto seriesEnd = qScopeGuard([this] { FInPulseError = false; });
        // A failure of this resend comes back here, inside the series.
        Broker.KeepAlive();
        return;
    }
    // The outermost call set 1. Nested failures make it 2 and 3, which resend, then 4, which
    // disconnects and ends the run.
    if (++FInPulseErrorCount < kFailuresThatEndTheRun)
        return Broker.KeepAlive();
    Broker.SetConnected(false);
    ShutdownOnLostConnection();
}
