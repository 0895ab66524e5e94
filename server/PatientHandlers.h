#pragma once

class RpcDispatcher;

// One patient, and the look-ups that find patients. Every answer is limited to the patients the
// user may see; an unknown or hidden patient gets an empty answer.
//   "QLWPT SELECT" (DFN)          one line of 17 pieces: NAME^sex^DOB^SSN^ward IEN^ward^room-bed^
//                                 flags^sensitive^admitted^^service connected^SC%^ICN^age^
//                                 specialty IEN^specialty
//   "QLWPT DIEDON" (DFN)          the date of death, "" for a living patient
//   "QLWPT ENCTITL" (DFN, location, provider)   location^abbreviation^room-bed^provider
//   "QLWPT ID INFO" (DFN)         SSN^DOB^sex^veteran Y/N^SC%^ward^room-bed^NAME
//   "QLWPT PTINQ" (DFN)           the inquiry report
//   "QLWPT LIST ALL" (from, direction)   a page of DFN^NAME^^^^NAME, piece 6 the name found by
//   "QLWPT TOP"                   the patients of the user's latest notes
//   "QLWPT BYWARD" (ward)         DFN^NAME^room-bed
//   "QLWPT LAST5", "QLWPT LAST5 RPL" (initial and last four digits, or the four alone)
//   "QLWPT FULLSSN", "QLWPT FULLSSN RPL" (nine digits, "P" after them for a pseudo number)
//                                 DFN^NAME^DOB^SSN; the restricted forms are the same, since
//                                 every look-up already keeps within a restricted list
//   "QLWPT CLINRNG"               the clinic date ranges, "start;stop^text"
//   "QLWPT ADMITLST" (DFN)        admitted^ward IEN^ward^kind
//   "QLWCV VST" (DFN, start, stop, "1")   the appointments in the range: "A;date;clinic^date^
//                                 clinic name^status"
void RegisterPatientHandlers(RpcDispatcher& dispatcher);
