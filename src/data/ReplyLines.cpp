/*
 * Wraps server calls so that replies come back as independent values, and converts reply text to
 * numbers or names.
 */
#include "ReplyLines.h"

#include "common/TextHelpers.h"
#include "platform/Exception.h"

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

// Text such as "12A" gives 0 as a whole, not 12.
qint64 IENOf(const QString& Text) {
    bool ok = false;
    const qint64 ien = Text.toLongLong(&ok);
    return ok ? ien : 0;
}

// Unlike IENOf, an empty reply or "12.5" raises here instead of passing as 0.
int IntegerReply(const QString& Reply) {
    bool ok = false;
    const int value = Reply.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Reply));
    return value;
}

void SetLines(TStringList& Dest, const QStringList& Lines) {
    // Clearing and filling form one update of Dest.
    Dest.BeginUpdate();
    Dest.Clear();
    Dest.AddStrings(Lines);
    Dest.EndUpdate();
}
