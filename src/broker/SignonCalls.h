#pragma once

#include <QString>
#include <QStringList>

class TCalvane;

// The sign-on's remote procedures, one routine each: they fill the broker's parameters, call,
// and give back the reply lines. They run on the broker being signed on, inside its connect.
// Codes go out enciphered (KOFCipher.h) and are never logged.

// Identification: empty (silent sign-on), the enciphered workstation identifier, or the
// enciphered security phrase behind "-35^".
QStringList SignonSetup(TCalvane& Broker, const QString& Identification);
// Credential: Encrypt(access + ";" + verify), or a one-time handle as it was issued.
QStringList AVCode(TCalvane& Broker, const QString& Credential);
QStringList EssoValidate(TCalvane& Broker, const QString& Token);
QStringList GetUserInfo(TCalvane& Broker);
QStringList GetBrokerInfo(TCalvane& Broker);
QStringList DivisionGet(TCalvane& Broker);
// True when the server accepted the division.
bool DivisionSet(TCalvane& Broker, const QString& Division);
QStringList IntroMessage(TCalvane& Broker);
// The codes as typed; the reply's line 0 is "0" when the code was changed, line 1 the reason
// when not.
QStringList ChangeVerifyCodeOnServer(TCalvane& Broker, const QString& OldCode, const QString& NewCode,
                                     const QString& ConfirmCode);
QString VerifyCodeHelp(TCalvane& Broker);
// A one-time sign-on handle for another broker of the same user: a credential, never shown.
QString GetToken(TCalvane& Broker);
QStringList GetCCOWToken(TCalvane& Broker);
QStringList CCOWVaultParam(TCalvane& Broker);
// Binds the token's identity to the signed-on user; the UPN goes only when there is one.
void IamBindUser(TCalvane& Broker, const QString& SECID, const QString& Constant, const QString& ADUPN);

// Line N of a reply, empty when the reply is shorter.
QString ReplyLine(const QStringList& Reply, int N);
