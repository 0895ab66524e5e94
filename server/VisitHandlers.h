#pragma once

class RpcDispatcher;

// The visit store: "QLWJOV SAVE", "QLWJOV JOV4NOTE", "QLWJOV GET VISIT", "QLWJOV HASVISIT" and
// "QLWJOV DELETE".
void RegisterVisitHandlers(RpcDispatcher& dispatcher);
