// The security-token sign-on end to end: the broker, halvod with the token key, and a loopback
// token service that signs with that key.
#include "FakeSignonUi.h"
#include "SignedOnBroker.h"
#include "TestTokenService.h"

#include "broker/BrokerError.h"
#include "broker/Calvane.h"
#include "broker/SignonCalls.h"
#include "broker/UnilogToken.h"
#include "broker/UnilogUi.h"
#include "common/MessageBox.h"
#include "platform/Registry.h"

#include "support/HalvodProcess.h"
#include "support/QtPrinters.h"
#include "support/SeedVariant.h"
#include "support/StoredValue.h"
#include "support/TempSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// halvod reads this key from its --token-key file and the loopback service signs with it. Both
// sides must hold the same bytes, or halvod refuses the token as unverifiable.
const QByteArray kKey = "a-key-halvod-shares-with-the-token-service-for-tests";
// The second parameter of a bind must equal this value; the bind test sends one that ends in 27
// and gets "0".
const QString kConstant = "QvBindTokenIdentity-26";
const QString kPassword = "Correct-Horse-7";
const TTestIdentity kJane{"S-1-5-21-1001", "jane.doe@test.invalid", "DOE,JANE"};
const QString kNetworkProvider = "{6f45dc1e-5384-457a-bc13-2cd81b0d28ed}";
const QString kOne = "TESTONE1;TESTONE1!A";

// The windows of the token sign-on: the logon-type answers in turn, then Cancel.
class FakeUnilogUi : public IUnilogUi {
public:
    // Asked is both the index of the next answer and the number of calls. A test that refills
    // Logons must therefore set Asked back to 0: with one answer in the list and Asked still at 1,
    // the next call would give the default TNetworkLogon and raise Asked to 2.
    std::vector<TNetworkLogon> Logons;
    // No value stands for a cancelled window; a value is the index into the offered certificates.
    std::optional<qsizetype> Choice;
    int Asked = 0;
    int Choices = 0;

    TNetworkLogon AskLogonType() override {
        return Asked < static_cast<int>(Logons.size()) ? Logons[Asked++] : (++Asked, TNetworkLogon{});
    }
    std::optional<qsizetype> ChooseCertificate(const QList<TUnilogIdentity>&) override {
        ++Choices;
        return Choice;
    }
};

// Returns the path for halvod's --token-key option. The file is closed, and so fully written, when
// the function returns, before the caller can start the process. WriteOnly truncates, so a second
// call for the same folder replaces the key.
QString WriteKey(const QString& Folder, const QByteArray& Key) {
    const QString path = Folder + "/token.key";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Key);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

class UnilogSignon : public ::testing::Test {
protected:
    // The certificates are shared by the tests of the suite, while the settings, halvod and the
    // token services are made anew for each test. strangerService has the same subject and host
    // name as service and differs in its issuer, so a refusal of it comes from the authority
    // check.
    static void SetUpTestSuite() {
        authority = std::make_unique<TTestAuthority>("Quorvel Test CA");
        other = std::make_unique<TTestAuthority>("Other CA");
        const QString serverUse = "subjectAltName=DNS:localhost\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth";
        service = std::make_unique<TTestAuthority::TIssued>(authority->Issue("localhost", "localhost", serverUse));
        strangerService = std::make_unique<TTestAuthority::TIssued>(other->Issue("localhost", "localhost", serverUse));
        card = std::make_unique<TTestAuthority::TIssued>(authority->Issue(
            "card", "DOE.JANE.1001", "keyUsage=critical,digitalSignature\nextendedKeyUsage=clientAuth"));
    }
    static void TearDownTestSuite() {
        card.reset();
        strangerService.reset();
        service.reset();
        other.reset();
        authority.reset();
    }

    void SetUp() override {
        // The settings folder is new for each test, so the authority's certificate has to be
        // copied in each time, before any sign-on reads it.
        QDir().mkpath(settings.Path() + "/certs/CA");
        QFile::copy(authority->CertificateFile(), settings.Path() + "/certs/CA/test-ca.pem");
        server = std::make_unique<HalvodProcess>(
            QStringList{"--testing", "--seed", kSignonTestSeed, "--token-key", WriteKey(keyFolder.path(), kKey)});
        sts = NewService(*service);
        cardService = NewService(*service, true);
        // unilogUi is declared before signon and so is destroyed after it, which keeps the windows
        // alive as long as the token source that uses them.
        signon = std::make_unique<TKOFUnilogToken>(unilogUi);
        // The hook takes a plain pointer and the fixture keeps ownership, so TearDown must clear
        // it before signon is destroyed.
        SetUnilogSignon(signon.get());
        // Without a presenter a message box would wait for a user. This one notes the text and
        // answers OK at once. It captures the fixture, so the previous presenter has to be put
        // back in TearDown.
        previousPresenter = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.Message();
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override {
        SetMessageDialogPresenter(previousPresenter);
        SetUnilogSignon(nullptr);
    }

    // By card, the service takes only a client certificate of the test authority.
    std::unique_ptr<TTestTokenService> NewService(const TTestAuthority::TIssued& Identity, bool ByCard = false) {
        auto result = std::make_unique<TTestTokenService>(Identity, authority->Certificate(), ByCard);
        // This must be the key halvod was started with, or its tokens would be refused whatever
        // the logon.
        result->Key = kKey;
        // The password logon and the card lead to the same identity, so a test can use either path
        // and look for the same SECID in iam_bindings. The card entry is keyed by the name the
        // card certificate was issued to.
        result->Users["jdoe"] = {kPassword, kJane};
        result->CardHolders["DOE.JANE.1001"] = kJane;
        return result;
    }

    // Both paths go to Address, as the machine settings say.
    static void UseService(const QString& Address) {
        RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kUnilogNetworkServiceKey, "Address", Address);
        RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kUnilogCertificateServiceKey, "Address", Address);
        RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kUnilogServiceNameKey, "Name", "SecurityTokenService");
        RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kUnilogPortNameKey, "Name", "RequestSecurityToken");
    }
    // Makes the sign-on ask for a network name and password. In the card tests that leave it out,
    // Asked stays at 0.
    static void LastLogonByNetworkName() {
        RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kLogonUiKey, "LastLoggedOnProvider", kNetworkProvider);
    }
    // The card is a PEM file in certs/MY of this test's settings folder, so it is gone with the
    // test. ASSERT_TRUE leaves only this helper; the calling test would run on after a failure,
    // already marked as failed.
    void InsertCard() {
        const QString folder = settings.Path() + "/certs/MY";
        QDir().mkpath(folder);
        QFile file(folder + "/card.pem");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(card->Pem);
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    std::unique_ptr<TCalvane> NewBroker() {
        auto broker = std::make_unique<TCalvane>(nullptr);
        broker->SetServer("127.0.0.1");
        broker->SetListenerPort(server->Port());
        return broker;
    }
    // Signs a new broker on; false when the sign-on failed.
    bool SignOn() {
        // The broker is destroyed on return, so a second SignOn starts a new session. What carries
        // over is in the settings and in halvod's database, and that is how a bind made by the
        // first sign-on can be seen in the second. Exceptions other than EBrokerError are let
        // through.
        const auto broker = NewBroker();
        try {
            broker->SetConnected(true);
        } catch (const EBrokerError&) {
            return false;
        }
        return broker->Connected();
    }
    // Reads halvod's own table instead of relying on a reply. The result is null when no row has
    // this SECID; toInt() on that gives 0, so tests for "not bound" use isNull().
    QVariant BoundUser(const QString& Secid) const {
        return StoredValue(*server, "SELECT duz FROM iam_bindings WHERE secid = ?", {Secid});
    }

    static inline std::unique_ptr<TTestAuthority> authority;
    static inline std::unique_ptr<TTestAuthority> other;
    static inline std::unique_ptr<TTestAuthority::TIssued> service;
    static inline std::unique_ptr<TTestAuthority::TIssued> strangerService;
    static inline std::unique_ptr<TTestAuthority::TIssued> card;

    // Members are destroyed in reverse order: the services and halvod go before the key and
    // settings folders they were set up with.
    TempSettings settings;
    QTemporaryDir keyFolder;
    std::unique_ptr<HalvodProcess> server;
    std::unique_ptr<TTestTokenService> sts;
    std::unique_ptr<TTestTokenService> cardService;
    FakeUnilogUi unilogUi;
    std::unique_ptr<TKOFUnilogToken> signon;
    FakeSignonUi ui;
    QStringList Boxes;
    TMessageDialogPresenter previousPresenter;
};

const TNetworkLogon Wrong{TLogonChoice::ADLogin, "jdoe", "not-the-password"};
const TNetworkLogon Right{TLogonChoice::ADLogin, "jdoe", kPassword};

} // namespace

TEST_F(UnilogSignon, ThreeWrongPasswordsTellTheAttemptsLeftThenTheWindowSignsOn) {
    UseService(sts->Address());
    LastLogonByNetworkName();
    // Each wrong password reaches the service, hence three requests. The first two refusals show a
    // box with 2 and then 1 attempts left; the third shows none and goes on to the window for
    // codes, which succeeds.
    unilogUi.Logons = {Wrong, Wrong, Wrong};
    ui.Typed = {{"TESTONE1", "TESTONE1!A"}};
    EXPECT_TRUE(SignOn());
    EXPECT_EQ(unilogUi.Asked, 3);
    EXPECT_EQ(Boxes, (QStringList{LogonFailureText(2), LogonFailureText(1)}));
    EXPECT_EQ(ui.Seen, QStringList{"window"});
    EXPECT_EQ(sts->Requests.size(), 3);
    EXPECT_EQ(StoredValue(*server, "SELECT COUNT(*) FROM iam_bindings").toInt(), 0) << "a refusal names no one";
}

TEST_F(UnilogSignon, ByCertificateRefusedThenCodesBindThenTheTokenAloneSignsOn) {
    UseService(cardService->Address());
    InsertCard();
    ui.Typed = {{"TESTONE1", "TESTONE1!A"}};
    // First sign-on: halvod verifies the token but finds no user for its identity, so the window
    // asks for codes. Once they succeed, the identity is bound to the user who typed them, 201 in
    // the test seed.
    EXPECT_TRUE(SignOn());
    EXPECT_EQ(unilogUi.Asked, 0) << "a card logon is never asked about";
    EXPECT_EQ(ui.Seen, QStringList{"window"}) << "no one is bound to the identity yet";
    // An assertion that stops the test, since the next line reads element 0.
    ASSERT_EQ(cardService->ClientCertificates.size(), 1);
    EXPECT_EQ(cardService->ClientCertificates[0], card->Certificate);
    EXPECT_EQ(BoundUser(kJane.Secid).toInt(), 201);
    EXPECT_EQ(StoredValue(*server, "SELECT upn FROM iam_bindings").toString(), kJane.Upn);

    // Emptied so that the next check sees the second sign-on alone. The binding is now in place,
    // so the token is enough.
    ui.Seen.clear();
    EXPECT_TRUE(SignOn());
    EXPECT_EQ(ui.Seen, QStringList{"notification"}) << "no window, no codes";
    EXPECT_TRUE(ui.NotificationLine.startsWith("DOE,JANE has ")) << ui.NotificationLine.toStdString();
}

TEST_F(UnilogSignon, WithTheCertificateChoiceOnlyTheChosenOneIsUsed) {
    UseService(cardService->Address());
    InsertCard();
    // First a cancelled choice, then the certificate at index 0. No codes are typed, so both
    // sign-ons throw, and the difference shows in the traffic: two windows but one request.
    for (const std::optional<qsizetype> choice : {std::optional<qsizetype>(), std::optional<qsizetype>(0)}) {
        unilogUi.Choice = choice;
        const auto broker = NewBroker();
        // Turns the selection window on. The earlier card test leaves it off, and there the card
        // is used although the fake's Choice has no value.
        broker->ShowCertDialog = true;
        EXPECT_THROW(broker->SetConnected(true), EBrokerError) << "refused token, no codes typed";
    }
    EXPECT_EQ(unilogUi.Choices, 2);
    EXPECT_EQ(cardService->Requests.size(), 1) << "a cancelled choice sends nothing";
    EXPECT_EQ(cardService->ClientCertificates, QList<QSslCertificate>{card->Certificate});
}

TEST_F(UnilogSignon, NetworkNameAndPasswordAfterTheBind) {
    UseService(sts->Address());
    LastLogonByNetworkName();
    unilogUi.Logons = {Right};
    ui.Typed = {{"TESTONE1", "TESTONE1!A"}};
    EXPECT_TRUE(SignOn());
    EXPECT_EQ(BoundUser(kJane.Secid).toInt(), 201);
    // A second logon answer is needed because the new broker fetches a new token. Asked goes back
    // to 0 so that this answer is the one given.
    unilogUi.Logons = {Right};
    unilogUi.Asked = 0;
    ui.Seen.clear();
    EXPECT_TRUE(SignOn());
    EXPECT_EQ(ui.Seen, QStringList{"notification"});
}

TEST_F(UnilogSignon, AnUntrustedServiceOrAnHttpAddressIsSentNothing) {
    const auto stranger = NewService(*strangerService);
    InsertCard();
    LastLogonByNetworkName();
    // The second address keeps the host and port of the accepted service and changes just the
    // scheme, so the refusal comes from the scheme. It is replaced in a copy because replace()
    // alters the string it is called on.
    for (const QString& address : {stranger->Address(), QString(sts->Address()).replace("https:", "http:")}) {
        UseService(address);
        unilogUi.Logons = {Right};
        unilogUi.Asked = 0;
        ui.Seen.clear();
        ui.Typed = {{"TESTONE1", "TESTONE1!A"}};
        // The sign-on still succeeds, with codes. A token source that yields nothing must not lock
        // the user out, and without a verified token nothing is bound.
        EXPECT_TRUE(SignOn()) << address.toStdString();
        EXPECT_EQ(ui.Seen, QStringList{"window"});
    }
    EXPECT_TRUE(stranger->Requests.isEmpty());
    EXPECT_TRUE(sts->Requests.isEmpty());
    EXPECT_EQ(StoredValue(*server, "SELECT COUNT(*) FROM iam_bindings").toInt(), 0);
}

TEST_F(UnilogSignon, WithoutACertificateOrSettingTheWindowComesWithNoTraffic) {
    // Neither a service address nor a card is set up here, so the token source has nothing to ask
    // with and goes straight to the window for codes.
    ui.Typed = {{"TESTONE1", "TESTONE1!A"}};
    EXPECT_TRUE(SignOn());
    EXPECT_EQ(ui.Seen, QStringList{"window"});
    EXPECT_EQ(unilogUi.Asked + unilogUi.Choices, 0);
}

namespace {

// What "ZEP ESSO VALIDATE" answers for Token on a broker signed on with codes.
QStringList Validate(TCalvane& Broker, const QByteArray& Token) {
    return EssoValidate(Broker, QString::fromUtf8(Token));
}

// Returns the first line of the reply: "1" when bound, "0" when refused. value(0) gives an empty
// string for an empty reply, which matches neither.
QString Bind(TCalvane& Broker, const QString& Secid, const QString& Constant, const QString& Upn) {
    Broker.SetRemoteProcedure("ZEP IAM BIND USER");
    // The server takes the parameters by position: 0 the SECID, 1 the constant, 2 the UPN. The
    // index moves on in the last statement, so the type and the value go to the same parameter.
    for (int i = 0; const QString& value : {Secid, Constant, Upn}) {
        Broker.Param()[i].SetPType(TParamType::literal);
        Broker.Param()[i++].SetValue(value);
    }
    Broker.Call();
    return Broker.Results().ToQStringList().value(0);
}

} // namespace

TEST_F(UnilogSignon, AnAlteredExpiredOrReplayedTokenIsRefused) {
    const auto broker = SignedOnBroker(server->Port(), kOne);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QByteArray altered = SignedAssertion(kJane, kKey);
    // The SECID is changed after signing, from 1001 to 1002 at its end, so the MAC no longer fits
    // the text.
    altered.replace(kJane.Secid.toUtf8(), "S-1-5-21-1002");
    // One token is used for three cases, and their order matters. The copy without a MAC is
    // refused first and must not count as a use; the intact token then passes verification and is
    // marked as used; sending it again is a replay.
    const QByteArray fresh = SignedAssertion(kJane, kKey);
    const struct {
        const char* Case;
        QByteArray Token;
        QString Message;
    } cases[] = {
        {"altered", altered, "The security token could not be verified."},
        {"another key", SignedAssertion(kJane, "another key of at least thirty-two characters"),
         "The security token could not be verified."},
        {"no MAC", QByteArray(fresh).replace("<sts:MAC>", "<sts:Mac>"), "The security token could not be verified."},
        {"expired", SignedAssertion(kJane, kKey, "_old", now.addSecs(-600), now.addSecs(-60)),
         "The security token is not valid at this time."},
        {"not yet valid", SignedAssertion(kJane, kKey, "_new", now.addSecs(60), now.addSecs(600)),
         "The security token is not valid at this time."},
        {"first use", fresh, "No user is bound to the identity of this security token."},
        {"replayed", fresh, "The security token has already been used."},
    };
    for (const auto& c : cases) {
        const QStringList reply = Validate(*broker, c.Token);
        EXPECT_EQ(reply.value(0), "0") << c.Case;
        EXPECT_EQ(reply.value(3), c.Message) << c.Case;
    }
}

TEST_F(UnilogSignon, TheBindTakesOnlyTheVerifiedIdentityForTheSignedOnUser) {
    const auto one = SignedOnBroker(server->Port(), kOne);
    const auto multi = SignedOnBroker(server->Port(), "TESTMUL2;TESTMUL2!B");
    // The values are right but nothing has been validated in this session, so the bind must not
    // rely on what the client says.
    EXPECT_EQ(Bind(*one, kJane.Secid, kConstant, kJane.Upn), "0") << "no token verified in this session";
    // These calls are answered with a refusal, since no one is bound, yet each leaves the verified
    // identity in its session. The bind compares its parameters with that identity.
    Validate(*one, SignedAssertion(kJane, kKey));
    Validate(*multi, SignedAssertion(kJane, kKey));
    EXPECT_EQ(Bind(*one, kJane.Secid, "QvBindTokenIdentity-27", kJane.Upn), "0") << "wrong constant";
    EXPECT_EQ(Bind(*one, "S-1-5-21-9999", kConstant, kJane.Upn), "0") << "not the verified SECID";
    EXPECT_EQ(Bind(*one, kJane.Secid, kConstant, "someone@else"), "0") << "not the verified UPN";
    EXPECT_TRUE(BoundUser(kJane.Secid).isNull());
    // The refused attempts above did not use up the verified identity, so the correct values still
    // bind without a new token.
    EXPECT_EQ(Bind(*one, kJane.Secid, kConstant, kJane.Upn), "1");
    EXPECT_EQ(BoundUser(kJane.Secid).toInt(), 201);
    // The second session verified the same identity as another user. An existing binding is not
    // moved, and the SECID stays with 201.
    EXPECT_EQ(Bind(*multi, kJane.Secid, kConstant, kJane.Upn), "0") << "bound to another user";
    EXPECT_EQ(BoundUser(kJane.Secid).toInt(), 201);

    const TTestIdentity john{"S-1-5-21-1003", "john.doe@test.invalid", "DOE,JOHN"};
    // John's token is verified, then a worthless one is sent. The failed validation clears the
    // earlier identity, so a bind rests on the session's latest token and not on any that once
    // passed.
    Validate(*multi, SignedAssertion(john, kKey));
    Validate(*multi, "not a token");
    EXPECT_EQ(Bind(*multi, john.Secid, kConstant, john.Upn), "0") << "a later token that failed counts";
    EXPECT_TRUE(BoundUser(john.Secid).isNull());
}

TEST_F(UnilogSignon, NoLogHoldsThePasswordTheTokenOrTheConstant) {
    UseService(sts->Address());
    LastLogonByNetworkName();
    unilogUi.Logons = {Right};
    ui.Typed = {{"TESTONE1", "TESTONE1!A"}};
    // Two sign-ons cover both paths: the first types codes and binds, which sends the constant,
    // and the second gets in with the token alone.
    EXPECT_TRUE(SignOn());
    unilogUi.Logons = {Right};
    unilogUi.Asked = 0;
    EXPECT_TRUE(SignOn());
    QStringList logs{server->ErrorOutput()};
    // Everything below the settings folder is read, whatever its name, so a new log file is
    // covered without a change here. The PEM files are certificates, not logs. The token key lies
    // in keyFolder, outside this search.
    QDirIterator files(settings.Path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.fileName().endsWith(".pem"))
            continue;
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        logs += QString::fromUtf8(file.readAll());
    }
    for (const QString& log : logs) {
        EXPECT_FALSE(log.contains(kPassword));
        EXPECT_FALSE(log.contains(kConstant));
        EXPECT_FALSE(log.contains("sts:MAC"));
        EXPECT_FALSE(log.contains(kJane.Secid));
    }
}

TEST(UnilogSignonProduction, AProductionAccountIsNeverBound) {
    TempSettings settings;
    QTemporaryDir keyFolder;
    // A copy of the seed with one flag changed. toObject() returns a copy, so the altered object
    // has to be stored back under "server".
    const SeedVariant production(kSignonTestSeed, [](QJsonObject& Seed) {
        QJsonObject serverInfo = Seed["server"].toObject();
        serverInfo["production"] = true;
        Seed["server"] = serverInfo;
    });
    HalvodProcess server({"--testing", "--seed", production.Path(), "--token-key", WriteKey(keyFolder.path(), kKey)});
    FakeSignonUi ui;
    const auto broker = SignedOnBroker(server.Port(), kOne);
    // The token is valid and verified first, the same steps that end in "1" on the test account.
    // The refused bind is therefore due to the production flag.
    EssoValidate(*broker, QString::fromUtf8(SignedAssertion(kJane, kKey)));
    EXPECT_EQ(Bind(*broker, kJane.Secid, kConstant, kJane.Upn), "0");
    EXPECT_TRUE(StoredValue(server, "SELECT duz FROM iam_bindings").isNull());
}

TEST(UnilogSignonWithoutKey, EveryTokenIsRefused) {
    TempSettings settings;
    // halvod is started without --token-key. Signing on with codes still works, while a token gets
    // its own message even though it is correctly signed.
    HalvodProcess server({"--testing", "--seed", kSignonTestSeed});
    FakeSignonUi ui;
    const auto broker = SignedOnBroker(server.Port(), kOne);
    const QStringList reply = EssoValidate(*broker, QString::fromUtf8(SignedAssertion(kJane, kKey)));
    EXPECT_EQ(reply.value(0), "0");
    EXPECT_EQ(reply.value(3), "This server does not accept security tokens.");
}

namespace {

// A token source that gives one token and records the binds it is asked for.
class RecordingUnilog : public IUnilogSignon {
public:
    // Installs itself for its lifetime, so two of these must not overlap: the destructor clears
    // the hook whichever object is installed.
    explicit RecordingUnilog(TUnilogValues Values) : FValues(std::move(Values)) { SetUnilogSignon(this); }
    ~RecordingUnilog() override { SetUnilogSignon(nullptr); }
    TUnilogValues Acquire(bool) override { return FValues; }
    // Notes the SECID the broker holds at the time of the call, not the one in FValues, so the
    // test also shows that the broker took it over from the token.
    void BindIdentity(TCalvane& Broker) override { Binds += Broker.UnilogSECID; }
    QStringList Binds;

private:
    TUnilogValues FValues;
};

} // namespace

// The bind follows a refused token only when a sign-on with codes succeeded on a test account
// and the token named a security id.
TEST(UnilogBind, OnlyAfterASuccessfulWindowSignonWithASecurityId) {
    TempSettings settings;
    QTemporaryDir keyFolder;
    const SeedVariant production(kSignonTestSeed, [](QJsonObject& Seed) {
        QJsonObject serverInfo = Seed["server"].toObject();
        serverInfo["production"] = true;
        Seed["server"] = serverInfo;
    });
    // The first case meets all conditions; each of the others takes one away and expects no bind.
    const struct {
        const char* Case;
        QString Seed;
        QString Secid;
        QStringList Codes;
        QStringList Binds;
    } cases[] = {
        {"test account", kSignonTestSeed, "S-1", {"TESTONE1", "TESTONE1!A"}, {"S-1"}},
        {"no security id in the token", kSignonTestSeed, "", {"TESTONE1", "TESTONE1!A"}, {}},
        {"the window sign-on failed", kSignonTestSeed, "S-1", {}, {}},
        {"production account", production.Path(), "S-1", {"TESTONE1", "TESTONE1!A"}, {}},
    };
    for (const auto& c : cases) {
        // Each case has its own halvod and so an empty binding table. The one before it was
        // stopped at the end of its loop turn.
        HalvodProcess server({"--testing", "--seed", c.Seed, "--token-key", WriteKey(keyFolder.path(), kKey)});
        // Signed with a key halvod does not have, so the token is refused and the sign-on must go
        // on to the window, the path on which a bind may follow.
        RecordingUnilog unilog({QString::fromUtf8(SignedAssertion({c.Secid, "u@x", "X"}, "not halvod's key, so refused")),
                                c.Secid, "u@x", "X"});
        FakeSignonUi ui;
        if (!c.Codes.isEmpty())
            ui.Typed = {c.Codes};
        TCalvane broker(nullptr);
        broker.SetServer("127.0.0.1");
        broker.SetListenerPort(server.Port());
        // The case without codes is expected to throw here. The exception is dropped because the
        // recorded binds are what is judged, for failed and successful sign-ons alike.
        try {
            broker.SetConnected(true);
        } catch (const EBrokerError&) {
        }
        EXPECT_EQ(unilog.Binds, c.Binds) << c.Case;
    }
}
