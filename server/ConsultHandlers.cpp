/*
 * Answers the client's questions about consults and combat-veteran status. Each handler takes a
 * number from the request, looks it up through the patients visible to the user and builds the
 * reply text. A number that is malformed, unknown or belongs to a hidden patient gets the same
 * reply as one with no data, so the client cannot tell these cases apart.
 */
#include "ConsultHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "ConsultStore.h"
#include "RpcDispatcher.h"

namespace {

QList<Consult> ConsultsOf(RpcContext& context) {
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(1));
    if (!dfn || !VisiblePatients(context).Find(*dfn))
        return {};
    return ConsultStore(context.Store).OfPatient(*dfn);
}

RpcResult ConsultRequests(RpcContext& context) {
    // The heading goes out even when there are no consults. An empty procedure still keeps its
    // place between two carets, so the status stays the fifth piece.
    QStringList lines{QStringLiteral("^Consult requests")};
    for (const Consult& c : ConsultsOf(context))
        lines += QStringList{QString::number(c.Ien), c.RequestedAt, c.Service, c.Procedure, c.Status, QStringLiteral("0")}
                     .join(u'^');
    return WireReply::Lines(lines);
}

RpcResult Unresolved(RpcContext& context) {
    const QList<Consult> consults = ConsultsOf(context);
    const bool unresolved = std::any_of(consults.begin(), consults.end(), [](const Consult& c) { return c.IsUnresolved(); });
    if (!unresolved)
        return WireReply::Value(QStringLiteral("0"));
    // Asked only when something is unresolved. The replies are "0" for nothing open, "1" for open
    // consults and "1^1" when the user is a provider as well.
    const bool mayComplete = ClinicianStore(context.Store).Profile(SignedOnUser(context)).IsProvider;
    return WireReply::Value(mayComplete ? QStringLiteral("1^1") : QStringLiteral("1"));
}

RpcResult Detail(RpcContext& context) {
    // The result is not needed, but the call has to come first: with a bad or unknown number
    // VisiblePatients below is not reached.
    SignedOnUser(context);
    const std::optional<qint64> ien = EntryNumber(context.Params.Text(1));
    const std::optional<Consult> consult = ien ? ConsultStore(context.Store).Find(*ien) : std::nullopt;
    if (!consult || !VisiblePatients(context).Find(consult->Dfn))
        return WireReply::Lines({});
    return WireReply::Lines(consult->Detail);
}

RpcResult CombatVeteranStatus(RpcContext& context) {
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(1));
    const std::optional<CombatVeteran> cv = dfn ? VisiblePatients(context).CombatStatus(*dfn) : std::nullopt;
    if (!cv)
        return WireReply::Lines({QStringLiteral("NOTCV")});
    // Four lines carry a label before the caret; the last is sent just as it is stored.
    return WireReply::Lines({QStringLiteral("Service Branch^") + cv->Branch, QStringLiteral("Status^") + cv->Status,
                             QStringLiteral("Separation Date^") + cv->SeparatedOn,
                             QStringLiteral("Expiration Date^") + cv->ExpiresOn, cv->OefOif});
}

} // namespace

void RegisterConsultHandlers(RpcDispatcher& dispatcher) {
    dispatcher.Register(QStringLiteral("BLOQ LIST CONSULT REQUESTS"), RpcAccess::Application, ConsultRequests);
    dispatcher.Register(QStringLiteral("QLQQCN UNRESOLVED"), RpcAccess::Application, Unresolved);
    dispatcher.Register(QStringLiteral("QLQQCN DETAIL"), RpcAccess::Application, Detail);
    dispatcher.Register(QStringLiteral("QL GET COMBAT VET"), RpcAccess::Application, CombatVeteranStatus);
}
