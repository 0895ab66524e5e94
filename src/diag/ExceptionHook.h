#pragma once

#include "ExceptionStacks.h"

#include <exception>

// The exception stack hook: every C++ throw in the process, ours and the libraries' alike, keeps
// the call chain of its throw point with the thrown object, so a report made later, on any
// thread, names the stack of the exception it reports. A rethrow keeps the first stack.

// Only from the main thread; a second start changes nothing.
void StartExceptionStackMonitoring();
void StopExceptionStackMonitoring();
bool ExceptionStackMonitoring();

// The stack recorded for E's object; the calling thread's last recorded stack when E's object
// has none (it was thrown before the hook started or made without a throw); nullptr without.
TExceptionStackPtr ExceptionStackOf(std::exception_ptr E);
