#pragma once

#include <QString>

class TfrmRPCLog;

// The call-log window of the program: one, hidden until asked for, living until the program
// ends. Every window reaches it through these routines.

bool RPCLogExists();
TfrmRPCLog* RPCLogWindow();
// Creates the window when there is none; a failure is shown and leaves no window.
void EnsureRPCLog();
// Adds a row titled Title whose record is Text split into lines, when Enabled and the window
// has been ensured.
void LogToRPCLog(const QString& Text, const QString& Title, bool Enabled);
// A flag row: "¤¤¤¤¤¤¤¤¤ " + Title, its record Text, or Title when Text is empty.
void LogFlagLine(const QString& Text, const QString& Title);
void ShowRPCLogWindow();
// Ctrl+F5 and Ctrl+F4 of every window.
void RPCLogStepNewer();
void RPCLogStepOlder();
// The main window calls it when it closes. The call log writes no file, so nothing is saved.
void SaveRPCLogAtExit();
