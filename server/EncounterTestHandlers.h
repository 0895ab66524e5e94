#pragma once

class RpcDispatcher;

// Test fixture only (--testing): what a location asks at signing, set by a test.
void RegisterEncounterTestHandlers(RpcDispatcher& dispatcher);
