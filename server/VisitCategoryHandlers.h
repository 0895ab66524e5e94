#pragma once

class RpcDispatcher;

// The service category a visit gets:
//   "QLWJOV GETSVC" (initial category, location IEN, inpatient "1"/"0")   "I" for an inpatient's
//                  visit; otherwise the category the client started from ("A" when it sent none).
//                  An unknown location keeps the client's category too.
void RegisterVisitCategoryHandlers(RpcDispatcher& dispatcher);
