#include "KofHandlers.h"

#include "AccessPolicy.h"
#include "CipherText.h"
#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "SessionState.h"

#include "broker/wire/KOFCipher.h"

namespace {

const QString kAccessRefusal = QStringLiteral("User does not have access to option: %1");

RpcResult ImHere(RpcContext&) {
    return WireReply::Value(QStringLiteral("1"));
}

// The client creates the empty context inside its connect, where any error fails the whole
// connect: so the empty name always succeeds. A refusal must contain "does not have access to
// option", which the client takes as a quiet "no"; any other error text it raises.
RpcResult CreateContext(RpcContext& context) {
    const QString enciphered = context.Params.Text(1);
    context.Session.Context.clear();
    if (enciphered.isEmpty())
        return WireReply::Value(QStringLiteral("1"));
    // Only an enciphered empty name may clear the context.
    if (!IsEnciphered(enciphered))
        throw ServerFault(QStringLiteral("The context name was not enciphered.")); // a client fault: raised
    const QString name = Decrypt(enciphered);
    if (name.isEmpty())
        return WireReply::Value(QStringLiteral("1"));
    if (!context.Store.HasOption(name))
        throw ServerFault(kAccessRefusal.arg(name) +
                          QStringLiteral(". The context '%1' does not exist on server.").arg(name));
    if (!context.Access.MayUseOption(context.Session, name))
        throw ServerFault(kAccessRefusal.arg(name));
    context.Session.Context = name;
    return WireReply::Value(QStringLiteral("1"));
}

// The server's time-out, which the client's keep-alive follows.
RpcResult BrokerInfo(RpcContext& context) {
    return WireReply::Lines({QString::number(context.Store.ReadServerInfo().BrokerTimeOutSeconds)});
}

// Parameter 1 says where to look ("L", local); this server has only local procedures.
// Parameter 2 holds the names under the subscripts 1..n.
RpcResult AreRpcsAvailable(RpcContext& context) {
    QStringList lines;
    for (const WireEntry& entry : context.Params.Entries(2))
        lines += context.Dispatcher.Knows(entry.Value) ? QStringLiteral("1") : QStringLiteral("0");
    return WireReply::Lines(lines);
}

} // namespace

void RegisterKofHandlers(RpcDispatcher& dispatcher) {
    dispatcher.Register(QStringLiteral("KOF IM HERE"), RpcAccess::Always, ImHere);
    dispatcher.Register(QStringLiteral("KOF CREATE CONTEXT"), RpcAccess::Always, CreateContext);
    dispatcher.Register(QStringLiteral("KOF GET BROKER INFO"), RpcAccess::SignedOn, BrokerInfo);
    dispatcher.Register(QStringLiteral("KOF ARE RPCS AVAILABLE"), RpcAccess::Application, AreRpcsAvailable);
}
