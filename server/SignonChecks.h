#pragma once

#include <QString>
#include <QStringList>

struct RpcContext;

// The server's side of the sign-on: codes, one-time handles, the lock-out and the verify-code
// change. Sign-on answers have the lines of "ZEP AV CODE": 0 the user number, "0" when refused;
// 1 "1" when refused outright (a locked account); 2 "1" when the verify code must be changed;
// 3 the message; 4 unused; 5 the number of post-sign-on lines, none here.
//
// Unknown access codes and wrong verify codes get the same answer, so an answer never tells
// which access codes exist. Wrong verify codes count against the account; the attempt that
// reaches the limit locks it for a while, right codes included.

QStringList SignOnWithCodes(RpcContext& context, const QString& accessCode, const QString& verifyCode);
// A handle signs on the user it was issued to, once, within its lifetime.
QStringList SignOnWithHandle(RpcContext& context, const QString& handle);
// The user a verified security token is bound to, unless the account is locked.
QStringList SignOnTokenUser(RpcContext& context, qint64 duz);
// A refusal in the shape of the sign-on answers.
QStringList SignonRefusal(const QString& message);
// A new handle for the signed-on user.
QString IssueSignonHandle(RpcContext& context);
// For the signed-on user, or the one whose expired code is pending: line 0 "0" when changed,
// else "1" and the reason in line 1. Changing a pending user's code completes the sign-on.
QStringList ChangeVerifyCode(RpcContext& context, const QString& oldCode, const QString& newCode,
                             const QString& confirmCode);
