#pragma once
#include <QString>

// The diagnostics the main window calls on. The program does not carry them yet: each says so
// when it is asked for.
// The debug report of a server error, sent with the recent calls of the call log.
void ReportBrokerError(const QString& Message);
// The live objects of the program, for a developer.
void ShowDebugView();
