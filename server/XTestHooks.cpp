// Test fixture only: see the header. Nothing here may grow into a real procedure.
#include "XTestHooks.h"

#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "ServerClock.h"
#include "TabulonDateGrammar.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <utility>

namespace {

enum class FaultKind { Empty, Error, Drop };

// An entry in the table has at least one call left; the last use erases it, and a count of 0 is
// never stored.
struct Fault {
    FaultKind Kind;
    int CallsLeft;
};

using FaultTable = QHash<QString, Fault>;

// Matches the upper-case words exactly. Anything else throws, which leaves the caller before it
// has changed the fault table.
FaultKind KindOf(const QString& text) {
    if (text == QStringLiteral("EMPTY"))
        return FaultKind::Empty;
    if (text == QStringLiteral("ERROR"))
        return FaultKind::Error;
    if (text == QStringLiteral("DROP"))
        return FaultKind::Drop;
    throw ApplicationFault(QStringLiteral("Unknown fault kind '%1'.").arg(text));
}

// Uses up one call of the fault set for this name, or returns nullopt so that the procedure runs
// as usual.
std::optional<RpcResult> TakeFault(FaultTable& faults, const QString& name) {
    const auto found = faults.find(name);
    if (found == faults.end())
        return std::nullopt;
    // Copied first, because erasing the entry below invalidates the iterator.
    const FaultKind kind = found->Kind;
    // With a count of 2, the first call leaves 1 and keeps the entry, the second reaches 0 and
    // removes it, and the third finds no fault.
    if (--found->CallsLeft <= 0)
        faults.erase(found);
    switch (kind) {
    case FaultKind::Empty:
        return RpcResult(WireReply::Value(QString()));
    case FaultKind::Error:
        return RpcResult(WireReply::ApplicationError(QStringLiteral("XTEST FAULT ") + name));
    case FaultKind::Drop:
        return RpcResult(WireReply(), ReplyMode::Reset);
    }
    return std::nullopt;
}

// "XTEST FAULT AT": the calls still to come before the one that is cut, and how it is cut.
struct CallCut {
    // 0 means that no cut is set.
    int CallsToGo = 0;
    bool Lost = false;         // handled first, then the connection is reset
    bool ResetPending = false; // the call now being handled is the lost one
};

bool IsXTest(const QString& name) {
    return name.startsWith(QStringLiteral("XTEST "));
}

// What "XTEST FAULT AT" counts: the application's calls, not keep-alives or the fixture's own.
bool CountsForCut(const QString& name) {
    return !IsXTest(name) && name != QStringLiteral("KOF IM HERE");
}

// Counts down to the cut. With CallsToGo at 3, two calls pass and leave 1; the third brings it to
// 0 and is cut. It then stays at 0, so later calls pass until a new cut is set.
std::optional<RpcResult> TakeCut(CallCut& cut, const QString& name) {
    // Cleared for every call, counted or not, so a flag left from an earlier call cannot reset the
    // wrong one.
    cut.ResetPending = false;
    // The order matters: an uncounted name or an unset cut ends the test before the decrement, so
    // neither changes the count.
    if (!CountsForCut(name) || cut.CallsToGo == 0 || --cut.CallsToGo > 0)
        return std::nullopt;
    if (!cut.Lost)
        return RpcResult(WireReply(), ReplyMode::Reset);
    // A lost call must still run, so nothing is returned in its place; the flag waits for the call
    // observer to pick it up.
    cut.ResetPending = true;
    return std::nullopt;
}

// The lambdas outlive this function, so they hold the cut and the timings through shared pointers.
// One state serves all sessions.
void RegisterCallCut(RpcDispatcher& dispatcher, const std::shared_ptr<FaultTable>& faults) {
    const auto cut = std::make_shared<CallCut>();
    dispatcher.Register(QStringLiteral("XTEST FAULT AT"), RpcAccess::Application, [cut](RpcContext& context) {
        const int calls = static_cast<int>(context.Params.Number(1, 1, 1000000));
        const QString kind = context.Params.Text(2);
        // Checked before the cut is assigned, so an unknown kind leaves an earlier cut as it was.
        // A valid call replaces that cut, its remaining count included.
        if (kind != QStringLiteral("DROP") && kind != QStringLiteral("LOST"))
            throw ApplicationFault(QStringLiteral("Unknown fault kind '%1'.").arg(kind));
        *cut = {calls, kind == QStringLiteral("LOST"), false};
        return RpcResult(WireReply::Value(QStringLiteral("1")));
    });
    const auto times = std::make_shared<QStringList>();
    dispatcher.Register(QStringLiteral("XTEST TIMES"), RpcAccess::Application, [times](RpcContext&) {
        // Hands over the list and leaves an empty one, so each timing is reported once.
        return RpcResult(WireReply::Lines(std::exchange(*times, {})));
    });
    dispatcher.SetCallObserver([cut, times](const QString& name, qint64 microseconds) {
        if (!IsXTest(name))
            *times += name + u'^' + QString::number(microseconds);
        // Reports whether this call was the lost one and clears the flag in the same step.
        return std::exchange(cut->ResetPending, false);
    });
    // The cut is asked before the named faults, so a dropped call uses up none of its procedure's
    // fault count. A lost call goes on to the faults and may be answered by one.
    dispatcher.SetInterceptor([faults, cut](const QString& name) -> std::optional<RpcResult> {
        if (std::optional<RpcResult> dropped = TakeCut(*cut, name))
            return dropped;
        // Exempt from its own table: a fault set on "XTEST FAULT" would otherwise block the call
        // that removes it.
        return name == QStringLiteral("XTEST FAULT") ? std::nullopt : TakeFault(*faults, name);
    });
}

RpcResult SetClock(RpcContext& context) {
    const std::optional<QDateTime> moment = TabulonMoment(context.Params.Text(1));
    if (!moment)
        throw ApplicationFault(QStringLiteral("XTEST SET CLOCK needs a Tabulon date with a time."));
    // The clock takes a step, not a moment, so the difference is passed; it is negative when the
    // moment lies before the present reading.
    context.Clock.Advance(moment->toSecsSinceEpoch() - context.Clock.Now());
    return WireReply::Value(QStringLiteral("1"));
}

} // namespace

void RegisterXTestHooks(RpcDispatcher& dispatcher) {
    const auto faults = std::make_shared<FaultTable>();
    dispatcher.Register(QStringLiteral("XTEST FAULT"), RpcAccess::Application, [faults](RpcContext& context) {
        const QString name = context.Params.Text(1);
        // Read even when the count is 0, so removing a fault also needs a valid kind.
        const FaultKind kind = KindOf(context.Params.Text(2));
        const int count = static_cast<int>(context.Params.Number(3, 0, 1000));
        // Inserting replaces the entry for that name: a fault with 5 calls left, set again with 2,
        // has 2 left, not 7.
        if (count == 0)
            faults->remove(name);
        else
            faults->insert(name, {kind, count});
        return RpcResult(WireReply::Value(QStringLiteral("1")));
    });
    dispatcher.Register(QStringLiteral("XTEST SET CLOCK"), RpcAccess::Application, SetClock);
    const auto goodbyes = std::make_shared<qint64>(0);
    dispatcher.SetGoodbyeObserver([goodbyes] { ++*goodbyes; });
    dispatcher.Register(QStringLiteral("XTEST GOODBYES"), RpcAccess::Application, [goodbyes](RpcContext&) {
        return RpcResult(WireReply::Value(QString::number(*goodbyes)));
    });
    // Gets the same table that "XTEST FAULT" fills, because the interceptor set there applies both
    // the cuts and the named faults.
    RegisterCallCut(dispatcher, faults);
}
