#pragma once

#include "platform/StringList.h"

#include <QString>
#include <functional>

// The server calls behind two commands of the call-log window. Their wrappers belong to the
// user and settings calls ("QLWU VERSRV", "QLWUX SYMTAB"), which install them here; a command
// whose call is not installed is disabled.
struct TRPCLogServerCalls {
    std::function<QString(const QString& Option, const QString& ClientVersion)> FetchServerVersion;
    std::function<void(TStringList& Dest)> LoadServerSymbolTable;
};

void SetRPCLogServerCalls(TRPCLogServerCalls Calls);
const TRPCLogServerCalls& RPCLogServerCalls();
