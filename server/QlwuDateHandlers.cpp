/*
 * Reads the server's clock once per request, as local time, and lets ResolveDateExpression turn
 * expression and flags into the one line of the reply.
 */
#include "QlwuDateHandlers.h"

#include "RpcDispatcher.h"
#include "ServerClock.h"
#include "TabulonDateGrammar.h"

namespace {

RpcResult ResolveDate(RpcContext& context) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(context.Clock.Now());
    return WireReply::Lines({ResolveDateExpression(context.Params.Text(1), context.Params.Text(2), now)});
}

} // namespace

void RegisterQlwuDateHandlers(RpcDispatcher& dispatcher) {
    dispatcher.Register(QStringLiteral("QLWU DT"), RpcAccess::Application, ResolveDate);
}
