/*
 * Signs a user on by security token and binds token identities to users. The two functions meet in
 * the session: SignOnWithToken leaves the verified identity in TokenSecid and TokenUpn, and
 * BindTokenIdentity accepts only that identity. A token of an unbound identity is therefore
 * refused but still prepares the bind, which can follow in the same session once a user is signed
 * on; later tokens of that identity then find their binding.
 */
#include "TokenSignon.h"

#include "HalvoStore.h"
#include "IamStore.h"
#include "RpcDispatcher.h"
#include "ServerClock.h"
#include "SessionState.h"
#include "SignonChecks.h"
#include "TokenAssertion.h"

namespace {

const QString kNoTokens = QStringLiteral("This server does not accept security tokens.");
const QString kUnverified = QStringLiteral("The security token could not be verified.");
const QString kOutOfTime = QStringLiteral("The security token is not valid at this time.");
const QString kReused = QStringLiteral("The security token has already been used.");
const QString kUnbound = QStringLiteral("No user is bound to the identity of this security token.");

} // namespace

QStringList SignOnWithToken(RpcContext& context, const QByteArray& key, const QString& token) {
    // A bind follows the session's latest token alone.
    context.Session.TokenSecid.clear();
    context.Session.TokenUpn.clear();
    if (key.isEmpty())
        return SignonRefusal(kNoTokens);
    const std::optional<VerifiedAssertion> assertion = VerifyAssertion(token, key);
    if (!assertion)
        return SignonRefusal(kUnverified);
    const qint64 now = context.Clock.Now();
    // The end is exclusive: with 1000 and 1300, the seconds 1000 to 1299 are accepted.
    if (now < assertion->NotBefore || now >= assertion->NotOnOrAfter)
        return SignonRefusal(kOutOfTime);
    IamStore iam(context.Store);
    // Comes after the MAC and time checks, so only genuine, current assertions reach the store,
    // and before the binding look-up, so a token of an unbound identity passes the reuse check
    // too.
    if (!iam.TakeAssertion(assertion->Id, assertion->NotOnOrAfter, now))
        return SignonRefusal(kReused);
    // Set ahead of the binding look-up, because the refusal for an unbound identity must leave it
    // behind for BindTokenIdentity.
    context.Session.TokenSecid = assertion->Secid;
    context.Session.TokenUpn = assertion->Upn;
    const std::optional<IamStore::Binding> binding = iam.FindBinding(assertion->Secid);
    if (!binding)
        return SignonRefusal(kUnbound);
    return SignOnTokenUser(context, binding->Duz);
}

QString BindTokenIdentity(RpcContext& context, const QString& secid, const QString& constant, const QString& upn) {
    const QString refused = QStringLiteral("0");
    const SessionState& session = context.Session;
    // A Duz of 0 means nobody is signed on. A production server refuses every bind.
    if (session.Duz == 0 || context.Store.ReadServerInfo().Production)
        return refused;
    IamStore iam(context.Store);
    const QString expected = iam.BindConstant();
    // Without the test for empty, a server with no constant set would accept a client that sends
    // none.
    if (expected.isEmpty() || constant != expected)
        return refused;
    // Only what this session's own verified token said, never what the client cut from it.
    if (session.TokenSecid.isEmpty() || secid != session.TokenSecid || upn != session.TokenUpn)
        return refused;
    const std::optional<IamStore::Binding> binding = iam.FindBinding(secid);
    // An identity bound to another user is never moved. One already bound to this user goes on and
    // is bound again with the current upn.
    if (binding && binding->Duz != session.Duz)
        return refused;
    iam.Bind(secid, session.Duz, session.TokenUpn);
    return QStringLiteral("1");
}
