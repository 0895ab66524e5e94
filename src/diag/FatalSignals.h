#pragma once

#include <QString>
#include <cstdint>

// A fault the program cannot go on after (a bad memory access, an illegal instruction, an
// arithmetic trap) or an exception nothing caught still leaves a minimal report in the crash
// log: what happened and the frame-pointer chain of our code, as map addresses. Written from
// the signal handler with nothing but system calls, on a stack of its own; then the default
// action runs, so the program still dies by its signal.

void StartFatalSignalReports(const QString& LogFile);
void StopFatalSignalReports();

// The frame walk with the guards of the signal path: from IP and the frame pointer Frame, at
// most 100 frames, each a return address minus 1, while the frame lies above the first one and
// below StackEnd, can be read, is followed by an executable return address and does not point
// to itself. Returns the number of addresses written to Out (room for 101).
int WalkFramePointers(uintptr_t IP, uintptr_t Frame, uintptr_t StackEnd, uintptr_t* Out);
