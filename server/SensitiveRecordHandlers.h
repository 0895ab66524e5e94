#pragma once

class RpcDispatcher;

// The checks before a patient joins the group:
//   "HJ SENSITIVE RECORD ACCESS" (DFN)   line 1 the code: 0 open, 1 a warning only, 2 sensitive
//                                 (ask, then send the bulletin), 3 a patient the user may not
//                                 see, 4 a visible patient whose record is refused; the lines
//                                 after it the message. Every look at a sensitive or warned
//                                 record is written to the audit log.
//   "HJ SENSITIVE RECORD BULLETIN" (DFN)   records that the user went on into a sensitive record;
//                                 "1" when recorded
//   "HJ CHK BS5 XREF ARRAY" (DFN)  "0" when no other patient shares the last name's initial and
//                                 the identifier's last four digits; else "1", then a line
//                                 "1^DFN^NAME^DOB^SSN" for each patient who does, the patient
//                                 himself included
void RegisterSensitiveRecordHandlers(RpcDispatcher& dispatcher);
