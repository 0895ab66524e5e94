#pragma once
#include "diag/fDebugReport.h" // ReportBrokerError: the debug report of a server error

#include <QString>

// The diagnostics the main window calls on.
// The live objects of the program, for a developer. The program does not carry it yet: it says
// so when it is asked for.
void ShowDebugView();
