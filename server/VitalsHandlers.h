#pragma once

class RpcDispatcher;

// The vitals package. Values are read as data ("." numbers, "120/80"), never evaluated.
//   "QLQQVI VITALS" (DFN)         the latest measurement of each type: id^code^value^date, the
//                                 codes T, P, R, BP, HT, WT, PN, the values in F, IN and LB
//   "QLQQVI2 VITALS RATE CHECK" (upload code, value, unit)   "1" when the value lies in the
//                                 range of its code and unit, "0" for any other and any
//                                 non-number
//   "QLQQVI2 VITALS VAL & STORE" (list of VST and VIT lines)   no lines once every measurement
//                                 is stored; otherwise nothing is stored and the reply is "-1",
//                                 then n^label^message[^value] for line n of the list. A future
//                                 or missing date, a patient the user may not see or an unknown
//                                 provider refuses the whole list; each VIT line is checked as
//                                 the rate check does, C, CM and KG stored as F, IN and LB.
void RegisterVitalsHandlers(RpcDispatcher& dispatcher);
