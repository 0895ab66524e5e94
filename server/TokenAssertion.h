#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// An assertion of the token service, as the client presents it: the service's whole answer. The
// service marks it with <sts:MAC>, the lower-case hexadecimal HMAC-SHA256 under the key it
// shares with this server, computed over the answer without that element. The SAML assertion
// inside names its identity in the attributes "urn:kw:qem:iam:secid" and "upn".
struct VerifiedAssertion {
    QString Id;
    qint64 NotBefore = 0; // seconds since the epoch
    qint64 NotOnOrAfter = 0;
    QString Secid;
    QString Upn;
};

// The assertion when its MAC is right and it is well formed; times and reuse are the caller's to
// check.
std::optional<VerifiedAssertion> VerifyAssertion(const QString& token, const QByteArray& key);
