#pragma once

class RpcDispatcher;

// What the client asks about the signed-on user and the server at start-up and for display:
//   "QLWU USERINFO"               one line of 28 pieces (the user, his time-outs, station,
//                                 restricted patient list, server domain)
//   "QLWU EXTNAME" (IEN, file)    the display name of an entry of file 44 (locations) or 200
//                                 (persons), "" for an unknown entry; any other file is refused
//   "QLWRP GET DEFAULT PRINTER"   (DUZ, location) the user's printer, "" for none
//   "QLWQV AUTHUSR"               "1" when the user may write group notes
//   "QLWTPD1 GETEFDAT", "QLWTPD1 GETEDATS"   days back^days ahead of the visit lists
//   "QLWTPD1 GETEAFL"             the days a visit may lie in the future
//   "QLWJOV I10IMPDT"             the date the ICD-10 coding began
void RegisterUserInfoHandlers(RpcDispatcher& dispatcher);
