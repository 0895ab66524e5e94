#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Whether a screen reader runs, decided on the first call and kept until the program ends:
//   1. the switch FORCEJAWS on the command line ("-" or "/" and the name, any case);
//   2. else a running screen reader process: "jfw.exe" or "orca";
//   3. else the switch SCREADER with a process name appended (/SCREADER:name): that process;
//   4. else none.
bool ScreenReaderActive();
bool IsScreenReaderActive();

// A running process whose command name or program file name equals Name, without regard to case.
bool ProcessRunning(const QString& Name);
// The names of the running processes, from /proc: command names and program file names.
QStringList RunningProcessNames();

// The decision itself, on the given arguments (without the program's path) and process names;
// the names are asked only when a process must be looked for.
bool DecideScreenReaderActive(const QStringList& Arguments, const std::function<QStringList()>& ProcessNames);

// Replaces the kept decision; with none, the next call decides again. For tests.
void SetScreenReaderDecision(std::optional<bool> Decision);
