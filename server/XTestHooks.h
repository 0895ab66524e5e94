#pragma once

class RpcDispatcher;

// Test fixture only, registered with --testing: faults for named procedures, a settable clock
// and a count of orderly goodbyes, so that the client's call layer meets every failure it must
// survive without waiting, and a test can see that the client said goodbye.
//
// "XTEST FAULT" (1 literal procedure name, 2 literal kind, 3 literal count 0..1000): the next
//   count calls of that procedure, from any session, are answered by the fault instead of the
//   procedure; count 0 removes the fault. Kinds:
//     EMPTY  an empty reply;
//     ERROR  the procedure error "XTEST FAULT <name>" (chr(24) and the text);
//     DROP   no reply: the connection is reset.
//   "KOF IM HERE" with ERROR fails keep-alives while the connection stays up. Replies "1".
// "XTEST SET CLOCK" (1 literal Tabulon date with its time, e.g. "3230705.143015"): the server's
//   clock, for every session, reads that moment now and runs on from it. Replies "1".
// "XTEST FAULT AT" (1 literal N, 2 literal kind): the Nth application call from now, from any
//   session, is cut; keep-alives ("KOF IM HERE") and XTEST calls are not counted. DROP resets the
//   connection without handling the call; LOST handles it (its effects are stored), then resets
//   the connection instead of answering. Replies "1".
// "XTEST TIMES" (no parameters): one line per call answered since the last ask, from any
//   session, "procedure^microseconds" of halvod's own handling, from the whole request read to
//   the reply encoded; XTEST calls are not listed, parameters never.
// "XTEST GOODBYES" (no parameters): the number of sessions the client ended with "#BYE#" since
//   the server started; a connection that merely drops is not counted.
void RegisterXTestHooks(RpcDispatcher& dispatcher);
