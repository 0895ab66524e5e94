#pragma once
// The diagnostics the main window calls on: ReportBrokerError, the debug report of a server
// error, and ShowDebugView, the live objects for a developer.
#include "diag/fDebugReport.h"
#include "diag/fQV_Debug.h"

// Tells the debug view which objects of the program it starts from: the shared broker, the
// user, the change list, the encounter, the current patient and the group's patients.
void InstallWatchedObjects();
