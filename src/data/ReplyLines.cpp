#include "ReplyLines.h"

#include "common/TextHelpers.h"

QStringList CallLines(const QString& RPCName, const TRPCArgs& Params) {
    TStringList reply;
    RemoteCallList(&reply, RPCName, Params);
    return reply.ToQStringList();
}

QStringList TryCallLines(const QString& RPCName, const TRPCArgs& Params) {
    TStringList reply;
    TryRemoteCallList(RPCName, Params, reply, false);
    return reply.ToQStringList();
}

QStringList MixedCase(QStringList Lines) {
    for (QString& line : Lines)
        line = ToMixedCase(line);
    return Lines;
}

void SetLines(TStringList& Dest, const QStringList& Lines) {
    Dest.BeginUpdate();
    Dest.Clear();
    Dest.AddStrings(Lines);
    Dest.EndUpdate();
}
