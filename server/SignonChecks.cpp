/*
 * Decides whether a session is signed on, by access and verify code, by handle or for a user known
 * from a token, and lets a user change the verify code. The ways in meet in SignOn, which fills
 * the session, after each has checked the account's lock. An expired verify code leaves the
 * session with PendingDuz set and Duz 0; ChangeVerifyCode accepts that state and finishes the
 * sign-on. The functions here set one of the two numbers and zero the other. Failed codes are
 * counted in the store, so the count outlives the session.
 */
#include "SignonChecks.h"

#include "Credentials.h"
#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "ServerClock.h"
#include "SessionState.h"

#include <algorithm>

namespace {

const QString kInvalidPair = QStringLiteral("Not a valid ACCESS CODE/VERIFY CODE pair.");
const QString kLocked =
    QStringLiteral("Too many failed sign-on attempts: this account is locked for a while. Try again later.");
const QString kExpired = QStringLiteral("VERIFY CODE must be changed before continued use.");
const QString kBadHandle = QStringLiteral("The sign-on handle is not valid or has expired.");

// The number is 0 in every answer but that of SignOn. A locked account, for example, gives 0, 1,
// 0, the message, 0, 0.
QStringList Answer(qint64 duz, bool refused, bool expired, const QString& message) {
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return {QString::number(duz), flag(refused), flag(expired), message, QStringLiteral("0"), QStringLiteral("0")};
}

bool IsLocked(const StoredUser& user, const RpcContext& context) {
    // The lock is over at the very second it names, and a LockedUntil of 0 means none.
    return user.LockedUntil > context.Clock.Now();
}

// Returns whether this failure locked the account.
bool CountFailure(RpcContext& context, qint64 duz) {
    const ServerInfo info = context.Store.ReadServerInfo();
    // The end of a possible lock is worked out for each failure; the store applies the limit and
    // reports whether it was reached.
    return context.Store.RecordFailedSignon(duz, info.LockOutAttempts, context.Clock.Now() + info.LockOutSeconds);
}

// A user with several divisions and no default works in none until one is chosen.
qint64 StartingDivision(const QList<Division>& divisions) {
    const auto chosen = std::find_if(divisions.begin(), divisions.end(), [](const Division& d) { return d.IsDefault; });
    if (chosen != divisions.end())
        return chosen->Ien;
    // 0 stands for no division, for a user with none as well as for one with several and no
    // default.
    return divisions.size() == 1 ? divisions.front().Ien : 0;
}

QStringList SignOn(RpcContext& context, qint64 duz) {
    SessionState& session = context.Session;
    session.Duz = duz;
    session.PendingDuz = 0;
    // A context opened by an earlier user of this session must not pass to the new one.
    session.Context.clear();
    session.DivisionIen = StartingDivision(context.Store.UserDivisions(duz));
    return Answer(duz, false, false, QString());
}

// Verify codes are typed in upper case by the sign-on window and may not hold the delimiters
// of the sign-on messages.
bool MeetsPolicy(const QString& code) {
    const bool letter = std::any_of(code.begin(), code.end(), [](QChar c) { return c.isLetter(); });
    const bool other = std::any_of(code.begin(), code.end(), [](QChar c) { return !c.isLetter(); });
    // "ABCDEFG1" passes; "ABCDEFGH" fails for want of a non-letter. A space, ^ or ; would count as
    // the non-letter, so they are excluded separately.
    return code.size() >= 8 && code.size() <= 20 && letter && other && !code.contains(u'^') && !code.contains(u';') &&
           !code.contains(u' ');
}

QStringList Refused(const QString& why) {
    return {QStringLiteral("1"), why};
}

} // namespace

QStringList SignOnWithCodes(RpcContext& context, const QString& accessCode, const QString& verifyCode) {
    const std::optional<StoredUser> user = context.Store.FindUserByAccessCode(accessCode);
    if (!user)
        return Answer(0, false, false, kInvalidPair);
    // Tested before the verify code, so tries during a lock are neither compared nor counted.
    if (IsLocked(*user, context))
        return Answer(0, true, false, kLocked);
    if (!context.Store.CheckVerifyCode(user->Duz, verifyCode))
        return CountFailure(context, user->Duz) ? Answer(0, true, false, kLocked) : Answer(0, false, false, kInvalidPair);
    // The verify code was right, so the count is cleared even if it has expired and the sign-on
    // must wait.
    context.Store.ClearFailedSignons(user->Duz);
    if (user->VerifyExpired) {
        // Ends an earlier sign-on of this session; until the code is changed the user is only
        // pending.
        context.Session.Duz = 0;
        context.Session.PendingDuz = user->Duz;
        return Answer(0, false, true, kExpired);
    }
    return SignOn(context, user->Duz);
}

QStringList SignOnWithHandle(RpcContext& context, const QString& handle) {
    // The handle is taken before the account is looked at, so presenting it during a lock uses it
    // up.
    const std::optional<qint64> duz = context.Store.TakeSignonHandle(SignonHandleDigest(handle), context.Clock.Now());
    if (!duz)
        return Answer(0, false, false, kBadHandle);
    const std::optional<StoredUser> user = context.Store.FindUser(*duz);
    if (!user || IsLocked(*user, context))
        return Answer(0, true, false, kLocked);
    return SignOn(context, *duz);
}

QStringList SignOnTokenUser(RpcContext& context, qint64 duz) {
    const std::optional<StoredUser> user = context.Store.FindUser(duz);
    if (!user || IsLocked(*user, context))
        return Answer(0, true, false, kLocked);
    return SignOn(context, duz);
}

QStringList SignonRefusal(const QString& message) {
    return Answer(0, false, false, message);
}

QString IssueSignonHandle(RpcContext& context) {
    const QString handle = NewSignonHandle();
    const int lifetime = context.Store.ReadServerInfo().HandleSeconds;
    // The store gets the digest, while the handle itself goes only to the caller. Issued at 1000
    // with a lifetime of 60, it is stored with 1060.
    context.Store.AddSignonHandle(SignonHandleDigest(handle), context.Session.Duz, context.Clock.Now() + lifetime);
    return handle;
}

QStringList ChangeVerifyCode(RpcContext& context, const QString& oldCode, const QString& newCode,
                             const QString& confirmCode) {
    SessionState& session = context.Session;
    const qint64 duz = session.Duz != 0 ? session.Duz : session.PendingDuz;
    if (duz == 0)
        throw ServerFault(QStringLiteral("Not signed on."));
    const std::optional<StoredUser> user = context.Store.FindUser(duz);
    if (!user || IsLocked(*user, context))
        return Refused(kLocked);
    // A wrong current code counts like a failed sign-on and can lock the account. Mistakes in the
    // new code, tested below, do not count.
    if (!context.Store.CheckVerifyCode(duz, oldCode))
        return Refused(CountFailure(context, duz) ? kLocked : QStringLiteral("The current VERIFY CODE is not correct."));
    if (newCode != confirmCode)
        return Refused(QStringLiteral("The new VERIFY CODE and its confirmation differ."));
    if (newCode == oldCode)
        return Refused(QStringLiteral("The new VERIFY CODE must differ from the current one."));
    if (!MeetsPolicy(newCode))
        return Refused(QStringLiteral("A VERIFY CODE needs 8 to 20 characters, letters mixed with digits or "
                                      "punctuation, and no space, ^ or ;."));
    // Reached only when the new code is accepted: a right current code with a refused new one
    // leaves earlier failures counted.
    context.Store.ClearFailedSignons(duz);
    context.Store.SetVerifyCode(duz, newCode);
    // A user already signed on skips this and keeps division and context. For a pending one SignOn
    // clears PendingDuz, and its answer is dropped in favour of the short one below.
    if (session.PendingDuz == duz)
        SignOn(context, duz);
    return {QStringLiteral("0")};
}
