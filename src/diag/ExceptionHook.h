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

// The stack recorded for E's object; nullptr for a standard exception that has none (thrown
// before the hook started, or made without a throw). For objects of other types, which cannot be
// found again, and without E: the calling thread's last recorded stack.
TExceptionStackPtr ExceptionStackOf(std::exception_ptr E);
