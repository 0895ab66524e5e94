#pragma once

#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// A certificate of the user's own store with its private key.
struct TUnilogIdentity {
    QSslCertificate Certificate;
    QSslKey Key;
    // What the certificate choice shows: its common name.
    QString FriendlyName() const;
};

// The user's store: the folder certs/MY under the settings root.
QString UnilogIdentityFolder();
// Every PEM file of Folder, in the order of their names, that holds a certificate and its key.
// A file that others may read is skipped: its key is no longer the user's alone.
QList<TUnilogIdentity> ReadIdentityStore(const QString& Folder);

bool HasDigitalSignatureUsage(const QSslCertificate& Certificate);
// Valid at Now, for digital signatures, and not one of the card's other certificates.
bool IsLogonIdentity(const TUnilogIdentity& Identity, const QDateTime& Now);
QList<TUnilogIdentity> LogonIdentities(const QList<TUnilogIdentity>& Store, const QDateTime& Now);
