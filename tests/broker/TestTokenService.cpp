/*
 * Runs a token service for tests, with a throwaway certificate authority made by the openssl
 * command and a TLS server on localhost. The authority comes first, since the server needs a
 * certificate issued by it and uses an authority certificate to check clients. Each connection
 * carries one request, which is recorded, passed to Respond, answered and followed by closing the
 * connection. Respond finds the identity by name and password or by client certificate and has
 * SignedAssertion seal it with the shared Key.
 */
#include "TestTokenService.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QUuid>
#include <QXmlStreamReader>
#include <QProcess>
#include <QSslSocket>
#include <gtest/gtest.h>

// Makes a self-signed certificate valid for two days. The key has no passphrase, so openssl can
// sign with it later without prompting, and the CA and keyCertSign extensions let it act as an
// issuer.
TTestAuthority::TTestAuthority(const QString& Name) {
    OpenSsl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             FDir.filePath("ca.key"), "-out", CertificateFile(), "-days", "2", "-subj", "/CN=" + Name, "-addext",
             "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

QSslCertificate TTestAuthority::Certificate() const {
    return QSslCertificate::fromPath(CertificateFile()).value(0);
}

// Works in two openssl steps, a key with its request and then the signing by the authority.
// FileName names all four files, so using it again overwrites the earlier ones.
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
    // The extensions are given here because openssl does not copy them from a request by default.
    // The serial number file is created on first use.
    OpenSsl({"x509", "-req", "-in", request, "-CA", CertificateFile(), "-CAkey", FDir.filePath("ca.key"),
             "-CAcreateserial", "-out", certificate, "-days", "2", "-extfile", extensions});
    QFile keyFile(key);
    QFile certificateFile(certificate);
    EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
    // Read into variables because each is needed twice, parsed and as joined PEM text with the key
    // first, and a second readAll would return nothing.
    const QByteArray keyPem = keyFile.readAll();
    const QByteArray certificatePem = certificateFile.readAll();
    return {QSslCertificate(certificatePem), QSslKey(keyPem, QSsl::Ec), keyPem + certificatePem};
}

// Waits without a time limit. A failed assertion leaves only this function, so the caller carries
// on after the failure is recorded.
void TTestAuthority::OpenSsl(const QStringList& Arguments) {
    QProcess openssl;
    openssl.start("openssl", Arguments);
    ASSERT_TRUE(openssl.waitForFinished(-1) && openssl.exitCode() == 0)
        << openssl.readAllStandardError().toStdString();
}

TTestTokenService::TTestTokenService(const TTestAuthority::TIssued& ServerIdentity,
                                     const QSslCertificate& ClientAuthority, bool RequireClientCertificate,
                                     quint16 Port) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(ServerIdentity.Certificate);
    tls.setPrivateKey(ServerIdentity.Key);
    tls.setCaCertificates({ClientAuthority});
    // VerifyPeer demands a client certificate; with VerifyNone none is requested, so requests are
    // answered by name and password.
    tls.setPeerVerifyMode(RequireClientCertificate ? QSslSocket::VerifyPeer : QSslSocket::VerifyNone);
    FServer.setSslConfiguration(tls);
    EXPECT_TRUE(FServer.listen(QHostAddress::LocalHost, Port));
    // One signal can stand for several waiting connections, so they are taken until none is left.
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
    // Collects a request that may arrive in pieces. It is freed with the socket, which deletes
    // itself after disconnecting.
    auto* received = new QByteArray;
    connect(Socket, &QObject::destroyed, [received] { delete received; });
    connect(Socket, &QSslSocket::disconnected, Socket, &QObject::deleteLater);
    connect(Socket, &QIODevice::readyRead, this, [this, Socket, received] {
        *received += Socket->readAll();
        const qsizetype headersEnd = received->indexOf("\r\n\r\n");
        if (headersEnd < 0)
            return;
        // Stays 0 without a length header, so such a request counts as complete with an empty
        // body.
        qsizetype length = 0;
        for (const QByteArray& line : received->left(headersEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line's "\r\n\r\n": with headers ending at 200 and a length of 50, it
        // waits for 254 bytes.
        if (received->size() < headersEnd + 4 + length)
            return;
        const QByteArray request = received->mid(headersEnd + 4, length);
        Requests += request;
        if (!Socket->peerCertificate().isNull())
            ClientCertificates += Socket->peerCertificate();
        const QByteArray answer = Respond(request, Socket->peerCertificate());
        Socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
        // Closes only after the pending answer has been written.
        Socket->disconnectFromHost();
    });
}

namespace {

QString Time(const QDateTime& Time) {
    return Time.toUTC().toString(Qt::ISODateWithMs);
}

// The value is escaped, so "A&B" becomes "A&amp;B"; the name is inserted as it stands.
QString Attribute(const QString& Name, const QString& Value) {
    return QStringLiteral("<saml:Attribute Name=\"%1\"><saml:AttributeValue>%2</saml:AttributeValue></saml:Attribute>")
        .arg(Name, Value.toHtmlEscaped());
}

// The text of the first element of that local name; empty when there is none.
QString ElementText(const QByteArray& Xml, const QString& Name) {
    QXmlStreamReader reader(Xml);
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd())
        if (reader.isStartElement() && reader.name() == Name)
            return reader.readElementText();
    return {};
}

} // namespace

// The MAC covers the whole envelope as it reads without the MAC element, so a checker must cut
// that element out to get the same bytes. Any change to head, assertion or tail must reach both
// the signed and the sent text.
QByteArray SignedAssertion(const TTestIdentity& Identity, const QByteArray& Key, const QString& Id,
                           const QDateTime& NotBefore, const QDateTime& NotOnOrAfter) {
    QString attributes = Attribute("upn", Identity.Upn) +
                         Attribute("urn:oasis:names:tc:xspa:1.0:subject:subject-id", Identity.LogonName);
    // An identity without a Secid gets no such attribute at all, rather than an empty one.
    if (!Identity.Secid.isEmpty())
        attributes += Attribute("urn:kw:qem:iam:secid", Identity.Secid);
    const QString head = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:sts=\"urn:quorvel:sts\">"
        "<soapenv:Body><ns:RequestSecurityTokenResponse xmlns:ns=\"http://docs.oasis-open.org/ws-sx/ws-trust/200512\">"
        "<ns:RequestedSecurityToken>");
    const QString assertion =
        QStringLiteral("<saml:Assertion xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\" ID=\"%1\" IssueInstant=\"%2\">"
                       "<saml:Issuer>https://localhost/Issuer/smtoken/SAML2</saml:Issuer>"
                       "<saml:Conditions NotBefore=\"%2\" NotOnOrAfter=\"%3\"/>"
                       "<saml:AttributeStatement>%4</saml:AttributeStatement></saml:Assertion>")
            .arg(Id, Time(NotBefore), Time(NotOnOrAfter), attributes);
    const QString tail = QStringLiteral("</ns:RequestedSecurityToken></ns:RequestSecurityTokenResponse></soapenv:Body></soapenv:Envelope>");
    const QByteArray unsignedText = (head + assertion + tail).toUtf8();
    const QByteArray mac = QMessageAuthenticationCode::hash(unsignedText, Key, QCryptographicHash::Sha256).toHex();
    return (head + assertion + "<sts:MAC>" + QString::fromLatin1(mac) + "</sts:MAC>" + tail).toUtf8();
}

QByteArray SignedAssertion(const TTestIdentity& Identity, const QByteArray& Key) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The underscore is there because an XML ID may not begin with a digit. Starting five seconds
    // in the past allows for slightly differing clocks; the assertion ends 300 seconds from now.
    return SignedAssertion(Identity, Key, "_" + QUuid::createUuid().toString(QUuid::WithoutBraces), now.addSecs(-5),
                           now.addSecs(300));
}

// Without a Key the fixed Answer is returned whatever was asked. A user name takes precedence over
// a certificate, so a wrong password is refused even when a known card holder's certificate came
// with it.
QByteArray TTestTokenService::Respond(const QByteArray& Request, const QSslCertificate& Client) const {
    if (Key.isEmpty())
        return Answer;
    const QString userName = ElementText(Request, "Username");
    if (!userName.isEmpty()) {
        const auto user = Users.find(userName);
        if (user == Users.end() || user->Password != ElementText(Request, "Password"))
            return Refusal;
        return SignedAssertion(user->Identity, Key);
    }
    // Taken from the certificate's common name; a null certificate gives an empty holder and is
    // refused below.
    const QString holder = Client.subjectInfo(QSslCertificate::CommonName).value(0);
    if (Client.isNull() || !CardHolders.contains(holder))
        return Refusal;
    return SignedAssertion(CardHolders[holder], Key);
}
