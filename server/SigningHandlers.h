#pragma once

class RpcDispatcher;

// Signing, deleting and the signers of a note. The questions answer by the rules the acting
// procedures apply themselves (DocumentRules.h).
//   "PEK AUTHORIZATION" (note, action)   "1", or "0^reason"; actions SIGNATURE, COSIGNATURE,
//                                 IDENTIFY SIGNERS, DELETE RECORD
//   "PEK WHICH SIGNATURE ACTION" (note)   SIGNATURE or COSIGNATURE
//   "PEK HAS AUTHOR SIGNED?" (note, DUZ)   "1" once the author signed, or when DUZ is the author
//   "PEK SIGN RECORD" (note, enciphered signature code)   "0", or "1^reason": the code must be
//                                 the user's, the user the signer, the lock this session's,
//                                 the note's text not empty; wrong codes lock signing
//                                 (SignatureCodeGuard.h)
//   "PEK JUSTIFY DELETE?" (note)  "1" for a signed note, which is deleted only with a reason
//   "PEK DELETE RECORD" (note, reason "", "P" or "A")   "0", or "1^reason": the author deletes
//                                 a note he holds the lock of
//   "PEK CAN CHANGE COSIGNER?" (note)   "1" when the user may change the expected cosigner
//   "PEK GET ADDITIONAL SIGNERS" (note)   DUZ^NAME^role: Author, Expected Cosigner, Additional
//                                 Signer
//   "PEK UPDATE ADDITIONAL SIGNERS" (note, lines "DUZ^name^title" to add, "DUZ^name^REMOVE" to
//                                 remove)   "1", or "0^reason"; also on a signed note
void RegisterSigningHandlers(RpcDispatcher& dispatcher);
