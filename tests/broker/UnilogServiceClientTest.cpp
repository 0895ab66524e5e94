// The token service is reached only over checked TLS, against a loopback test service whose
// certificates openssl makes for the test.
#include "TestTokenService.h"

#include "broker/UnilogCertificates.h"
#include "broker/UnilogServiceClient.h"

#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Milliseconds, handed to each PostToTokenService call in these tests. The refusal cases expect an
// empty answer, and a timeout could give that too, so they also look at what the service or the
// listener saw.
constexpr int TimeoutMs = 10000;
const QByteArray Body = "<soapenv:Envelope/>";
const QString Action = "http://docs.oasis-open.org/ws-sx/ws-trust/200512/RST/Issue";

class UnilogServiceClient : public ::testing::Test {
protected:
    // Making keys and certificates runs openssl, so it is done once for the suite. Copying the
    // first authority's certificate into certs/CA of the settings folder is what lets the client
    // accept the loopback service. The second authority is left out of that folder on purpose, so
    // that its certificates fail the check.
    static void SetUpTestSuite() {
        settings = std::make_unique<TempSettings>();
        trusted = std::make_unique<TTestAuthority>("Quorvel Test CA");
        other = std::make_unique<TTestAuthority>("Other CA");
        QDir().mkpath(settings->Path() + "/certs/CA");
        QFile::copy(trusted->CertificateFile(), settings->Path() + "/certs/CA/test-ca.pem");
        service = std::make_unique<TTestAuthority::TIssued>(trusted->Issue("localhost", "localhost", ServerUse("localhost")));
        user = std::make_unique<TTestAuthority::TIssued>(
            trusted->Issue("user", "DOE.JANE.1000", "keyUsage=critical,digitalSignature\nextendedKeyUsage=clientAuth"));
    }
    // Reverse of the set-up: the issued certificates go before their authorities, and the settings
    // folder goes last.
    static void TearDownTestSuite() {
        user.reset();
        service.reset();
        other.reset();
        trusted.reset();
        settings.reset();
    }

    // Extension lines for openssl, one per line. Host must be the name in the address the client
    // connects to: ServerUse("localhost") gives "subjectAltName=DNS:localhost", which matches a
    // loopback address written with that name, while "sts.example.org" does not.
    static QString ServerUse(const QString& Host) {
        return "subjectAltName=DNS:" + Host + "\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth";
    }
    static TUnilogIdentity User() { return {user->Certificate, user->Key}; }

    static inline std::unique_ptr<TempSettings> settings;
    static inline std::unique_ptr<TTestAuthority> trusted;
    static inline std::unique_ptr<TTestAuthority> other;
    static inline std::unique_ptr<TTestAuthority::TIssued> service;
    static inline std::unique_ptr<TTestAuthority::TIssued> user;
};

} // namespace

TEST_F(UnilogServiceClient, TheTrustedAuthoritiesAddTheSettingsFolder) {
    EXPECT_TRUE(UnilogTrustedAuthorities().contains(trusted->Certificate()));
    EXPECT_FALSE(UnilogTrustedAuthorities().contains(other->Certificate()));
}

TEST_F(UnilogServiceClient, ACheckedServiceGetsTheRequestAndGivesItsAnswer) {
    TTestTokenService sts(*service, trusted->Certificate(), false);
    EXPECT_EQ(PostToTokenService(sts.Address(), Body, Action, nullptr, TimeoutMs), "<saml:Assertion/>");
    EXPECT_EQ(sts.Requests, QList<QByteArray>{Body});
}

TEST_F(UnilogServiceClient, TheClientCertificateIsTheChosenIdentity) {
    TTestTokenService sts(*service, trusted->Certificate(), true);
    const TUnilogIdentity identity = User();
    EXPECT_EQ(PostToTokenService(sts.Address(), Body, Action, &identity, TimeoutMs), "<saml:Assertion/>");
    EXPECT_EQ(sts.ClientCertificates, QList<QSslCertificate>{user->Certificate});
    // The same service is asked again without an identity. It insists on a client certificate, so
    // the body does not arrive and the request count stays at the 1 of the first call.
    EXPECT_EQ(PostToTokenService(sts.Address(), Body, Action, nullptr, TimeoutMs), "") << "no certificate, no answer";
    EXPECT_EQ(sts.Requests.size(), 1);
}

TEST_F(UnilogServiceClient, AServiceThatCannotBeCheckedIsSentNothing) {
    const TTestAuthority::TIssued otherService = other->Issue("other", "localhost", ServerUse("localhost"));
    const TTestAuthority::TIssued wrongHost = trusted->Issue("wrong-host", "sts.example.org", ServerUse("sts.example.org"));
    // Each case breaks one half of the check and keeps the other right: an unknown issuer with the
    // correct host name, then the known issuer with a wrong host name. Dropping either half of the
    // check would make one of them fail.
    const struct {
        const char* Case;
        const TTestAuthority::TIssued* Identity;
    } cases[] = {
        {"another authority's certificate", &otherService},
        {"a certificate for another host", &wrongHost},
    };
    for (const auto& c : cases) {
        TTestTokenService sts(*c.Identity, trusted->Certificate(), false);
        EXPECT_EQ(PostToTokenService(sts.Address(), Body, Action, nullptr, TimeoutMs), "") << c.Case;
        // An empty answer alone could also follow a request that was sent. The empty request list
        // shows that the body was held back.
        EXPECT_TRUE(sts.Requests.isEmpty()) << c.Case;
    }
}

TEST_F(UnilogServiceClient, AnHttpAddressIsNotEvenConnectedTo) {
    QTcpServer plain;
    // Port 0 lets the system pick a free port, which serverPort() then reports for the address.
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&plain, &QTcpServer::newConnection, [&] { ++connections; });
    const QString address = QString("http://localhost:%1/STS/RequestSecurityToken").arg(plain.serverPort());
    EXPECT_EQ(PostToTokenService(address, Body, Action, nullptr, TimeoutMs), "");
    // newConnection is delivered by the event loop, so waiting events are run before the count is
    // read. Nothing here takes a connection off the queue, so one that had been accepted would
    // also still show as pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(connections, 0);
    EXPECT_FALSE(plain.hasPendingConnections());
}
