#pragma once

class RpcDispatcher;

// Test fixture only: procedures that let the client's broker tests provoke every kind of answer.
// Registered with --testing, never otherwise. All of them are application procedures.
//
// "XTEST ECHO": one line per parameter, in wire order, "<number>^<type digit>^<payload>":
//   - number counts from 1; the type digit is the wire's (0 literal, 1 reference, 2 list,
//     3 global, 4 empty, 5 stream);
//   - literal, reference, stream: the payload is the value, e.g. "1^0^hello";
//   - empty: no payload, "2^4^";
//   - list, global: the entries in arrival order joined by "^", each "<subscript>=<value>", e.g.
//     "2^2^1=x^2=" (a value the client sent as chr(1) is the empty text); no entries: "2^2^".
//   In every payload a character below 32 and "\" are written as "\xHH" (two upper-case hex
//   digits, e.g. chr(4) as "\x04"); inside list entries so are "^" and "=". Other characters come
//   back as they were sent (Windows-1252). No parameters ("54f"): no data at all.
// "XTEST LINES" (1 literal n, 0..1000000): n lines "line 1" .. "line n".
// "XTEST SERVER ERROR" (1 literal text): the text in the security segment (cut to 255 bytes);
//   an empty text is an empty segment, that is no error and no data.
// "XTEST M ERROR" (1 literal text): data chr(24) + text.
// "XTEST RESET": no reply; the connection is closed at once with a reset.
// "XTEST SILENT": no reply, ever; the session reads nothing more until the client closes.
// "XTEST INCOMPLETE" (1 literal k, 0..1000): replies "1"; then the next k calls of this session
//   are answered with the application segment "U411" and no data, without running them.
// "XTEST EMPTY": no data at all, both segments empty: the reply is the three bytes 0, 0, chr(4).
// "XTEST ADVANCE CLOCK" (1 literal seconds, 0..100000000): moves the server's clock forward for
//   every session, so handles expire and lock-outs end without waiting; replies "1".
void RegisterXTestHandlers(RpcDispatcher& dispatcher);
