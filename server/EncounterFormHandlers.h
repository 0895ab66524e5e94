#pragma once

class RpcDispatcher;

// A location's encounter forms and what the form lists need besides (Location a number, Day a
// whole Tabulon day; the demo forms are the same on every day):
//   "QLWJOV VISIT", "QLWJOV DIAG", "QLWJOV PROC" (Location, Day) and "QLWJOV IMM", "QLWJOV SK",
//   "QLWJOV PED", "QLWJOV HF", "QLWJOV XAM" (Location)   the form: the number of its items
//                                 first, then "^" + section name headers, each followed by its
//                                 items; DIAG items code^narrative^flag ("#" an inactive code,
//                                 "$" an inactive concept)^^code system, PROC items with their
//                                 default modifier codes in piece 12
//   "QLWJOV ACTPROB" (DFN, Day)   the patient's active problems: their number, then
//                                 IEN^narrative^code^...^flag (13)^code system (14); no lines at
//                                 all for a patient without any
//   "QLWJOV GET DX TEXT" (narrative, code)   the diagnosis as it is shown
//   "QLWJOV GETMOD" (modifier IEN, date)   IEN^NAME^code; no lines for an unknown modifier
//   "QLWJOV CPTMODS" (procedure code, date)   the modifiers allowed with the procedure
void RegisterEncounterFormHandlers(RpcDispatcher& dispatcher);
