/*
 * Sends one SOAP request over HTTPS and holds the caller in a local event loop until the answer or
 * a failure is there. The authorities are read again for each post, so a file added to certs/CA
 * counts from the next request on.
 */
#include "UnilogServiceClient.h"

#include "UnilogCertificates.h"

#include "platform/Registry.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

QList<QSslCertificate> UnilogTrustedAuthorities() {
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    const QDir folder(SettingsRoot() + QStringLiteral("/certs/CA"));
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.pem")}, QDir::Files, QDir::Name))
        authorities += QSslCertificate::fromPath(file.filePath(), QSsl::Pem);
    return authorities;
}

QString PostToTokenService(const QString& Address, const QByteArray& Body, const QString& SoapAction,
                           const TUnilogIdentity* Identity, int TimeoutMs) {
    const QUrl url(Address, QUrl::StrictMode);
    // A password or a certificate never goes out unprotected, nor to a service we cannot check.
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty())
        return {};
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setCaCertificates(UnilogTrustedAuthorities());
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (Identity) {
        tls.setLocalCertificate(Identity->Certificate);
        tls.setPrivateKey(Identity->Key);
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", SoapAction.toUtf8());
    // Zero would switch the timeout off. A timeout ends the reply with an error, so the caller
    // gets an empty answer.
    request.setTransferTimeout(TimeoutMs);
    // A redirect is not followed, so the body goes to no address but the one checked above.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkAccessManager network;
    // The unique_ptr below owns the reply, so the manager must not delete it too.
    network.setAutoDeleteReplies(false);
    std::unique_ptr<QNetworkReply> reply(network.post(request, Body));
    QEventLoop wait;
    QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // A reply that has already finished has sent its signal, and the loop would then wait without
    // end. User input is held back so that clicks and keys do not reach the windows during the
    // call.
    if (!reply->isFinished())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() != QNetworkReply::NoError)
        return {};
    return QString::fromUtf8(reply->readAll());
}
