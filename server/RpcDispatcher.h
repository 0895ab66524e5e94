#pragma once

#include "RpcParams.h"
#include "WireMessage.h"

#include <QHash>
#include <functional>
#include <optional>

class AccessPolicy;
class HalvoStore;
class ServerClock;
class RpcDispatcher;
struct SessionState;

// Who may call a procedure; a name nobody registered counts as an application procedure, so an
// unsigned session learns nothing about which names exist.
enum class RpcAccess {
    Always,      // also before sign-on: the keep-alive, the context and the sign-on itself
    SignedOn,    // the signed-on user's own data: user information, divisions, handles
    Application, // application procedures: a signed-on user in the application context
};

// How the session answers, besides sending the reply.
enum class ReplyMode {
    Send,
    Withhold, // no reply until the client goes away
    Reset,    // drop the connection with a reset, no reply
};

struct RpcResult {
    RpcResult(WireReply reply, ReplyMode mode = ReplyMode::Send) : Reply(std::move(reply)), Mode(mode) {}
    WireReply Reply;
    ReplyMode Mode;
};

// What a handler gets to work with for one call.
struct RpcContext {
    SessionState& Session;
    RpcParams Params;
    HalvoStore& Store;
    const AccessPolicy& Access;
    ServerClock& Clock;
    const RpcDispatcher& Dispatcher;
};

// A handler answers or throws RpcFault; other exceptions become procedure errors.
using RpcHandler = std::function<RpcResult(RpcContext&)>;

class RpcDispatcher {
public:
    RpcDispatcher(HalvoStore& store, const AccessPolicy& access, ServerClock& clock)
        : FStore(store), FAccess(access), FClock(clock) {}

    void Register(const QString& name, RpcAccess access, RpcHandler handler);
    // Test fixture only (--testing, XTestHooks.h): answers an allowed call in place of its
    // handler whenever it returns a result.
    using Interceptor = std::function<std::optional<RpcResult>(const QString& name)>;
    void SetInterceptor(Interceptor interceptor) { FInterceptor = std::move(interceptor); }
    // Test fixture only (--testing, XTestHooks.h): told of every session the client ends with
    // "#BYE#". Sessions hold the dispatcher, so it is where they report.
    using GoodbyeObserver = std::function<void()>;
    void SetGoodbyeObserver(GoodbyeObserver observer) { FGoodbyeObserver = std::move(observer); }
    void SessionSaidGoodbye() const {
        if (FGoodbyeObserver)
            FGoodbyeObserver();
    }
    // Test fixture only (--testing, XTestHooks.h): told of every call answered, with halvod's own
    // time for it from the whole request read to the reply encoded; true resets the connection
    // instead of sending the reply.
    using CallObserver = std::function<bool(const QString& name, qint64 microseconds)>;
    void SetCallObserver(CallObserver observer) { FCallObserver = std::move(observer); }
    bool CallAnswered(const QString& name, qint64 microseconds) const {
        return FCallObserver && FCallObserver(name, microseconds);
    }
    bool Knows(const QString& name) const { return FProcedures.contains(name); }
    RpcResult Dispatch(const WireRequest& request, SessionState& session) const;

private:
    struct Procedure {
        RpcAccess Access;
        RpcHandler Handler;
    };

    QHash<QString, Procedure> FProcedures;
    HalvoStore& FStore;
    const AccessPolicy& FAccess;
    ServerClock& FClock;
    Interceptor FInterceptor;
    GoodbyeObserver FGoodbyeObserver;
    CallObserver FCallObserver;
};
