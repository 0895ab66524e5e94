#pragma once

class RpcDispatcher;

// Notes and their text. A note is created unlocked; changing it needs the lock of the session
// that changes it (only the first text of a new note may come from the session that created
// it before it locks), and its text or title change only while it is unsigned.
//   "PEK CREATE RECORD" (DFN, title, "", "", "", fields, visit, "1")   the new note's number,
//                                 or "0^reason". Fields: "1202" author, "1301" date, "1205"
//                                 location, "1208" cosigner, "1405" package reference, "1701"
//                                 subject (80 characters at most), "2101" parent note
//   "PEK UPDATE RECORD" (note, fields)   the note's number, or "0^reason"; besides the fields
//                                 above ".01" title, "70201" and "70202". "1208" alone changes
//                                 the cosigner, "@" removes him, also on a signed note
//   "PEK SET DOCUMENT TEXT" (note, lines, suppress)   one chunk of at most 300 lines under
//                                 "TEXT",i,0 and "HDR" = chunk^chunks; "note^chunk^chunks", or
//                                 the error in piece 4. The last chunk replaces the text.
//   "PEK LOCK RECORD" (note)      "0" when this session holds the lock, else "1^reason"
//   "PEK UNLOCK RECORD" (note)    "1", always: only this session's own lock is released
//   "PEK GET DOCUMENT TITLE", "PEK GET REQUEST", "QLWJOV NOTEVSTR" (note)   its title, package
//                                 reference, visit
void RegisterDocumentHandlers(RpcDispatcher& dispatcher);
