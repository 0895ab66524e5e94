/*
 * Settles a visit's service category from the call's parameters alone: "1" in parameter 3 gives
 * "I" whatever was sent first, otherwise the first letter of parameter 1 counts, in capitals, so
 * "hosp" gives "H".
 */
#include "VisitCategoryHandlers.h"

#include "ClinicalCalls.h"
#include "RpcDispatcher.h"

namespace {

RpcResult ServiceCategory(RpcContext& context) {
    SignedOnUser(context);
    const QString initial = context.Params.Text(1).left(1).toUpper();
    if (context.Params.Text(3) == QStringLiteral("1"))
        return WireReply::Value(QStringLiteral("I"));
    return WireReply::Value(initial.isEmpty() ? QStringLiteral("A") : initial);
}

} // namespace

void RegisterVisitCategoryHandlers(RpcDispatcher& dispatcher) {
    dispatcher.Register(QStringLiteral("QLWJOV GETSVC"), RpcAccess::Application, ServiceCategory);
}
