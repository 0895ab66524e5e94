/*
 * Proves that a token text was made with the shared key and then reads the assertion out of it.
 * VerifyAssertion cuts the MAC element from the text, computes the HMAC over what is left and,
 * when the two agree, gives that same remainder to ReadAssertion, so the text that is parsed is
 * the text that was signed. A failure at any step returns an empty optional without saying which
 * step it was.
 */
#include "TokenAssertion.h"

#include "Credentials.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QXmlStreamReader>

namespace {

const QString MacOpen = QStringLiteral("<sts:MAC>");
const QString MacClose = QStringLiteral("</sts:MAC>");
const QString SamlNamespace = QStringLiteral("urn:oasis:names:tc:SAML:2.0:assertion");
const QString SecidAttribute = QStringLiteral("urn:kw:qem:iam:secid");
const QString UpnAttribute = QStringLiteral("upn");

// Only times ending in "Z" are taken, as Qt would read one without a zone as local time. Fractions
// are dropped: 14:30:00.900Z counts as 14:30:00.
std::optional<qint64> Seconds(const QString& time) {
    const QDateTime parsed = QDateTime::fromString(time, Qt::ISODateWithMs);
    if (!parsed.isValid() || !time.endsWith(u'Z'))
        return std::nullopt;
    return parsed.toSecsSinceEpoch();
}

// Every value must be given once: two of one would leave open which one counts.
bool SetOnce(QString& value, const QString& found) {
    // Null marks a value that has not been set, so the strings passed in must start out null, not
    // merely empty.
    if (!value.isNull())
        return false;
    value = found;
    return true;
}

std::optional<VerifiedAssertion> ReadAssertion(const QString& text) {
    QXmlStreamReader xml(text);
    VerifiedAssertion assertion;
    QString notBefore, notOnOrAfter, secid, upn, attribute;
    int assertions = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.namespaceUri() != SamlNamespace)
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"Assertion") {
            ++assertions;
            assertion.Id = attributes.value(QStringLiteral("ID")).toString();
        } else if (name == u"Conditions") {
            if (!SetOnce(notBefore, attributes.value(QStringLiteral("NotBefore")).toString()) ||
                !SetOnce(notOnOrAfter, attributes.value(QStringLiteral("NotOnOrAfter")).toString()))
                return std::nullopt;
        } else if (name == u"Attribute") {
            // Remembered for the AttributeValue elements that follow, which do not carry the name
            // themselves.
            attribute = attributes.value(QStringLiteral("Name")).toString();
        } else if (name == u"AttributeValue") {
            // Child elements inside the value raise a reader error here, which the check after the
            // loop turns into a refusal.
            const QString value = xml.readElementText();
            if ((attribute == SecidAttribute && !SetOnce(secid, value)) ||
                (attribute == UpnAttribute && !SetOnce(upn, value)))
                return std::nullopt;
        }
    }
    // The secid is required, but the upn may be missing and is then passed on empty.
    if (xml.hasError() || assertions != 1 || assertion.Id.isEmpty() || secid.isEmpty())
        return std::nullopt;
    // Without a Conditions element both strings are still null, and Seconds refuses them.
    const std::optional<qint64> from = Seconds(notBefore);
    const std::optional<qint64> until = Seconds(notOnOrAfter);
    if (!from || !until)
        return std::nullopt;
    assertion.NotBefore = *from;
    assertion.NotOnOrAfter = *until;
    assertion.Secid = secid;
    assertion.Upn = upn;
    return assertion;
}

} // namespace

std::optional<VerifiedAssertion> VerifyAssertion(const QString& token, const QByteArray& key) {
    // Anyone can compute an HMAC under an empty key, so it would prove nothing.
    if (key.isEmpty())
        return std::nullopt;
    const qsizetype open = token.indexOf(MacOpen);
    const qsizetype close = token.indexOf(MacClose);
    // A second opening mark is refused because it would be unclear which element is the MAC.
    if (open < 0 || close < open || token.indexOf(MacOpen, open + 1) >= 0)
        return std::nullopt;
    // With the opening mark (9 characters) at 100 and 64 digits, the closing mark (10 characters)
    // is at 173: the MAC is the 64 characters from 109, and the signed text goes on at 183.
    const QByteArray mac = token.mid(open + MacOpen.size(), close - open - MacOpen.size()).toLatin1();
    const QString signedText = token.left(open) + token.mid(close + MacClose.size());
    const QByteArray expected =
        QMessageAuthenticationCode::hash(signedText.toUtf8(), key, QCryptographicHash::Sha256).toHex();
    if (!SameBytes(mac, expected))
        return std::nullopt;
    return ReadAssertion(signedText);
}
