#pragma once

class RpcDispatcher;

// What a note can be linked to besides a consult:
//   "QLWVX SHOW SURG TAB"         "1" when the site documents surgery cases (some title does)
//   "PEK IS THIS A SURGERY?" (title)   "1" for a title whose notes belong to a surgery case
//   "QLWVX CASELIST" (DFN)        the patient's cases: IEN^procedure^date^surgeon
//   "PEK GET PRF ACTIONS" (title, DFN)   the actions on the patient's record flags that notes of
//                                 the title document: flag^flag IEN^action^action IEN^^date
//                                 ("Dec 01, 2026")^the note already linked
void RegisterNoteLinkHandlers(RpcDispatcher& dispatcher);
