#pragma once

#include "SharedCalvane.h"

#include <QString>

// The call layer's module state, shared by its source files; nobody else reads it.
struct TNetState {
    TSharedCalvane* Broker = nullptr;
    QString BaseContext;
    QString LastRPCState = QStringLiteral("No RPCs called");
    bool RetryTest = false; // RPCRETRYTEST
    bool RetryFail = false; // RPCRETRYFAIL
    bool ShowCalls = false; // SHOWRPCS
};

TNetState& NetState();
