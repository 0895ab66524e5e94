#pragma once

#include "UnilogSignon.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

// The parts of the security-token sign-on that need neither a window nor the network: how the
// user is asked, where the token service is, what is sent to it and what is read from its answer.

enum class TUnilogLogonType { lTypeAD, lTypePIV, lTypeCancel };

// A remote session always signs on by card; at the console, by the way the workstation's own
// last logon went.
TUnilogLogonType UnilogLogonType(const QString& SessionName, const QString& LastLoggedOnProvider);

struct TUnilogServiceAddress {
    QString Address;
    QString Service;
    QString Port;
};
// The token service as configured; when any of the three is missing, the default service on
// this host.
TUnilogServiceAddress UnilogServiceAddress(TUnilogLogonType LogonType, const QString& Configured,
                                           const QString& Service, const QString& Port);

QString UnilogAppliesToAddress(const QString& WorkstationName, const QString& ProgramFileName);
QString UnilogIssuerAddress(const QString& IssuerHost);

// Prefix and 33 random upper-case hexadecimal digits.
QString UnilogRandomId(const QString& Prefix);
// UTC, ISO 8601 with milliseconds and "Z".
QString UnilogTime(const QDateTime& Time);

// The certificate path's request: validate the TLS client certificate.
QByteArray UnilogValidateRequest(const QString& AppliesTo, const QString& Issuer);
// The network-name path's request: issue a token for the user name and password.
QByteArray UnilogIssueRequest(const QString& AppliesTo, const QString& Issuer, const QString& UserName,
                              const QString& Password, const QDateTime& Now);

// The token and the values cut from it; all empty for no token.
TUnilogValues UnilogValuesFromToken(const QString& Token);

// An answer of the token service that refuses the user.
bool IsRefusedToken(const QString& Token);
// The warning after a refused network logon, with the attempts left.
QString LogonFailureText(int AttemptsLeft);

// What the logon-type window answered.
enum class TLogonChoice { Cancel, ADLogin, PIVLogin };
struct TNetworkLogon {
    TLogonChoice Choice = TLogonChoice::Cancel;
    QString UserName;
    QString Password;
};
struct TNetworkLogonSteps {
    std::function<TNetworkLogon()> Ask;
    // The token service's answer for the user; empty on any error.
    std::function<QString(const QString& UserName, const QString& Password)> RequestToken;
};
struct TNetworkLogonResult {
    TUnilogLogonType LogonType;
    QString Token;
};
// The network-name path: asks, and asks again after a refusal with the attempts left, three at
// most; the user may turn to the card or cancel instead. The password is wiped after each try.
TNetworkLogonResult NetworkLogon(const TNetworkLogonSteps& Steps);
