#pragma once

class RpcDispatcher;

// The sign-on's procedures, "ZEP ...": set-up, codes and handles, the verify-code change, the
// introductory text, the user's information and divisions.
void RegisterZepHandlers(RpcDispatcher& dispatcher);
