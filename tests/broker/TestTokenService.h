#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTemporaryDir>

// An authority made with openssl for the test, and certificates it signs.
class TTestAuthority {
public:
    explicit TTestAuthority(const QString& Name);

    QString CertificateFile() const { return FDir.filePath("ca.crt"); }
    QSslCertificate Certificate() const;
    // A key and certificate signed by the authority, for the host name or a user: the key's
    // file name and the certificate's.
    struct TIssued {
        QSslCertificate Certificate;
        QSslKey Key;
        QByteArray Pem; // key and certificate, as a store file holds them
    };
    TIssued Issue(const QString& FileName, const QString& CommonName, const QString& Extensions);

private:
    void OpenSsl(const QStringList& Arguments);
    QTemporaryDir FDir;
};

// Who the token service says a user is.
struct TTestIdentity {
    QString Secid; // empty: the assertion names no security id
    QString Upn;
    QString LogonName;
};

// An assertion as halvod takes it: the answer marked with <sts:MAC>, the HMAC-SHA256 under Key
// over the answer without that element. Valid from NotBefore to NotOnOrAfter.
QByteArray SignedAssertion(const TTestIdentity& Identity, const QByteArray& Key, const QString& Id,
                           const QDateTime& NotBefore, const QDateTime& NotOnOrAfter);
// The same with a fresh identifier, valid for five minutes from now.
QByteArray SignedAssertion(const TTestIdentity& Identity, const QByteArray& Key);

// A token service on loopback over TLS that keeps what it was sent. With RequireClientCertificate,
// only a client that shows a certificate of the authority is answered. Without Key it answers
// every request with Answer; with Key it signs assertions for the users it knows: by user name
// and password, or by the client certificate's common name. Anyone else gets a refusal whose
// body says "FAIL".
class TTestTokenService : public QObject {
public:
    TTestTokenService(const TTestAuthority::TIssued& ServerIdentity, const QSslCertificate& ClientAuthority,
                      bool RequireClientCertificate, quint16 Port = 0);

    QString Address() const;
    QByteArray Answer = "<saml:Assertion/>";
    QByteArray Key;
    struct TPasswordUser {
        QString Password;
        TTestIdentity Identity;
    };
    QMap<QString, TPasswordUser> Users;       // by user name
    QMap<QString, TTestIdentity> CardHolders; // by the certificate's common name
    QList<QByteArray> Requests;               // the bodies received
    QList<QSslCertificate> ClientCertificates;

    static inline const QByteArray Refusal =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><soapenv:Fault>"
        "<faultstring>FAILED_AUTHENTICATION</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>";

private:
    void Serve(QSslSocket* Socket);
    QByteArray Respond(const QByteArray& Request, const QSslCertificate& Client) const;

    QSslServer FServer;
};
