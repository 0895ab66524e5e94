#pragma once

class RpcDispatcher;

// Test fixture only, registered with --testing: what other users do to a note meanwhile.
//
// "XTEST SIGN NOTE" (1 literal note IEN): the note is signed by its author now, whoever holds
//   its lock (completed, or uncosigned when it has an expected cosigner); the lock stays.
//   Replies "1", or "0^reason" for a note that does not exist or is not unsigned.
void RegisterXTestNoteHandlers(RpcDispatcher& dispatcher);
