#pragma once

#include "platform/StringList.h"

#include <QStringList>
#include <functional>

// The call log: the most recent calls of the shared broker, oldest first, each entry the lines
// that RPCLogEntry.h builds. The window and the debug report read it; nothing changes an entry.

int RPCLogCount();
int RPCLogCapacity();
// Only a Count above 0 changes the capacity; entries above a lowered one go at the next call.
void SetRPCLogCapacity(int Count);
// Dest receives entry Index (0 the oldest); an Index out of range leaves Dest untouched.
void LoadRPCLogEntry(TStringList& Dest, int Index);

// Runs after every entry is added, while the call layer still holds the broker lock, so it must
// not wait for another thread that calls the server. An empty hook removes it.
using TAfterRPCHook = std::function<void()>;
void SetAfterRPCHook(TAfterRPCHook Hook);

// The call layer's side: room is made before an attempt starts its entry, the entry is added
// when the attempt ends, and then the hook runs.
void MakeRoomInRPCLog();
void AddRPCLogEntry(QStringList Entry);
