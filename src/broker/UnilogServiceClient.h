#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

struct TUnilogIdentity;

// The authorities the token service's certificate must chain to: the system's, and the PEM
// files of certs/CA under the settings root.
QList<QSslCertificate> UnilogTrustedAuthorities();

// Posts a request to the token service and gives its answer; empty on any failure. Only an
// https address is used, over TLS 1.2 or later, with the service's certificate checked against
// the trusted authorities and the address's host; Identity, when given, is the client
// certificate the service may ask for.
QString PostToTokenService(const QString& Address, const QByteArray& Body, const QString& SoapAction,
                           const TUnilogIdentity* Identity, int TimeoutMs = 30000);
