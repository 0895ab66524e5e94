/*
 * Turns sign-on codes and handles into what may be stored, and checks a typed verify code against
 * its stored form. HashVerifyCode joins scheme, count, salt and hash with "$"; VerifyCodeMatches
 * splits that text, repeats the derivation with the stored salt and count and compares the results
 * with SameBytes. Neither the scheme name nor base64 contains "$", so the split gives exactly four
 * parts.
 */
#include "Credentials.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHandleBytes = 16; // 128 bits
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray RandomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QByteArray Pbkdf2(const QString& code, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations,
                                              kHashBytes);
}

} // namespace

bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // Differences are gathered over all bytes without an early exit, so the time depends on the
    // length alone.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QByteArray NewSecretKey() {
    return RandomBytes(32);
}

QByteArray AccessCodeDigest(const QByteArray& key, const QString& accessCode) {
    return QMessageAuthenticationCode::hash(accessCode.toUtf8(), key, QCryptographicHash::Sha256);
}

QString HashVerifyCode(const QString& verifyCode, int iterations) {
    const QByteArray salt = RandomBytes(kSaltBytes);
    return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(Pbkdf2(verifyCode, salt, iterations).toBase64())}
        .join(u'$');
}

// The 16 random bytes become 32 hexadecimal digits, so a handle has 33 characters.
QString NewSignonHandle() {
    return QStringLiteral("~") + QString::fromLatin1(RandomBytes(kHandleBytes).toHex().toUpper());
}

QByteArray SignonHandleDigest(const QString& handle) {
    return QCryptographicHash::hash(handle.toUtf8(), QCryptographicHash::Sha256);
}

bool VerifyCodeMatches(const QString& stored, const QString& verifyCode) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A stored count that is no number or is below 1 counts as a mismatch, not as an error.
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[3].toLatin1());
    return SameBytes(Pbkdf2(verifyCode, salt, iterations), hash);
}
