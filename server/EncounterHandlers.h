#pragma once

class RpcDispatcher;

// The encounter package's questions and lists besides the forms. The acting user is always the
// session's; a DUZ the client sends must be his.
//   "QLWJOV GETSVC" (category, location, inpatient "1"/"0")   the service category: a
//                                 historical ("E") or hospital ("H") one stays, an inpatient or
//                                 a ward visit is "I", any other "A"
//   "QLWJOV ISCLINIC" (location)  "1" for a clinic
//   "QLWJOV SCSEL" (DFN, date, location)   allow^default pairs joined by ";" for SC, AO, IR,
//                                 EC, MST, HNC, CV, SHD and VR; SC may be answered only for a
//                                 service-connected patient
//   "QLWJOV SCDIS" (DFN)          the patient's service connection in words
//   "QLWJOV ASKJOV", "QLWJOV FORCE" (DUZ, location); "QLWJOV ALWAYS CHECKOUT",
//   "QLWJOV1 NONCOUNT", "QLWJOV AUTO VISIT TYPE SELECT" (location)   the location's settings
//   "QLWJOV CXNOSHOW" (note)      "1": the prompt for encounter data is not skipped
//   "QLWJOV ACTIVE PROV" (IEN, date)   "1" for a provider whose person class is active
//   "QLWLEX GETFREQ" (text)       how many diagnosis terms hold the text
//   "QLWJOV LEXCODE" (entry, "ICD"/"CHP"/"TWAF", date)   the entry's code
//   "QLWLEX GETI10DX" (text, date), "QLWJOV4 LEX" (text, application, date, extend, "1")   the
//                                 matching terms, "-1^No matches found." for none
//   "QLWJOV GET IMMUNIZATION TYPE", "... SKIN TEST TYPE" (date), "... EDUCATION TOPICS",
//   "... HEALTH FACTORS TY" ("1"), "... EXAM TYPE"   every item type of the kind
//   "QLWJOV GET EXCLUDED" (location, type 1-5)   type^IEN of each type the location leaves out
//   "QLWJOV GET SET OF CODES" (file, field, "1")   code^name; only the six pairs of the
//                                 encounter items are known
//   "QLWJOV HASCPT" (list of code;table reference)   key=1 or key=0 for each; only the five
//                                 item tables are known
//   "QLWJOV GAFOK", "QLWJOV GAFURL", "QLWJOV MHCLINIC" (location)   GAF permission
//   "QLWJOV LOADGAF" (list "DFN", "LIMIT")   "[DATA]", then the latest scores:
//                                 id^date@time^^^score^staff^staff name^comment
//   "QLWJOV SAVEGAF" (list "DFN", "GAF", "DATE", "STAFF")   "1" once stored; the staff must
//                                 be a known person
// The list subscripts of the GAF calls are the words in double quotes.
void RegisterEncounterHandlers(RpcDispatcher& dispatcher);
