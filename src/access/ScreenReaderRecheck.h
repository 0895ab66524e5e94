#pragma once

#include <QString>
#include <functional>

class QTimer;

// The framework serves only a screen reader that runs when the program starts. While a plug-in
// is installed but no screen reader runs, the program looks again every 30 seconds; once one runs
// it stops looking and, when the plug-in confirms it, tells the user to restart the program.

void StartScreenReaderRecheck();
// Frees the timer: the module's finalisation.
void StopScreenReaderRecheck();
// The running timer, or none; for tests.
QTimer* ScreenReaderRecheckTimer();

// What each look asks: whether a screen reader runs now. The start-up decision is kept for the
// whole run, so each look decides afresh. Tests put in their own; an empty one restores the
// default.
void SetScreenReaderRecheckProbe(std::function<bool()> Probe);

// The notice, naming the program.
QString ScreenReaderRestartNotice(const QString& ProgramName);
