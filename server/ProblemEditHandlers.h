#pragma once

class RpcDispatcher;

// The problem filer: a problem loaded for editing, its revision saved from the filer's lines,
// and the user's problem-list settings.
void RegisterProblemEditHandlers(RpcDispatcher& dispatcher);
