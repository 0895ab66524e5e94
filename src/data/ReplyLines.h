#pragma once

#include "net/QLNet.h"
#include "platform/StringList.h"

#include <QStringList>

// The reply of a call as a value: the wrappers hand lines out, never the broker's own Results,
// which the next call clears.

QStringList CallLines(const QString& RPCName, const TRPCArgs& Params);
// Through TryRemoteCallList without required results: no lines when the call could not be made.
QStringList TryCallLines(const QString& RPCName, const TRPCArgs& Params);
// Server names arrive in capitals.
QStringList MixedCase(QStringList Lines);
// An IEN the server sent; 0 when the text is no number.
qint64 IENOf(const QString& Text);
// A reply that must be a whole number; raises EConvertError otherwise.
int IntegerReply(const QString& Reply);
// Dest ends with exactly Lines.
void SetLines(TStringList& Dest, const QStringList& Lines);
