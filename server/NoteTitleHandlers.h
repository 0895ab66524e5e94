#pragma once

class RpcDispatcher;

// Note titles and the questions asked before a note is written:
//   "PEK PERSONAL TITLE LIST" (DUZ, 3)   the user's own titles, "i" + IEN^name, and the
//                                 default as "d" + IEN^name
//   "PEK LONG LIST OF TITLES" (3, from, direction [, "1" interdisciplinary only])   a page of
//                                 IEN^name
//   "PEK GET PERSONAL PREFERENCES" (DUZ)   ^location^sort by^A/D^^^^ask subject^cosigner^
//                                 most notes
//   "PEK REQUIRES COSIGNATURE" (title, note, person [, date])   "1" when notes of that title,
//                                 or like that note, need a cosignature when the person writes
//                                 them; title 3 asks about the whole class
//   "PEK IS THIS A CONSULT?", "PEK ISPRF", "PEK GET PRINT NAME", "PEK LOAD BOILERPLATE TEXT"
//                                 (title ...)
//   "PEK ONE VISIT NOTE?" (title, DFN, visit)   the notes of a one-per-visit title the visit
//                                 already has, "0" for other titles
//   "QLWPEK CANLINK" (title)      "1", or "0^reason"
//   "PEK USER INACTIVE?" (DUZ)    "1" for a person the server does not know
//   "PEK GET SITE PARAMETERS"     the document site parameters
//   "PEK GET DEFAULT PROVIDER" (location, provider, date, note)   IEN^name of the visit's
//                                 default provider: the provider named, when he is one, else
//                                 the location's; "0^" for none
//   "PEK IS USER A PROVIDER?" (DUZ, date)   "1" for a provider
//   "PEK GET DOCUMENT PARAMETERS" (note, or "0" and title)   the encounter rules of its title
void RegisterNoteTitleHandlers(RpcDispatcher& dispatcher);
