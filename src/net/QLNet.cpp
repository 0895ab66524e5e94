/*
 * Makes server calls through one shared broker, whose procedure name, parameters, flags and
 * results are state common to all callers. A typed form takes the lock, fills the broker with
 * SetParams and goes through CallBroker, which switches to the base context, to ExecuteLoggedCall.
 * The lock has to be held from the filling until the reply is read; it is re-entrant, so the inner
 * functions take it again. The context switch and the log hook can disturb the broker in between,
 * so its state is saved around both. CreateBrokerIfNeeded must have run before a call can be made.
 */
#include "QLNet.h"

#include "AppTermination.h"
#include "NetState.h"
#include "PulseObject.h"
#include "RPCLogEntry.h"
#include "RPCLogStore.h"
#include "RPCMarshalling.h"

#include "broker/BrokerError.h"
#include "broker/BrokerLock.h"
#include "common/ListHelpers.h"
#include "common/MessageBox.h"
#include "common/TextHelpers.h"
#include "platform/Exception.h"
#include "platform/Screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>

namespace {

// Told when the shared broker is freed, by whoever frees it.
class TCalvaneNotifier : public TComponent {
public:
    using TComponent::TComponent;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // The pointer is compared because only the removal of the shared broker itself may clear
        // it.
        if (Operation == TOperation::opRemove && AComponent == NetState().Broker)
            NetState().Broker = nullptr;
    }
};

// The application owns the broker: it goes when the application object goes.
void FreeSharedBrokerAtExit() {
    // The notifier has already cleared the pointer if the broker went earlier, so it is not freed
    // a second time.
    if (TSharedCalvane* broker = NetState().Broker)
        broker->Free();
}

// Adds the attempt's entry and runs the after-call hook. A call the hook makes passes the
// re-entrant lock and fills the broker anew, so what the running call still needs is kept.
void LogAttempt(TCalvane& Broker, const TRPCLogEntry& Entry) {
    const QString procedure = Broker.RemoteProcedure();
    const QString rpcVersion = Broker.RpcVersion();
    const bool clearParameters = Broker.ClearParameters();
    TParams params(nullptr);
    params.Assign(Broker.Param());
    TStringList results;
    results.Assign(Broker.Results());
    AddRPCLogEntry(Entry.Lines());
    Broker.SetRemoteProcedure(procedure);
    Broker.SetRpcVersion(rpcVersion);
    // The flag goes back before the parameters: its setter clears them, so the other order would
    // lose the copy just restored.
    if (Broker.ClearParameters() != clearParameters)
        Broker.SetClearParameters(clearParameters);
    Broker.Param().Assign(params);
    Broker.Results().Assign(results);
}

TRetryTestMode RetryTestMode() {
    // When both words were given, the mode that retries until failure wins.
    if (NetState().RetryFail)
        return TRetryTestMode::rtRetryFail;
    return NetState().RetryTest ? TRetryTestMode::rtRetryTest : TRetryTestMode::rtNone;
}

// The only place where a call is made. One call-log entry per attempt; a call whose reply must
// not be empty is tried at most three times. False when the call could not be made or the
// connection was lost during it, and when the required reply never came.
bool ExecuteLoggedCall(TStringList* ReturnData, bool RequireResults) {
    TBrokerLockGuard lock;
    TNetState& state = NetState();
    TSharedCalvane* broker = state.Broker;
    if (!broker)
        return false;
    // Without ReturnData the target is the broker's own result list. The retry decision below
    // reads it after the log hook has run, which works because LogAttempt puts the results back.
    TStringList& target = ReturnData ? *ReturnData : broker->Results();
    target.Clear();
    // Param must survive the attempts; restoring the flag clears it.
    const bool keepParams = RequireResults && broker->ClearParameters();
    if (keepParams)
        broker->SetClearParameters(false);
    auto restoreParams = qScopeGuard([&] {
        if (keepParams)
            broker->SetClearParameters(true);
    });

    const QString name = broker->RemoteProcedure();
    for (int attempt = 1;;) {
        // This text stays in place when the call throws or the connection goes, so LastRPCState
        // then names the call that did not complete.
        state.LastRPCState = name + QStringLiteral(" (CallBroker begin)");
        if (state.ShowCalls)
            ShowStatusText(name);
        // Tested before each attempt, because the connection can also go between two of them.
        if (!broker->Connected()) {
            broker->SetClearResults(true);
            return false;
        }
        MakeRoomInRPCLog();
        // The entry copies the name and parameters now, before the call runs and before a hook can
        // fill the broker with another call.
        TRPCLogEntry entry(*broker, state.BaseContext, attempt, RetryTestMode());
        QElapsedTimer elapsed;
        elapsed.start();
        try {
            if (ReturnData)
                broker->lstCall(*ReturnData);
            else
                broker->Call();
        } catch (const EBrokerError& e) {
            entry.AddBrokerError(QTime::currentTime(), e.Message());
            // With the connection still up, the error is the caller's to handle, so it is logged
            // and passed on. With the connection gone, the program is told to end and the caller
            // gets False instead of an exception.
            if (broker->Connected()) {
                LogAttempt(*broker, entry);
                throw;
            }
            ShutdownOnLostConnection();
            LogAttempt(*broker, entry);
            return false;
        } catch (...) {
            LogAttempt(*broker, entry);
            throw;
        }
        entry.AddResults(QTime::currentTime(), elapsed.elapsed(), target);
        LogAttempt(*broker, entry);
        if (state.ShowCalls)
            ShowStatusText(QString());
        state.LastRPCState = name + QStringLiteral(" (completed)");

        if (!RequireResults)
            return true;
        // Both test modes ask again even after a filled reply. Without them, three empty replies
        // raise attempt to 2, 3 and then 4, which gives False after the third call.
        const bool retry = state.RetryTest || state.RetryFail || target.Count() == 0;
        if (!retry)
            return true;
        ++attempt;
        // In the retry test a filled first reply is thrown away, as attempt is then only 2. A
        // filled second reply makes it 3 and is accepted. The fail mode alone has no such exit and
        // gives False after three calls.
        if (state.RetryTest && attempt > 2 && target.Count() > 0)
            return true;
        target.Clear();
        if (attempt > 3)
            return false;
    }
}

} // namespace

TNetState& NetState() {
    static TNetState state;
    return state;
}

TSharedCalvane* SharedBroker() {
    return NetState().Broker;
}

const QString& BaseContext() {
    return NetState().BaseContext;
}

const QString& LastRPCState() {
    return NetState().LastRPCState;
}

void CreateBrokerIfNeeded() {
    if (NetState().Broker)
        return;
    auto* broker = new TSharedCalvane(nullptr);
    NetState().Broker = broker;
    // The broker owns its notifier, so the notifier needs no separate release.
    broker->FreeNotification(new TCalvaneNotifier(broker));
    // The static makes the exit routine register once, even if a new broker is created after the
    // first was freed.
    static const bool freedAtExit = (qAddPostRoutine(FreeSharedBrokerAtExit), true);
    Q_UNUSED(freedAtExit);
    broker->SetKernelLogIn(true);
    broker->LogIn().Mode = TLoginMode::lmAppHandle;
    broker->SetClearParameters(true);
    broker->SetClearResults(true);
    broker->SetDebugMode(false);
    SetAfterRPCHook({});
    // The captured pointer supplies the shared broker type that PulseError takes, which the
    // event's own parameter does not have. The handler is held by that same broker.
    broker->OnPulseError = [broker](TCalvane&, const QString& ErrorText) {
        PulseObject().PulseError(*broker, ErrorText);
    };
}

void LockBroker() {
    EnterBrokerLock();
}

void UnlockBroker() {
    LeaveBrokerLock();
}

bool BrokerUnavailable() {
    // The order matters: the broker is tested for null before it is asked for its connection.
    return ApplicationTerminated() || !SharedBroker() || !SharedBroker()->Connected();
}

bool SwitchContext(const QString& Context) {
    if (!SharedBroker())
        return false;
    TSharedCalvane& broker = *SharedBroker();
    if (broker.CurrentContext() == Context)
        return true;
    const QString rpcVersion = broker.RpcVersion();
    const QString remoteProcedure = broker.RemoteProcedure();
    const bool clearParameters = broker.ClearParameters();
    const bool clearResults = broker.ClearResults();
    TParams params(nullptr);
    params.Assign(broker.Param());
    // The flags' setters clear what they govern, so only a changed flag is set back.
    auto restore = qScopeGuard([&] {
        broker.SetRpcVersion(rpcVersion);
        broker.SetRemoteProcedure(remoteProcedure);
        if (broker.ClearParameters() != clearParameters)
            broker.SetClearParameters(clearParameters);
        if (broker.ClearResults() != clearResults)
            broker.SetClearResults(clearResults);
        broker.Param().Assign(params);
    });
    bool created = false;
    // Stops as soon as the context is current, and the answer is that of the last attempt: two
    // failures followed by a success make three attempts and True.
    for (int attempt = 0; attempt < 5 && broker.CurrentContext() != Context; ++attempt)
        created = broker.CreateContext(Context);
    return created;
}

bool CallBroker(TStringList* ReturnData, bool RequireResults) {
    TBrokerLockGuard lock;
    if (BrokerUnavailable())
        return false;
    // The caller has filled the broker by now; this is possible only because SwitchContext
    // restores the name and parameters it finds.
    SwitchContext(NetState().BaseContext);
    return ExecuteLoggedCall(ReturnData, RequireResults);
}

void RemoteCall(const QString& RPCName, const TRPCArgs& Params) {
    if (BrokerUnavailable())
        return;
    THourglass hourglass;
    // Taken before SetParams, so that no other thread can refill the broker between the filling
    // and the call.
    TBrokerLockGuard lock;
    SetParams(RPCName, Params);
    CallBroker(nullptr, false);
}

QString RemoteCallText(const QString& RPCName, const TRPCArgs& Params) {
    if (BrokerUnavailable())
        return {};
    THourglass hourglass;
    TBrokerLockGuard lock;
    SetParams(RPCName, Params);
    if (!CallBroker(nullptr, false))
        return {};
    // Only the first line of the reply is returned. It is copied while the lock is held, since the
    // list belongs to the broker and the next call overwrites it.
    const TStringList& results = SharedBroker()->Results();
    return results.Count() > 0 ? results.Strings(0) : QString();
}

void RemoteCallList(TStringList* Dest, const QString& RPCName, const TRPCArgs& Params) {
    if (!Dest)
        throw Exception(QStringLiteral("TString not created"));
    if (BrokerUnavailable())
        return Dest->Clear();
    THourglass hourglass;
    TBrokerLockGuard lock;
    SetParams(RPCName, Params);
    // Cleared after SetParams, not before, because a list argument is held by pointer and may be
    // Dest itself.
    Dest->Clear();
    if (CallBroker(nullptr, false))
        AssignLines(SharedBroker()->Results(), *Dest);
}

bool TryRemoteCallList(const QString& RPCName, const TRPCArgs& Params, TStringList& ReturnData, bool RequireResults) {
    if (BrokerUnavailable()) {
        ReturnData.Clear();
        return false;
    }
    TBrokerLockGuard lock;
    // Declared after the lock, so it runs before the lock is released and cannot wipe another
    // thread's call. The broker is looked up again because it may have been freed meanwhile.
    auto clearBroker = qScopeGuard([] {
        if (TSharedCalvane* broker = SharedBroker()) {
            broker->Results().Clear();
            broker->Param().Clear();
        }
    });
    SetParams(RPCName, Params);
    // As in RemoteCallList, an argument may point at this list, so SetParams has to read it first.
    ReturnData.Clear();
    return CallBroker(&ReturnData, RequireResults);
}

bool TryRemoteCallText(const QString& RPCName, const TRPCArgs& Params, QString& ReturnValue, bool RequireResults,
                       const QString& DefaultValue) {
    TStringList reply;
    const bool called = TryRemoteCallList(RPCName, Params, reply, RequireResults);
    // The default replaces a missing reply and also an empty first line, whether or not the call
    // succeeded; only the returned flag tells these apart.
    ReturnValue = reply.Count() > 0 && !reply.Strings(0).isEmpty() ? reply.Strings(0) : DefaultValue;
    return called;
}

// Takes the last two arguments in the other order and forwards them to the form above.
bool TryRemoteCallText(const QString& RPCName, const TRPCArgs& Params, QString& ReturnValue,
                       const QString& DefaultValue, bool RequireResults) {
    return TryRemoteCallText(RPCName, Params, ReturnValue, RequireResults, DefaultValue);
}

bool TryRemoteCallInteger(const QString& RPCName, const TRPCArgs& Params, int& ReturnValue, bool RequireResults,
                          int DefaultValue) {
    QString text;
    // When the call fails, ReturnValue keeps what the caller had put in it.
    if (!TryRemoteCallText(RPCName, Params, text, RequireResults, QString()))
        return false;
    bool ok = false;
    const int value = text.toInt(&ok);
    // A reply that is not a whole int, such as "12x" or an empty one, gives the default and still
    // counts as a successful call.
    ReturnValue = ok ? value : DefaultValue;
    return true;
}

bool TryRemoteCallFloat(const QString& RPCName, const TRPCArgs& Params, double& ReturnValue, bool RequireResults,
                        double DefaultValue) {
    QString text;
    if (!TryRemoteCallText(RPCName, Params, text, RequireResults, QString()))
        return false;
    // Text that is not a number gives the default, and the result is still True.
    ReturnValue = StrToFloatDef(text, DefaultValue);
    return true;
}
