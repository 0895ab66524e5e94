#pragma once

class RpcDispatcher;

// Consult requests and the combat-veteran status of a patient the user may see:
//   "BLOQ LIST CONSULT REQUESTS" (DFN)   a header line, then IEN^requested^service^procedure^
//                                 status^notes, newest first
//   "QLQQCN UNRESOLVED" (DFN)     "0" without unresolved consults; "1" with some; "1^1" with
//                                 some when the user is a provider, who may complete them with
//                                 a note of a consult title
//   "QLQQCN DETAIL" (consult)     the request's detail report
//   "QL GET COMBAT VET" (DFN)     "NOTCV", or five lines: label^branch, label^status,
//                                 label^separation date, label^expiration date, the OEF/OIF text
void RegisterConsultHandlers(RpcDispatcher& dispatcher);
