#pragma once

#include "broker/Calvane.h"
#include "platform/StringList.h"

#include <QStringList>
#include <QTime>

// The retry mode of the command line, which the attempt line names.
enum class TRetryTestMode { rtNone, rtRetryTest, rtRetryFail };

// The call-log entry of one attempt, built while the call runs:
//   the procedure's name
//   "  (Return Data Required, attempt #n)" from the second attempt on
//   the timing line, empty until the call ends
//   "Context: " + the context, when it is not the base context
//   " ", "Params " + hyphens, then per parameter its type, a tab and its value (a list also one
//   line per entry: a tab, "(", the subscript, ")=", the value)
// and at the end the results or the broker error. The values of sensitive parameters are
// masked (SensitiveParams.h).
class TRPCLogEntry {
public:
    TRPCLogEntry(const TCalvane& Broker, const QString& BaseContext, int Attempt, TRetryTestMode Mode);

    void AddResults(const QTime& ArrivedAt, qint64 Milliseconds, const TStringList& Results);
    void AddBrokerError(const QTime& ArrivedAt, const QString& Message);

    const QStringList& Lines() const { return FLines; }

private:
    void AddParams(const TCalvane& Broker);

    QStringList FLines;
    qsizetype FTimingLine = 0;
};
