/*
 * Fills the shared broker's own parameter list and sends it: construct with the procedure's name,
 * add the parameters, then Call once. Without a broker each step does nothing and Call returns no
 * lines.
 */
#include "DirectCall.h"

#include "net/QLNet.h"

TDirectCall::TDirectCall(const QString& RPCName) : FBroker(BrokerUnavailable() ? nullptr : SharedBroker()) {
    if (!FBroker)
        return;
    // Parameters left from the previous call would otherwise be sent with this one.
    FBroker->Param().Clear();
    FBroker->SetRemoteProcedure(RPCName);
}

void TDirectCall::Literal(int Index, const QString& Value) {
    if (!FBroker)
        return;
    TParamRecord& param = FBroker->Param()[Index];
    param.SetPType(TParamType::literal);
    param.SetValue(Value);
}

void TDirectCall::ListEntry(int Index, const QString& Subscript, const QString& Value) {
    if (!FBroker)
        return;
    TParamRecord& param = FBroker->Param()[Index];
    param.SetPType(TParamType::list);
    param.Mult().SetMultArray(Subscript, Value);
}

QStringList TDirectCall::Call() {
    if (!FBroker)
        return {};
    TStringList reply;
    CallBroker(&reply, false);
    return reply.ToQStringList();
}
