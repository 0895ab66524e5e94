/*
 * Keeps the remote procedures by name and runs one per request. Dispatch checks access first, then
 * offers the name to the interceptor, then calls the handler; faults and standard exceptions from
 * any of these become error replies.
 */
#include "RpcDispatcher.h"

#include "AccessPolicy.h"
#include "RpcFault.h"
#include "ServerLog.h"

void RpcDispatcher::Register(const QString& name, RpcAccess access, RpcHandler handler) {
    // A second registration throws instead of replacing the first handler, so each Register
    // function can run once per dispatcher.
    if (FProcedures.contains(name))
        throw Exception(QStringLiteral("Remote procedure '%1' is registered twice.").arg(name));
    FProcedures.insert(name, {access, std::move(handler)});
}

RpcResult RpcDispatcher::Dispatch(const WireRequest& request, SessionState& session) const {
    const auto procedure = FProcedures.constFind(request.Name);
    // An unknown name needs application access, so a caller without it gets the access refusal and
    // not word that the procedure is missing.
    const RpcAccess access = procedure == FProcedures.cend() ? RpcAccess::Application : procedure->Access;
    try {
        const bool allowed = access == RpcAccess::Always ||
                             (access == RpcAccess::SignedOn ? FAccess.IsSignedOn(session)
                                                            : FAccess.MayCallApplication(session));
        if (!allowed)
            throw ServerFault(FAccess.IsSignedOn(session) ? QStringLiteral("The application context has not been created.")
                                                          : QStringLiteral("Not signed on."));
        // Comes before the lookup result is tested, so the interceptor can answer for an
        // unregistered name; an empty answer lets the call go on.
        if (FInterceptor)
            if (std::optional<RpcResult> answer = FInterceptor(request.Name))
                return *answer;
        if (procedure == FProcedures.cend())
            throw ApplicationFault(
                QStringLiteral("Remote procedure '%1' doesn't exist on the server.").arg(request.Name));
        RpcContext context{session, RpcParams(request.Params), FStore, FAccess, FClock, *this};
        return procedure->Handler(context);
    } catch (const RpcFault& fault) {
        return fault.ErrorForm() == RpcFault::Form::Server ? WireReply::ServerError(fault.Message())
                                                           : WireReply::ApplicationError(fault.Message());
    } catch (const std::exception& failure) {
        // A fault of the server, not of the request: the client gets it as a procedure error and
        // the log keeps it.
        const QString text = QString::fromUtf8(failure.what());
        LogWarning(QStringLiteral("%1 failed: %2").arg(request.Name, text));
        return WireReply::ApplicationError(text);
    }
}
