// The security-token sign-on's requests read back, the values cut from a token, and the rules
// for the logon type and the service's address.
#include "broker/UnilogRequests.h"

#include "common/MessageBox.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The namespaces are compared apart from the prefixes, which the requests choose differently: the
// addressing namespace is "wsa" in one and "add" in the other.
const QString Soap = "http://schemas.xmlsoap.org/soap/envelope/";
const QString Trust = "http://docs.oasis-open.org/ws-sx/ws-trust/200512";
const QString Wsse = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const QString Wsu = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const QString Policy = "http://schemas.xmlsoap.org/ws/2004/09/policy";
const QString Addressing = "http://schemas.xmlsoap.org/ws/2004/08/addressing";

// One element read back. Path has the prefixes as written, Namespace what the prefix stands for,
// and Text the element's own characters without those of its children.
struct TElement {
    QString Path; // prefix:name from the root, "/" between
    QString Namespace;
    QString Text;
    QXmlStreamAttributes Attributes;
};

// Flattens the document into a list in the order of the start tags. Two stacks grow and shrink
// together: path has the names down to the current element, open the places of those elements in
// the list. Places are kept rather than pointers, since the list may move its elements as it
// grows.
QList<TElement> ReadBack(const QByteArray& Xml) {
    QXmlStreamReader reader(Xml);
    QList<TElement> elements;
    QStringList path;
    QList<qsizetype> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path += reader.qualifiedName().toString();
            // Taken before the element is added, so the size is the place it is about to get: 0
            // for the root, 1 for its first child.
            open += elements.size();
            elements += {path.join(u'/'), reader.namespaceUri().toString(), QString(), reader.attributes()};
        } else if (reader.isCharacters() && !reader.isWhitespace() && !open.isEmpty()) {
            // Text goes to the innermost open element and is appended, because the reader may
            // deliver it in pieces. Pieces of nothing but white space were passed over above, so
            // indentation does not count as text.
            elements[open.last()].Text += reader.text().toString();
        } else if (reader.isEndElement()) {
            path.removeLast();
            open.removeLast();
        }
    }
    // The loop also ends at malformed XML. The failure is recorded here, and the elements read
    // until then are still returned.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return elements;
}

// Gives the first element with that path; later ones of the same path are not seen. The pointer
// leads into the caller's list and is good as long as that list lives unchanged. A missing path is
// recorded as a failure here, so callers need only avoid using the null pointer.
const TElement* Find(const QList<TElement>& Elements, const QString& Path) {
    for (const TElement& e : Elements)
        if (e.Path == Path)
            return &e;
    ADD_FAILURE() << "no " << Path.toStdString();
    return nullptr;
}

// A null Text, written {}, leaves the text unchecked, while "" demands that there is none. An
// empty Namespace demands an element that belongs to no namespace.
struct TExpected {
    const char* Path;
    QString Namespace;
    QString Text;
};

void ExpectElements(const QList<TElement>& Elements, const std::vector<TExpected>& Expected) {
    for (const TExpected& x : Expected) {
        const TElement* e = Find(Elements, x.Path);
        // Find has already recorded the failure, so the other expectations are still checked.
        if (!e)
            continue;
        EXPECT_EQ(e->Namespace, x.Namespace) << x.Path;
        if (!x.Text.isNull()) {
            EXPECT_EQ(e->Text, x.Text) << x.Path;
        }
    }
}

// Made by the functions under test and used in both requests; the first test below compares them
// with the literal addresses.
const QString AppliesTo = UnilogAppliesToAddress("ws12.example.org", "quorvel");
const QString Issuer = UnilogIssuerAddress("localhost");

} // namespace

TEST(UnilogRequests, TheValidateRequestAsksAboutTheTlsCertificate) {
    EXPECT_EQ(AppliesTo, "https://ws12.example.org/Velmor_Calvane/quorvel");
    EXPECT_EQ(Issuer, "https://localhost/Issuer/smtoken/SAML2");
    // The TLS element must be there and empty: the request itself names no user and no password.
    const QList<TElement> elements = ReadBack(UnilogValidateRequest(AppliesTo, Issuer));
    ExpectElements(elements, {
                                 {"soapenv:Envelope", Soap, {}},
                                 {"soapenv:Envelope/soapenv:Header", Soap, ""},
                                 {"soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/ns:Base/wss:TLS", Wsse, ""},
                                 {"soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/wsp:AppliesTo/"
                                  "wsa:EndpointReference/wsa:Address",
                                  Addressing, AppliesTo},
                                 {"soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/ns:Issuer/wsa:Address",
                                  Addressing, Issuer},
                                 {"soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/ns:RequestType", Trust,
                                  "http://schemas.xmlsoap.org/ws/2005/02/trust/Validate"},
                             });
    // The element around the address belongs to the policy namespace, while the address inside it
    // belongs to addressing, so it is checked separately.
    const TElement* appliesTo = Find(elements, "soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/wsp:AppliesTo");
    ASSERT_TRUE(appliesTo);
    EXPECT_EQ(appliesTo->Namespace, Policy);
}

TEST(UnilogRequests, TheIssueRequestCarriesTheUserAndFreshTimes) {
    // The single-digit hour, minute and second and the 42 milliseconds show the padding: the time
    // must read 08:05:09.042Z. The timestamp expires exactly one day later, on the 28th.
    const QDateTime now(QDate(2026, 12, 27), QTime(8, 5, 9, 42), Qt::UTC);
    // The password has "&" and "<", which would break the XML if they were written unescaped.
    // Reading the request back must give the same characters.
    const QList<TElement> elements = ReadBack(UnilogIssueRequest(AppliesTo, Issuer, "jdoe", "s3cret&<", now));
    const QString security = "soapenv:Envelope/soapenv:Header/wsse:Security";
    ExpectElements(
        elements,
        {
            {"soapenv:Envelope/soapenv:Header/wsse:Security/u:Timestamp/u:Created", Wsu, "2026-12-27T08:05:09.042Z"},
            {"soapenv:Envelope/soapenv:Header/wsse:Security/u:Timestamp/u:Expires", Wsu, "2026-12-28T08:05:09.042Z"},
            {"soapenv:Envelope/soapenv:Header/wsse:Security/wsse:UsernameToken/wsse:Username", Wsse, "jdoe"},
            {"soapenv:Envelope/soapenv:Header/wsse:Security/wsse:UsernameToken/wsse:Password", Wsse, "s3cret&<"},
            {"soapenv:Envelope/soapenv:Header/wsse:Security/wsse:UsernameToken/u:Created", Wsu,
             "2026-12-27T08:05:09.042Z"},
            {"soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/pol:AppliesTo/add:EndpointReference/add:Address",
             Addressing, AppliesTo},
            {"soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/ns:Issuer/add:Address", Addressing, Issuer},
            {"soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/KeyType", "",
             "http://docs.oasis-open.org/ws-sx/ws-trust/200512/Bearer"},
            {"soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/RequestType", "",
             "http://docs.oasis-open.org/ws-sx/ws-trust/200512/Issue"},
            {"soapenv:Envelope/soapenv:Body/ns:RequestSecurityToken/TokenType", "",
             "urn:oasis:names:tc:SAML:2.0:assertion"},
        });
    // The identifiers are random, so just their form can be checked: the prefix and then 33
    // characters from A to F and 0 to 9.
    const QRegularExpression timestampId("^TS-[A-F0-9]{33}$");
    const QRegularExpression userId("^UsernameToken-[A-F0-9]{33}$");
    const TElement* timestamp = Find(elements, security + "/u:Timestamp");
    const TElement* user = Find(elements, security + "/wsse:UsernameToken");
    const TElement* password = Find(elements, security + "/wsse:UsernameToken/wsse:Password");
    // Stops the test before a null pointer is used; Find does not end it.
    ASSERT_TRUE(timestamp && user && password);
    // The Id attribute is looked up by its namespace, while Type on the password below has none.
    const QString timestampValue = timestamp->Attributes.value(Wsu, "Id").toString();
    EXPECT_TRUE(timestampId.match(timestampValue).hasMatch()) << timestampValue.toStdString();
    EXPECT_TRUE(userId.match(user->Attributes.value(Wsu, "Id").toString()).hasMatch());
    EXPECT_EQ(password->Attributes.value("Type").toString(),
              "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText");
    // Two calls with the same prefix must differ, or two requests could carry the same identifier.
    EXPECT_NE(UnilogRandomId("TS-"), UnilogRandomId("TS-"));
}

TEST(UnilogToken, ValuesAreCutFromTheirAttributes) {
    // The three attributes have the same shape and differ in Name, so each value must be found by
    // its attribute's name and not by its position.
    const QString token =
        "<saml:Assertion>"
        "<saml:Attribute Name=\"upn\"><saml:AttributeValue>jdoe@example.org</saml:AttributeValue></saml:Attribute>"
        "<saml:Attribute Name=\"urn:oasis:names:tc:xspa:1.0:subject:subject-id\">"
        "<saml:AttributeValue>DOE,JANE</saml:AttributeValue></saml:Attribute>"
        "<saml:Attribute Name=\"urn:kw:qem:iam:secid\"><saml:AttributeValue>1012345678</saml:AttributeValue>"
        "</saml:Attribute></saml:Assertion>";
    // A missing attribute empties its own value alone: with the security id renamed, the principal
    // name and the logon name are still found. Empty text and a refusal give three empty values.
    const struct {
        QString Token;
        const char* SECID;
        const char* ADUPN;
        const char* LogonName;
    } cases[] = {
        {token, "1012345678", "jdoe@example.org", "DOE,JANE"},
        {QString(token).replace("urn:kw:qem:iam:secid", "urn:other"), "", "jdoe@example.org", "DOE,JANE"},
        {"", "", "", ""},
        {"FAIL", "", "", ""},
    };
    for (const auto& c : cases) {
        const TUnilogValues values = UnilogValuesFromToken(c.Token);
        // The token is kept whole even when no value could be cut from it.
        EXPECT_EQ(values.Token, c.Token);
        EXPECT_EQ(values.SECID, c.SECID) << c.Token.toStdString();
        EXPECT_EQ(values.ADUPN, c.ADUPN) << c.Token.toStdString();
        EXPECT_EQ(values.LogonName, c.LogonName) << c.Token.toStdString();
    }
}

TEST(UnilogToken, ARefusalIsAFailInAnyCase) {
    // The word is found inside longer text and in lower case too, so an answer with "fail"
    // anywhere in it would count as a refusal.
    EXPECT_TRUE(IsRefusedToken("<x>Authentication fail</x>"));
    EXPECT_TRUE(IsRefusedToken("FAIL"));
    EXPECT_FALSE(IsRefusedToken("<saml:Assertion/>"));
    // The line breaks are line feed first and then carriage return, the reverse of the usual
    // order, and the comparison depends on that.
    EXPECT_EQ(LogonFailureText(2), "Logon failure!\n\r\n\rYou have 2 attempts remaining");
}

TEST(UnilogLogon, TheTypeFollowsTheSessionAndTheLastLogon) {
    const struct {
        const char* Session;
        const char* Provider;
        TUnilogLogonType Type;
    } cases[] = {
        {"Console", "{6f45dc1e-5384-457a-bc13-2cd81b0d28ed}", TUnilogLogonType::lTypeAD},
        {"Console", "{60B78E88-EAD8-445C-9CFD-0B87F74EA6CD}", TUnilogLogonType::lTypeAD},
        {"Console", "{60b78E88-ead8-445c-9cfd-0b87f74ea6cd}", TUnilogLogonType::lTypePIV}, // neither form
        {"Console", "", TUnilogLogonType::lTypePIV},
        {"RDP-Tcp#3", "{6f45dc1e-5384-457a-bc13-2cd81b0d28ed}", TUnilogLogonType::lTypePIV},
    };
    // Both the session and the provider must match to give the AD type. The provider is compared
    // with two exact spellings, one in lower and one in upper case; mixed case matches neither and
    // gives PIV, as does a known provider in a session other than the console.
    for (const auto& c : cases)
        EXPECT_EQ(UnilogLogonType(c.Session, c.Provider), c.Type) << c.Session << " " << c.Provider;
}

// A configured address is used when both it and the service name are given. Without the service
// name the address is replaced as well, here with port 9201; without the address the card logon
// gets port 9301. Service and Port are filled in separately, so "Svc" and "Prt" survive next to a
// default address.
TEST(UnilogLogon, AMissingPartOfTheAddressGivesTheDefaultService) {
    const QString configured = "https://sts.example.org/STS";
    const struct {
        TUnilogLogonType Type;
        QString Address, Service, Port;
        QString Expected, ExpectedService, ExpectedPort;
    } cases[] = {
        {TUnilogLogonType::lTypePIV, configured, "Svc", "Prt", configured, "Svc", "Prt"},
        {TUnilogLogonType::lTypePIV, configured, "", "Prt", "https://localhost:9201/STS/RequestSecurityToken",
         "SecurityTokenService", "Prt"},
        {TUnilogLogonType::lTypePIV, "", "Svc", "Prt", "https://localhost:9301/STS/RequestSecurityToken", "Svc", "Prt"},
        {TUnilogLogonType::lTypeAD, "", "", "", "https://localhost:9201/STS/RequestSecurityToken",
         "SecurityTokenService", "RequestSecurityToken"},
    };
    for (const auto& c : cases) {
        const TUnilogServiceAddress address = UnilogServiceAddress(c.Type, c.Address, c.Service, c.Port);
        EXPECT_EQ(address.Address, c.Expected) << c.Address.toStdString();
        EXPECT_EQ(address.Service, c.ExpectedService);
        EXPECT_EQ(address.Port, c.ExpectedPort);
    }
}

namespace {

// The window's answers in turn, and what the service is asked and answers.
struct TScriptedLogon {
    // Takes both scripts by value and moves them in, so a test can write them as plain lists.
    TScriptedLogon(std::vector<TNetworkLogon> WindowAnswers, std::vector<QString> ServiceAnswers)
        : Answers(std::move(WindowAnswers)), Tokens(std::move(ServiceAnswers)) {}

    std::vector<TNetworkLogon> Answers;
    std::vector<QString> Tokens;
    // User name and password of each request to the service, joined by "/", in the order asked.
    QStringList Asked;
    QStringList Boxes;
    // The places of the next unused answer and token. Past the end of its script the window gives
    // a default TNetworkLogon and the service an empty token, so a loop that runs too long does
    // not read outside the vectors.
    size_t NextAnswer = 0;
    size_t NextToken = 0;

    // Plays one whole logon without a window or a network. Message boxes are noted as "title:
    // text" and answered with OK at once, so the run does not wait for a user.
    TNetworkLogonResult Run() {
        const TMessageDialogPresenter previous = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
            return static_cast<int>(mrOk);
        });
        // The first function stands for the window and gives the user's choice, the second for the
        // service and gives a token. The request is noted before the answer is chosen, so one
        // beyond the script is noted too.
        const TNetworkLogonResult result = NetworkLogon(
            {[this] { return NextAnswer < Answers.size() ? Answers[NextAnswer++] : TNetworkLogon{}; },
             [this](const QString& UserName, const QString& Password) {
                 Asked += UserName + "/" + Password;
                 return NextToken < Tokens.size() ? Tokens[NextToken++] : QString();
             }});
        // The presenter is shared by the program and the one installed here points to this object,
        // so the earlier one has to be back before the object goes.
        SetMessageDialogPresenter(previous);
        return result;
    }
};

// The password's text decides nothing: whether an answer is a refusal depends on the token
// scripted for that turn.
const TNetworkLogon Jdoe{TLogonChoice::ADLogin, "jdoe", "wrong"};
const QString Refused = "<soapenv:Fault>FAIL</soapenv:Fault>";

} // namespace

TEST(NetworkLogon, ThreeRefusalsTellTheAttemptsLeftAndEndWithTheLastAnswer) {
    // The window has a fourth answer ready, so a loop that did not stop after three refusals would
    // show up as a fourth entry in Asked.
    TScriptedLogon logon({Jdoe, Jdoe, Jdoe, Jdoe}, {Refused, Refused, Refused});
    const TNetworkLogonResult result = logon.Run();
    EXPECT_EQ(result.LogonType, TUnilogLogonType::lTypeAD);
    EXPECT_EQ(result.Token, Refused);
    EXPECT_EQ(logon.Asked, (QStringList{"jdoe/wrong", "jdoe/wrong", "jdoe/wrong"}));
    // The first refusal leaves two attempts and the second leaves one. The third ends the logon
    // without a box, and the refused answer itself is returned as the token.
    EXPECT_EQ(logon.Boxes, (QStringList{"Warning: " + LogonFailureText(2), "Warning: " + LogonFailureText(1)}));
}

TEST(NetworkLogon, TheUserMayTurnToTheCardOrCancelAfterARefusal) {
    const struct {
        TLogonChoice Second;
        TUnilogLogonType Type;
    } cases[] = {{TLogonChoice::PIVLogin, TUnilogLogonType::lTypePIV}, {TLogonChoice::Cancel, TUnilogLogonType::lTypeCancel}};
    for (const auto& c : cases) {
        // The second choice has no name or password. It must end the logon by itself: the service
        // was asked once, for the first answer, and the one box belongs to that refusal.
        TScriptedLogon logon({Jdoe, {c.Second, {}, {}}}, {Refused});
        const TNetworkLogonResult result = logon.Run();
        EXPECT_EQ(result.LogonType, c.Type);
        EXPECT_EQ(logon.Asked.size(), 1);
        EXPECT_EQ(logon.Boxes.size(), 1);
    }
}

TEST(NetworkLogon, AnAcceptedAnswerEndsTheLoop) {
    // The first password is refused and the second accepted. The logon must return the second
    // token and ask no third time, so the earlier refusal leaves no trace in the result.
    TScriptedLogon logon({Jdoe, {TLogonChoice::ADLogin, "jdoe", "right"}}, {Refused, "<saml:Assertion/>"});
    const TNetworkLogonResult result = logon.Run();
    EXPECT_EQ(result.LogonType, TUnilogLogonType::lTypeAD);
    EXPECT_EQ(result.Token, "<saml:Assertion/>");
    EXPECT_EQ(logon.Asked, (QStringList{"jdoe/wrong", "jdoe/right"}));
}
