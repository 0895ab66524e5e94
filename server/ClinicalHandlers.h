#pragma once

class RpcDispatcher;

// Every procedure of the clinical store: the user's information, patients and their lists, the
// sensitive-record checks, note titles, notes, signing and consults.
void RegisterClinicalHandlers(RpcDispatcher& dispatcher);
