#pragma once

#include <QString>

struct RpcContext;

// The electronic signature code cannot be tried without end: after as many wrong codes in a row
// as lock a sign-on, counted for the user across sessions, every code is refused for the
// sign-on lock-out time, the right one too. A right code outside the lock clears the count.
enum class SignatureCodeCheck { Accepted, Wrong, LockedOut };

// Enciphered: the code as the client sends it.
SignatureCodeCheck CheckSignatureCode(RpcContext& context, qint64 duz, const QString& enciphered);

// The reason "PEK SIGN RECORD" gives while the code is locked.
extern const QString kSignatureLockedOut;
