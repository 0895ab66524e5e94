#pragma once

#include <functional>

// How the program ends when the call layer tells it to: the default leaves every running event
// loop. Tests put in their own. Calls made once the program is ending do nothing.
using TTerminateProc = std::function<void()>;

// Returns the procedure it replaces; an empty one restores the default. Installing a procedure,
// or putting the old one back, starts afresh: the program is not ending.
TTerminateProc SetTerminateProc(TTerminateProc Proc);

void TerminateApplication();
// TerminateApplication has run; start-up checks it before the event loop runs.
bool ApplicationTerminated();
