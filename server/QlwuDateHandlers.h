#pragma once

class RpcDispatcher;

// "QLWU DT" (1 literal expression, 2 literal flags, only when the client has any): the
// expression resolved against the server's clock (TabulonDateGrammar.h), one line holding a
// Tabulon number, or "-1" for text that is no date. "NOW" always answers the full moment.
void RegisterQlwuDateHandlers(RpcDispatcher& dispatcher);
