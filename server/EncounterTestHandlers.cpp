// Test fixture only: see the header. Nothing here may grow into a real procedure.
#include "EncounterTestHandlers.h"

#include "EncounterStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "HalvoStore.h"
#include "SqlSupport.h"

namespace {

// "XTEST ENCOUNTER LOCATION" (location, prompt level 0-9, force entry 1 or 0, non-count 1 or 0,
// default provider or 0[, always check out 1 or 0]): the location's other settings stay.
RpcResult EncounterLocationSettings(RpcContext& context) {
    EncounterStore store(context.Store);
    EncounterLocation location = store.Location(context.Params.Number(1, 1, 999999999));
    location.Location = context.Params.Number(1, 1, 999999999);
    location.AskLevel = static_cast<int>(context.Params.Number(2, 0, 9));
    location.ForceEntry = context.Params.Number(3, 0, 1) == 1;
    location.NonCount = context.Params.Number(4, 0, 1) == 1;
    location.DefaultProvider = context.Params.Number(5, 0, 999999999);
    if (context.Params.Count() >= 6)
        location.AlwaysCheckout = context.Params.Number(6, 0, 1) == 1;
    store.SetLocation(location);
    return WireReply::Value(QStringLiteral("1"));
}

// "XTEST PROVIDER ACTIVE" (DUZ, 1 or 0): whether the person's provider class is active.
RpcResult ProviderActive(RpcContext& context) {
    const qint64 duz = context.Params.Number(1, 1, 999999999);
    if (context.Params.Number(2, 0, 1) == 1)
        RunQuery(context.Store.Database(), QStringLiteral("DELETE FROM inactive_providers WHERE duz = ?"), {duz});
    else
        EncounterStore(context.Store).SetInactiveProvider(duz);
    return WireReply::Value(QStringLiteral("1"));
}

} // namespace

void RegisterEncounterTestHandlers(RpcDispatcher& dispatcher) {
    dispatcher.Register(QStringLiteral("XTEST ENCOUNTER LOCATION"), RpcAccess::Application, EncounterLocationSettings);
    dispatcher.Register(QStringLiteral("XTEST PROVIDER ACTIVE"), RpcAccess::Application, ProviderActive);
}
