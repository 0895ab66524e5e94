#pragma once

#include <QByteArray>
#include <QList>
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

// A token service on loopback over TLS: it answers every request with Answer and keeps what
// it was sent. With RequireClientCertificate, only a client that shows a certificate of the
// authority is answered.
class TTestTokenService : public QObject {
public:
    TTestTokenService(const TTestAuthority::TIssued& ServerIdentity, const QSslCertificate& ClientAuthority,
                      bool RequireClientCertificate);

    QString Address() const;
    QByteArray Answer = "<saml:Assertion/>";
    QList<QByteArray> Requests;          // the bodies received
    QList<QSslCertificate> ClientCertificates;

private:
    void Serve(QSslSocket* Socket);

    QSslServer FServer;
};
