#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct RpcContext;

// The server's side of the security-token sign-on (TokenAssertion.h for the assertion). Key is
// the one halvod shares with the token service; without one no token is accepted.

// Answers as "ZEP AV CODE" does. A verified assertion leaves its identity in the session, also
// when no user is bound to it yet.
QStringList SignOnWithToken(RpcContext& context, const QByteArray& key, const QString& token);

// Binds the signed-on user to the identity verified in this session: "1" when bound, else "0".
// The constant only says the client is one of ours; it grants nothing.
QString BindTokenIdentity(RpcContext& context, const QString& secid, const QString& constant, const QString& upn);
