#pragma once

class RpcDispatcher;

// The broker's own procedures, "KOF ...": the keep-alive, the application context, the broker
// information and the availability check.
void RegisterKofHandlers(RpcDispatcher& dispatcher);
