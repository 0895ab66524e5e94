/*
 * Builds the two SOAP requests of a token sign-on, chooses the logon type and the service's
 * address, cuts the user's values out of the answer, and runs the retry loop for name and
 * password. That loop reaches the logon window and the network only through the two functions
 * handed to it, and shows its own warning between tries. Nothing is remembered from one call to
 * the next: time, names and addresses come in as arguments, and two issue requests with the same
 * input differ only in their random ids.
 */
#include "UnilogRequests.h"

#include "wire/KOFCipher.h"

#include "common/MessageBox.h"

#include <QRandomGenerator>
#include <QXmlStreamWriter>

namespace {

// The XML writer matches namespaces by their whole text. One that is used in a request has to be
// declared first with this same constant, or the writer makes up a prefix of its own.
const QString NsSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString NsTrust = QStringLiteral("http://docs.oasis-open.org/ws-sx/ws-trust/200512");
const QString NsSecurity =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
const QString NsUtility =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
const QString NsPolicy = QStringLiteral("http://schemas.xmlsoap.org/ws/2004/09/policy");
const QString NsAddressing = QStringLiteral("http://schemas.xmlsoap.org/ws/2004/08/addressing");
// The token service's own two; nothing in the requests uses them.
const QString NsService = QStringLiteral("urn:quorvel:sts:service");
const QString NsServiceApp = QStringLiteral("urn:quorvel:sts:application");

const QString ValidateType = QStringLiteral("http://schemas.xmlsoap.org/ws/2005/02/trust/Validate");
const QString IssueType = QStringLiteral("http://docs.oasis-open.org/ws-sx/ws-trust/200512/Issue");
const QString BearerKey = QStringLiteral("http://docs.oasis-open.org/ws-sx/ws-trust/200512/Bearer");
const QString PasswordText =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText");
const QString SamlAssertion = QStringLiteral("urn:oasis:names:tc:SAML:2.0:assertion");

const QString DefaultServiceHost = QStringLiteral("localhost");
const QString ServicePath = QStringLiteral("/STS/RequestSecurityToken");

// Kept in lower case, because UnilogLogonType compares with an entry as it stands and with its
// upper-case form.
const QStringList NetworkProviders = {QStringLiteral("{6f45dc1e-5384-457a-bc13-2cd81b0d28ed}"),
                                      QStringLiteral("{60b78e88-ead8-445c-9cfd-0b87f74ea6cd}")};

void TextElement(QXmlStreamWriter& Xml, const QString& Namespace, const QString& Name, const QString& Text) {
    Xml.writeTextElement(Namespace, Name, Text);
}

void AddressElement(QXmlStreamWriter& Xml, const QString& Namespace, const QString& Address) {
    TextElement(Xml, Namespace, QStringLiteral("Address"), Address);
}

// Between the first and second marker, then within the attribute's value.
QString CutValue(const QString& Token, const QString& Marker) {
    // For an attribute whose value element holds 123, piece 2 by the marker starts just after the
    // marker, piece 1 by the closing tag ends at 123, and piece 2 by the opening tag leaves 123.
    // Cutting at the first closing tag keeps the values of later attributes out.
    const QString between = BrokerPiece(Token, Marker, 2);
    const QString before = BrokerPiece(between, QStringLiteral("</saml:AttributeValue>"), 1);
    return BrokerPiece(before, QStringLiteral("<saml:AttributeValue>"), 2);
}

} // namespace

TUnilogLogonType UnilogLogonType(const QString& SessionName, const QString& LastLoggedOnProvider) {
    // Compared with its case, so only exactly "Console" goes on to the providers. There, an empty
    // or unlisted provider, or a listed one in mixed case, still ends as lTypePIV.
    if (SessionName != QStringLiteral("Console"))
        return TUnilogLogonType::lTypePIV;
    for (const QString& provider : NetworkProviders)
        if (LastLoggedOnProvider == provider || LastLoggedOnProvider == provider.toUpper())
            return TUnilogLogonType::lTypeAD;
    return TUnilogLogonType::lTypePIV;
}

TUnilogServiceAddress UnilogServiceAddress(TUnilogLogonType LogonType, const QString& Configured,
                                           const QString& Service, const QString& Port) {
    TUnilogServiceAddress address{Configured, Service, Port};
    if (Configured.isEmpty() || Service.isEmpty() || Port.isEmpty()) {
        // The || binds before the ?:, so 9301 is left to one case: no configured address and a
        // logon type other than lTypeAD. With nothing set, lTypePIV gives localhost with port 9301
        // and lTypeAD gives 9201. A configured address that lacks its service or port name is
        // replaced as well, with 9201.
        const int port = !Configured.isEmpty() || LogonType == TUnilogLogonType::lTypeAD ? 9201 : 9301;
        address.Address = QStringLiteral("https://%1:%2%3").arg(DefaultServiceHost).arg(port).arg(ServicePath);
    }
    // Each name is filled in on its own, so a configured Service survives beside a default Port.
    if (address.Service.isEmpty())
        address.Service = QStringLiteral("SecurityTokenService");
    if (address.Port.isEmpty())
        address.Port = QStringLiteral("RequestSecurityToken");
    return address;
}

QString UnilogAppliesToAddress(const QString& WorkstationName, const QString& ProgramFileName) {
    return QStringLiteral("https://") + WorkstationName + QStringLiteral("/Velmor_Calvane/") + ProgramFileName;
}

QString UnilogIssuerAddress(const QString& IssuerHost) {
    return QStringLiteral("https://") + IssuerHost + QStringLiteral("/Issuer/smtoken/SAML2");
}

QString UnilogRandomId(const QString& Prefix) {
    static const QString digits = QStringLiteral("ABCDEF0123456789");
    // An XML id may not begin with a digit, and the random part can, so Prefix has to begin with a
    // letter.
    QString id = Prefix;
    for (int i = 0; i < 33; ++i)
        id += digits[QRandomGenerator::system()->bounded(static_cast<int>(digits.size()))];
    return id;
}

QString UnilogTime(const QDateTime& Time) {
    // The Z in the format is plain text, so the conversion to UTC has to come first: 14:30 at two
    // hours ahead of UTC is written as 12:30:00.000Z.
    return Time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QByteArray UnilogValidateRequest(const QString& AppliesTo, const QString& Issuer) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Declared before an element is open, these prefixes wait for the next start element and so
    // land on Envelope, where the whole document can use them.
    xml.writeNamespace(NsSoap, QStringLiteral("soapenv"));
    xml.writeNamespace(NsTrust, QStringLiteral("ns"));
    xml.writeNamespace(NsPolicy, QStringLiteral("wsp"));
    xml.writeNamespace(NsAddressing, QStringLiteral("wsa"));
    xml.writeStartElement(NsSoap, QStringLiteral("Envelope"));
    xml.writeEmptyElement(NsSoap, QStringLiteral("Header"));
    xml.writeStartElement(NsSoap, QStringLiteral("Body"));
    xml.writeStartElement(NsTrust, QStringLiteral("RequestSecurityToken"));
    xml.writeStartElement(NsTrust, QStringLiteral("Base"));
    // The start tag of Base is still open here, so wss is declared on Base itself and ends with
    // it.
    xml.writeNamespace(NsSecurity, QStringLiteral("wss"));
    xml.writeEmptyElement(NsSecurity, QStringLiteral("TLS"));
    xml.writeEndElement();
    xml.writeStartElement(NsPolicy, QStringLiteral("AppliesTo"));
    xml.writeStartElement(NsAddressing, QStringLiteral("EndpointReference"));
    AddressElement(xml, NsAddressing, AppliesTo);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(NsTrust, QStringLiteral("Issuer"));
    AddressElement(xml, NsAddressing, Issuer);
    xml.writeEndElement();
    TextElement(xml, NsTrust, QStringLiteral("RequestType"), ValidateType);
    // Closes what is still open, here RequestSecurityToken, Body and Envelope. A writeEndElement
    // forgotten above would therefore raise no error; the later elements would just be nested too
    // deep.
    xml.writeEndDocument();
    return body;
}

QByteArray UnilogIssueRequest(const QString& AppliesTo, const QString& Issuer, const QString& UserName,
                              const QString& Password, const QDateTime& Now) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeNamespace(NsAddressing, QStringLiteral("add"));
    xml.writeNamespace(NsTrust, QStringLiteral("ns"));
    xml.writeNamespace(NsPolicy, QStringLiteral("pol"));
    xml.writeNamespace(NsService, QStringLiteral("ser"));
    xml.writeNamespace(NsSoap, QStringLiteral("soapenv"));
    xml.writeNamespace(NsServiceApp, QStringLiteral("stspapp"));
    xml.writeNamespace(NsUtility, QStringLiteral("u"));
    xml.writeStartElement(NsSoap, QStringLiteral("Envelope"));
    xml.writeStartElement(NsSoap, QStringLiteral("Header"));
    // Comes between the start of Header and its first child, so that wsse is declared on Header,
    // the only part that uses it.
    xml.writeNamespace(NsSecurity, QStringLiteral("wsse"));
    xml.writeStartElement(NsSecurity, QStringLiteral("Security"));
    xml.writeStartElement(NsUtility, QStringLiteral("Timestamp"));
    xml.writeAttribute(NsUtility, QStringLiteral("Id"), UnilogRandomId(QStringLiteral("TS-")));
    TextElement(xml, NsUtility, QStringLiteral("Created"), UnilogTime(Now));
    // The time stamp runs for one day from Now. Both Created elements take the same Now, so they
    // agree to the millisecond.
    TextElement(xml, NsUtility, QStringLiteral("Expires"), UnilogTime(Now.addDays(1)));
    xml.writeEndElement();
    xml.writeStartElement(NsSecurity, QStringLiteral("UsernameToken"));
    xml.writeAttribute(NsUtility, QStringLiteral("Id"), UnilogRandomId(QStringLiteral("UsernameToken-")));
    TextElement(xml, NsSecurity, QStringLiteral("Username"), UserName);
    xml.writeStartElement(NsSecurity, QStringLiteral("Password"));
    xml.writeAttribute(QStringLiteral("Type"), PasswordText);
    xml.writeCharacters(Password);
    xml.writeEndElement();
    TextElement(xml, NsUtility, QStringLiteral("Created"), UnilogTime(Now));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(NsSoap, QStringLiteral("Body"));
    xml.writeStartElement(NsTrust, QStringLiteral("RequestSecurityToken"));
    xml.writeStartElement(NsPolicy, QStringLiteral("AppliesTo"));
    xml.writeStartElement(NsAddressing, QStringLiteral("EndpointReference"));
    AddressElement(xml, NsAddressing, AppliesTo);
    xml.writeEndElement();
    xml.writeEndElement();
    // The issuer declares "wsa" as the service's requests always have, and goes on using "add":
    // written as a plain attribute, so that the writer does not take the newer prefix.
    xml.writeStartElement(NsTrust, QStringLiteral("Issuer"));
    xml.writeAttribute(QStringLiteral("xmlns:wsa"), NsAddressing);
    AddressElement(xml, NsAddressing, Issuer);
    xml.writeEndElement();
    // These three are written without a namespace and so carry no prefix, unlike RequestType in
    // the validate request.
    xml.writeTextElement(QStringLiteral("KeyType"), BearerKey);
    xml.writeTextElement(QStringLiteral("RequestType"), IssueType);
    xml.writeTextElement(QStringLiteral("TokenType"), SamlAssertion);
    xml.writeEndDocument();
    return body;
}

TUnilogValues UnilogValuesFromToken(const QString& Token) {
    if (Token.isEmpty())
        return {};
    // The values go into TUnilogValues by position, so this order has to follow its fields: Token,
    // SECID, ADUPN, LogonName. The upn marker takes in the quotes around the name, so that a
    // longer name that merely contains upn does not match.
    return {Token, CutValue(Token, QStringLiteral("urn:kw:qem:iam:secid")),
            CutValue(Token, QStringLiteral("<saml:Attribute Name=\"upn\"")),
            CutValue(Token, QStringLiteral("urn:oasis:names:tc:xspa:1.0:subject:subject-id"))};
}

bool IsRefusedToken(const QString& Token) {
    // Finds the word anywhere and in any case. An empty answer is no refusal, so NetworkLogon
    // stops instead of asking again when the service gave nothing.
    return Token.contains(QStringLiteral("FAIL"), Qt::CaseInsensitive);
}

QString LogonFailureText(int AttemptsLeft) {
    return QStringLiteral("Logon failure!\n\r\n\rYou have ") + QString::number(AttemptsLeft) +
           QStringLiteral(" attempts remaining");
}

TNetworkLogonResult NetworkLogon(const TNetworkLogonSteps& Steps) {
    constexpr int attempts = 3;
    // Outlives the single try: a blank name or password sends no request and leaves the previous
    // answer in place. On the first try that is an empty token, which ends the loop; after a
    // refusal it is the same refusal again, which uses up a try.
    QString token;
    for (int attempt = 1;; ++attempt) {
        TNetworkLogon answer = Steps.Ask();
        if (answer.Choice == TLogonChoice::Cancel)
            return {TUnilogLogonType::lTypeCancel, token};
        if (answer.Choice == TLogonChoice::PIVLogin)
            return {TUnilogLogonType::lTypePIV, token};
        if (!answer.UserName.isEmpty() && !answer.Password.isEmpty())
            token = Steps.RequestToken(answer.UserName, answer.Password);
        answer.Password.fill(QChar(0));
        // The loop has no condition of its own, so this return is what bounds it. With three
        // refusals the user reads 2 attempts remaining, then 1, and the third refusal is returned
        // without a warning.
        if (!IsRefusedToken(token) || attempt == attempts)
            return {TUnilogLogonType::lTypeAD, token};
        ShowMessageBox(LogonFailureText(attempts - attempt), QStringLiteral("Warning"), MB_ICONWARNING);
    }
}
