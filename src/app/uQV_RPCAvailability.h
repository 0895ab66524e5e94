#pragma once

#include "platform/StringList.h"

#include <QString>
#include <QStringList>

// The availability check of the command-line switch "TESTRPC": does the server have every remote
// procedure the program calls. It only reports; a missing procedure never stops the start-up.

// The 154 procedures the program calls, in a fixed order, built anew on every call.
QStringList RPCAvailabilityList();
// Asks the server about each of Names in one call. With Mode "all" Dest gets one line per name,
// reply + " " + mark + " " + name, the mark "?" for a missing procedure and a blank otherwise;
// with any other Mode it gets the missing names alone. A blank name (" ") or one beginning with
// "---" is never missing. False, and Dest empty, when the reply has not one line per name.
bool QueryRPCAvailability(const QStringList& Names, TStringList& Dest, const QString& Mode);
// Missing gets the procedures of the availability list the server lacks; a warning names them.
void WarnMissingRPCs(TStringList& Missing);
// The warning, then the missing names in the call log as "Missing RPC List", also when none is.
void RunRPCAvailabilityTest();
