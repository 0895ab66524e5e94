#pragma once

class RpcDispatcher;

// The patient-list sources of the selection page and the long lists it pages through. Patient
// lines never reach past the user's restricted list.
//   "QLQPT DEFAULT LIST SOURCE"   code^name^type of the user's default list, "" for none
//   "QLWPT DFLTSRC"               its source letter: P, T, S, C or W
//   "QLQPT DEFAULT LIST SORT"     A (name), R (room-bed) or P (appointment)
//   "QLQPT DEFAULT PATIENT LIST"  the default list's patients, in that source's line form
//   "QLQPT SPECIALTIES", "QLQPT TEAMS", "QLQPT PTEAMPR" (care teams), "QLQPT WARDS"   IEN^NAME
//   "QLQPT PROVIDER PATIENTS", "QLQPT TEAM PATIENTS", "QLQPT PTEAM PATIENTS",
//   "QLQPT SPECIALTY PATIENTS" (IEN)   DFN^NAME
//   "QLQPT CLINIC PATIENTS" (clinic, start, stop)   DFN^NAME^clinic^appointment^^^^
//   "QLQPT DEFAULT CLINIC DATE RANG"   start^stop
//   "QLQPT MAKE RPL" (list)       the list's id for the user whose list it is, else ""
//   "QLQPT READ RPL" (list, from, direction)   a page of the list's DFN^NAME
//   "QLWU NEWPERS" (from, direction [, "", date])   a page of DUZ^NAME^title; with a date,
//                                 providers only
//   "QLWU CLINLOC", "QLWQV QVLOC" (from, direction)   a page of clinics, of group-visit places
void RegisterPatientListHandlers(RpcDispatcher& dispatcher);
