/*
 * Keeps the log entries, the capacity and the hook in one static store, where new entries go to
 * the end and old ones leave from the front.
 */
#include "RPCLogStore.h"

#include <QList>

namespace {

struct TRPCLogStore {
    QList<QStringList> Entries;
    int Capacity = 100;
    TAfterRPCHook AfterRPC;
};

TRPCLogStore& Store() {
    static TRPCLogStore store;
    return store;
}

} // namespace

int RPCLogCount() {
    return static_cast<int>(Store().Entries.size());
}

int RPCLogCapacity() {
    return Store().Capacity;
}

void SetRPCLogCapacity(int Count) {
    if (Count > 0)
        Store().Capacity = Count;
}

void LoadRPCLogEntry(TStringList& Dest, int Index) {
    if (Index < 0 || Index >= RPCLogCount())
        return;
    Dest.Assign(Store().Entries.at(Index));
}

void SetAfterRPCHook(TAfterRPCHook Hook) {
    Store().AfterRPC = std::move(Hook);
}

void MakeRoomInRPCLog() {
    QList<QStringList>& entries = Store().Entries;
    // With 100 entries and a capacity of 100 one goes, leaving room for the next. A lowered
    // capacity can take several.
    while (!entries.isEmpty() && entries.size() >= Store().Capacity)
        entries.removeFirst();
}

void AddRPCLogEntry(QStringList Entry) {
    // Appended first, so the hook finds the new entry at RPCLogCount() - 1.
    Store().Entries.append(std::move(Entry));
    // A copy: the hook may replace itself while it runs.
    if (const TAfterRPCHook hook = Store().AfterRPC)
        hook();
}
