/*
 * Finds the certificates with private keys that can be offered for sign-on, from a folder of PEM
 * files under the settings root. ReadIdentityStore loads the pairs, and LogonIdentities narrows
 * them by date, key usage and display name. Whatever does not qualify is left out without an
 * error, so an empty list is an ordinary result. The caller passes the time in, so one selection
 * judges its whole list against the same moment.
 */
#include "UnilogCertificates.h"

#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The card's authentication and signing certificates, and a display name starting "0,".
const QStringList ExcludedNames = {QStringLiteral("Card Authentication"), QStringLiteral("0,"),
                                   QStringLiteral("Signature")};

QSslKey PrivateKey(const QByteArray& Pem) {
    // QSslKey must be told the algorithm beforehand and is null when it does not fit, so each is
    // tried in turn. A null key means that none fitted.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        const QSslKey key(Pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            return key;
    }
    return {};
}

// One of the two bits is enough: modes 0640 and 0604 count as readable by others, 0600 does not.
bool OthersMayRead(const QFileInfo& File) {
    return File.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace

// A certificate without a common name gives an empty text, which no excluded name matches.
QString TUnilogIdentity::FriendlyName() const {
    return Certificate.subjectInfo(QSslCertificate::CommonName).join(u' ');
}

QString UnilogIdentityFolder() {
    return SettingsRoot() + QStringLiteral("/certs/MY");
}

QList<TUnilogIdentity> ReadIdentityStore(const QString& Folder) {
    QList<TUnilogIdentity> store;
    // Sorting by name keeps the order of the identities stable between runs; a missing folder
    // yields no files.
    const QFileInfoList files = QDir(Folder).entryInfoList({QStringLiteral("*.pem")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        if (OthersMayRead(file))
            continue;
        QFile pem(file.filePath());
        if (!pem.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = pem.readAll();
        const QList<QSslCertificate> certificates = QSslCertificate::fromData(text, QSsl::Pem);
        const QSslKey key = PrivateKey(text);
        // The first certificate is the one paired with the key, so in a file holding a chain the
        // user's own must come first.
        if (!certificates.isEmpty() && !key.isNull())
            store += {certificates.first(), key};
    }
    return store;
}

bool HasDigitalSignatureUsage(const QSslCertificate& Certificate) {
    // The runtime does not decode the key usage; its text form names each usage.
    static const QRegularExpression usage(QStringLiteral("X509v3 Key Usage:[^\\n]*\\n\\s*([^\\n]*)"));
    // The pattern skips the rest of the heading line, such as "critical", and captures the line
    // below. "Digital Signature, Non Repudiation" splits into two names, the first of which
    // matches. A certificate without this extension is refused.
    const QRegularExpressionMatch found = usage.match(Certificate.toText());
    return found.hasMatch() && found.captured(1).split(QStringLiteral(", ")).contains(QStringLiteral("Digital Signature"));
}

bool IsLogonIdentity(const TUnilogIdentity& Identity, const QDateTime& Now) {
    const QSslCertificate& certificate = Identity.Certificate;
    // Both ends are inclusive: a certificate is still accepted at the very moment it starts or
    // expires.
    if (certificate.effectiveDate() > Now || certificate.expiryDate() < Now || !HasDigitalSignatureUsage(certificate))
        return false;
    const QString name = Identity.FriendlyName();
    // Case is ignored and the text may stand anywhere, so "My signature key" is refused.
    for (const QString& excluded : ExcludedNames)
        if (name.contains(excluded, Qt::CaseInsensitive))
            return false;
    return true;
}

QList<TUnilogIdentity> LogonIdentities(const QList<TUnilogIdentity>& Store, const QDateTime& Now) {
    QList<TUnilogIdentity> suitable;
    for (const TUnilogIdentity& identity : Store)
        if (IsLogonIdentity(identity, Now))
            suitable += identity;
    return suitable;
}
