#include "TestTokenService.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <gtest/gtest.h>

TTestAuthority::TTestAuthority(const QString& Name) {
    OpenSsl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             FDir.filePath("ca.key"), "-out", CertificateFile(), "-days", "2", "-subj", "/CN=" + Name, "-addext",
             "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

QSslCertificate TTestAuthority::Certificate() const {
    return QSslCertificate::fromPath(CertificateFile()).value(0);
}

TTestAuthority::TIssued TTestAuthority::Issue(const QString& FileName, const QString& CommonName,
                                              const QString& Extensions) {
    const QString key = FDir.filePath(FileName + ".key");
    const QString request = FDir.filePath(FileName + ".csr");
    const QString certificate = FDir.filePath(FileName + ".crt");
    const QString extensions = FDir.filePath(FileName + ".ext");
    QFile ext(extensions);
    EXPECT_TRUE(ext.open(QIODevice::WriteOnly));
    ext.write(Extensions.toUtf8() + "\n");
    ext.close();
    OpenSsl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out",
             request, "-subj", "/CN=" + CommonName});
    OpenSsl({"x509", "-req", "-in", request, "-CA", CertificateFile(), "-CAkey", FDir.filePath("ca.key"),
             "-CAcreateserial", "-out", certificate, "-days", "2", "-extfile", extensions});
    QFile keyFile(key);
    QFile certificateFile(certificate);
    EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
    const QByteArray keyPem = keyFile.readAll();
    const QByteArray certificatePem = certificateFile.readAll();
    return {QSslCertificate(certificatePem), QSslKey(keyPem, QSsl::Ec), keyPem + certificatePem};
}

void TTestAuthority::OpenSsl(const QStringList& Arguments) {
    QProcess openssl;
    openssl.start("openssl", Arguments);
    ASSERT_TRUE(openssl.waitForFinished(-1) && openssl.exitCode() == 0)
        << openssl.readAllStandardError().toStdString();
}

TTestTokenService::TTestTokenService(const TTestAuthority::TIssued& ServerIdentity,
                                     const QSslCertificate& ClientAuthority, bool RequireClientCertificate) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(ServerIdentity.Certificate);
    tls.setPrivateKey(ServerIdentity.Key);
    tls.setCaCertificates({ClientAuthority});
    tls.setPeerVerifyMode(RequireClientCertificate ? QSslSocket::VerifyPeer : QSslSocket::VerifyNone);
    FServer.setSslConfiguration(tls);
    EXPECT_TRUE(FServer.listen(QHostAddress::LocalHost, 0));
    connect(&FServer, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (auto* socket = qobject_cast<QSslSocket*>(FServer.nextPendingConnection()))
            Serve(socket);
    });
}

QString TTestTokenService::Address() const {
    return QStringLiteral("https://localhost:%1/STS/RequestSecurityToken").arg(FServer.serverPort());
}

// One request a connection: headers, then as many bytes as they announce.
void TTestTokenService::Serve(QSslSocket* Socket) {
    auto* received = new QByteArray;
    connect(Socket, &QObject::destroyed, [received] { delete received; });
    connect(Socket, &QSslSocket::disconnected, Socket, &QObject::deleteLater);
    connect(Socket, &QIODevice::readyRead, this, [this, Socket, received] {
        *received += Socket->readAll();
        const qsizetype headersEnd = received->indexOf("\r\n\r\n");
        if (headersEnd < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : received->left(headersEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (received->size() < headersEnd + 4 + length)
            return;
        Requests += received->mid(headersEnd + 4, length);
        if (!Socket->peerCertificate().isNull())
            ClientCertificates += Socket->peerCertificate();
        Socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(Answer.size()) + "\r\n\r\n" + Answer);
        Socket->disconnectFromHost();
    });
}
