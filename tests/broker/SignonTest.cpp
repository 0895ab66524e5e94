// The sign-on against a real halvod that signs users on itself (no --open), with the windows
// played by FakeSignonUi.
#include "FakeSignonUi.h"
#include "SignedOnBroker.h"

#include "broker/BrokerError.h"
#include "broker/Calvane.h"
#include "broker/SignonCalls.h"
#include "support/HalvodProcess.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using Pick = FakeSignonUi::Pick;

const QString kOne = "TESTONE1;TESTONE1!A";
const QString kMulti = "TESTMUL2;TESTMUL2!B";
const QString kInvalidPair = "error: Not a valid ACCESS CODE/VERIFY CODE pair.";
const QString kLocked = "error: Too many failed sign-on attempts: this account is locked for a while. Try again later.";
const QString kCancelled = "User Cancelled Login Process";

// The caller owns the result. Locked accounts, changed verify codes and a moved clock live in the
// server, so each scenario starts one of its own.
HalvodProcess* TestServer() {
    return new HalvodProcess({"--testing", "--seed", kSignonTestSeed});
}

// Not connected yet and without an owner, so the caller has to delete it.
TCalvane* NewBroker(const HalvodProcess& server) {
    auto* broker = new TCalvane(nullptr);
    broker->SetServer("127.0.0.1");
    broker->SetListenerPort(server.Port());
    return broker;
}

// Makes the next SetConnected(true) offer the handle instead of codes. A refused handle leads on
// to the sign-on window, as the scenarios below expect.
void UseHandle(TCalvane& broker, const QString& handle) {
    broker.SetKernelLogIn(false);
    broker.LogIn().Mode = TLoginMode::lmAppHandle;
    broker.LogIn().LogInHandle = handle;
}

QString HandleOf(const HalvodProcess& server, const QString& codes) {
    // The temporary broker lives until the end of this statement, so the issuer is gone when the
    // handle is used. The handle has to outlast it.
    return GetToken(*SignedOnBroker(server.Port(), codes));
}

// Signs a broker on with the handle and lets it go: the handle is spent.
void Spend(const HalvodProcess& server, const QString& handle) {
    std::unique_ptr<TCalvane> spender(NewBroker(server));
    UseHandle(*spender, handle);
    spender->SetConnected(true);
}

QString ExpiredHandleOf(const HalvodProcess& server, const QString& codes) {
    // Kept in a variable, unlike in HandleOf, because the same session must still make the call
    // that moves the clock.
    const auto issuer = SignedOnBroker(server.Port(), codes);
    const QString handle = GetToken(*issuer);
    // Moved only after the handle was issued; a handle fetched later would start fresh.
    issuer->SetRemoteProcedure("XTEST ADVANCE CLOCK");
    issuer->Param()[0].SetPType(TParamType::literal);
    issuer->Param()[0].SetValue("60");
    issuer->strCall();
    return handle;
}

// Three wrong verify codes typed in the sign-on window of another broker.
void LockOut(const HalvodProcess& server, FakeSignonUi& ui) {
    // The wrong codes come from a broker other than the one under test, so the lock must belong to
    // the account at the server and not to a connection.
    ui.Typed = {{"TESTONE1", "WRONG111"}, {"TESTONE1", "WRONG222"}, {"TESTONE1", "WRONG333"}};
    std::unique_ptr<TCalvane> guesser(NewBroker(server));
    EXPECT_THROW(guesser->SetConnected(true), EBrokerError);
}

// One sign-on: Arrange prepares the broker, Typed and DivisionPick are what the played windows
// answer, and the rest is what must come out. An empty Arrange leaves the broker as NewBroker made
// it.
struct Scenario {
    const char* Name;
    std::function<void(TCalvane&, const HalvodProcess&, FakeSignonUi&)> Arrange;
    // One entry for each attempt in the window, access code then verify code. With no entry the
    // window is cancelled.
    QList<QStringList> Typed;
    Pick DivisionPick;
    bool SignedOn;
    QString ErrorText;
    // The windows and messages in the order they appeared; empty means that the user saw nothing.
    QStringList Seen;
    QString Division; // the broker's User.Division afterwards, when signed on
};

// The division of the users who have only one, expected without any question being asked.
const QString kHospital = "500^TEST HOSPITAL^500";

// Each row differs from its neighbours in one condition. In the row with the third wrong code the
// first two attempts give kInvalidPair and the third kLocked; the right codes that are still in
// Typed no longer help.
const Scenario kScenarios[] = {
    {"right codes sign on silently",
     [](TCalvane& b, auto&, auto&) { b.AccessVerifyCodes = kOne; }, {}, Pick::TheDefault, true, "", {}, kHospital},
    {"wrong silent codes fall back to the window, where right ones sign on",
     [](TCalvane& b, auto&, auto&) { b.AccessVerifyCodes = "TESTONE1;WRONG999"; }, {{"TESTONE1", "TESTONE1!A"}},
     Pick::TheDefault, true, "", {"window"}, kHospital},
    {"wrong codes in the window are told, then both codes in the access field sign on", {},
     {{"TESTONE1", "NOPE1234"}, {"NOBODY99", "TESTONE1!A"}, {kOne, ""}}, Pick::TheDefault, true, "",
     {"window", kInvalidPair, kInvalidPair}, kHospital},
    {"cancelling the window fails the sign-on", {}, {}, Pick::TheDefault, false, kCancelled, {"window"}, ""},
    {"a valid handle signs on without any window",
     [](TCalvane& b, auto& server, auto&) { UseHandle(b, HandleOf(server, kOne)); }, {}, Pick::TheDefault, true, "", {},
     kHospital},
    {"a handle signs on once only",
     [](TCalvane& b, auto& server, auto&) {
         // Fetched once and used twice: a second call of HandleOf would issue another handle that
         // is still good.
         const QString handle = HandleOf(server, kOne);
         Spend(server, handle);
         UseHandle(b, handle);
     },
     {}, Pick::TheDefault, false, kCancelled, {"window"}, ""},
    {"an expired handle is refused",
     [](TCalvane& b, auto& server, auto&) { UseHandle(b, ExpiredHandleOf(server, kOne)); }, {}, Pick::TheDefault, false,
     kCancelled, {"window"}, ""},
    {"a handle with the caller's division signs on in it without asking",
     [](TCalvane& b, auto& server, auto&) {
         UseHandle(b, HandleOf(server, kMulti));
         // The division goes in with four pieces, and User.Division is expected with the first
         // three only.
         b.LogIn().Division = "520^TEST ANNEX^500B^0";
     },
     {}, Pick::TheDefault, true, "", {}, "520^TEST ANNEX^500B"},
    // The server has signed the session on by then, so the window sign-on finds it signed on
    // and only asks for the division.
    {"a handle with a division the server refuses asks for one",
     [](TCalvane& b, auto& server, auto&) {
         UseHandle(b, HandleOf(server, kMulti));
         b.LogIn().Division = "999^NOWHERE^999^0";
     },
     {}, Pick::TheDefault, true, "", {"division"}, "510^TEST CLINIC^500A^1"},
    {"several divisions: the window sign-on asks and takes the choice", {}, {{"TESTMUL2", "TESTMUL2!B"}},
     Pick::TheDefault, true, "", {"window", "division"}, "510^TEST CLINIC^500A^1"},
    {"several divisions: giving up the choice fails the sign-on", {}, {{"TESTMUL2", "TESTMUL2!B"}}, Pick::Nothing, false,
     "Failed to select Division", {"window", "division"}, ""},
    {"several divisions: a division the server refuses fails the sign-on", {}, {{"TESTMUL2", "TESTMUL2!B"}},
     Pick::AForeignDivision, false, "Failed to select Division", {"window", "division"}, ""},
    {"several divisions: silent codes ask too",
     [](TCalvane& b, auto&, auto&) { b.AccessVerifyCodes = kMulti; }, {}, Pick::TheDefault, true, "", {"division"},
     "510^TEST CLINIC^500A"},
    {"an expired verify code is changed in the window, then signs on", {}, {{"TESTEXP3", "TESTEXP3!C"}},
     Pick::TheDefault, true, "", {"window", "warning: You must change your VERIFY CODE at this time.", "change"},
     kHospital},
    {"the third wrong verify code locks the account", {},
     {{"TESTONE1", "WRONG111"}, {"TESTONE1", "WRONG222"}, {"TESTONE1", "WRONG333"}, {"TESTONE1", "TESTONE1!A"}},
     Pick::TheDefault, false, "", {"window", kInvalidPair, kInvalidPair, kLocked}, ""},
    {"a locked account refuses right codes",
     [](TCalvane& b, auto& server, auto& ui) {
         // Runs on the same ui, whose Seen and Typed the test resets afterwards. The silent codes
         // then fail, the window opens, and the right codes typed there meet kLocked.
         LockOut(server, ui);
         b.AccessVerifyCodes = kOne;
     },
     {{"TESTONE1", "TESTONE1!A"}}, Pick::TheDefault, false, "", {"window", kLocked}, ""},
};

TEST(Signon, Scenarios) {
    TempSettings settings;
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.Name);
        std::unique_ptr<HalvodProcess> server(TestServer());
        // Declared before the broker so that it outlives it; the server, declared earlier still,
        // goes last.
        FakeSignonUi ui;
        ui.NewVerifyCode = "CHANGED9!X";
        std::unique_ptr<TCalvane> broker(NewBroker(*server));
        // Calling an empty std::function would throw.
        if (s.Arrange)
            s.Arrange(*broker, *server, ui);
        ui.Seen.clear(); // what the arranging brokers showed
        // Set only now, because LockOut fills Typed for its own broker during Arrange.
        ui.Typed = s.Typed;
        ui.DivisionPick = s.DivisionPick;
        // The catch only pins down the code and the text of the error. Whether the sign-on should
        // have worked is judged by Connected() below, for both outcomes.
        try {
            broker->SetConnected(true);
        } catch (const EBrokerError& e) {
            EXPECT_EQ(e.Code, BrokerCode::SignOnNotCompleted);
            EXPECT_EQ(e.Message(), "Error encountered.\r\nFunction was: \r\nError was: Sign-on was not completed.");
        }
        EXPECT_EQ(broker->Connected(), s.SignedOn);
        EXPECT_EQ(broker->LogIn().ErrorText, s.ErrorText);
        EXPECT_EQ(ui.Seen, s.Seen);
        EXPECT_EQ(ui.HandlersRestored, ui.HandlersReplaced) << "the exception handler is put back";
        // Setup is compared only when the window was shown; the silent paths have no window to
        // hand it to.
        if (ui.Seen.contains("window")) {
            EXPECT_EQ(ui.Setup.Server, "HALVO-TEST");
            EXPECT_EQ(ui.Setup.Port, QString::number(server->Port()));
        }
        if (s.SignedOn) {
            EXPECT_EQ(broker->User().Division, s.Division);
            EXPECT_FALSE(broker->User().Name.isEmpty());
            EXPECT_EQ(broker->Pulse().interval(), 300 * 450) << "the keep-alive follows the server's time-out";
        } else {
            // A failed sign-on must not leave its connection to the server open.
            EXPECT_EQ(broker->Socket(), 0);
        }
    }
}

TEST(Signon, SignedOnUserInformationAndWhatTheCallerPrepared) {
    TempSettings settings;
    std::unique_ptr<HalvodProcess> server(TestServer());
    std::unique_ptr<TCalvane> broker(NewBroker(*server));
    broker->AccessVerifyCodes = kOne;
    // With clearing left on, the parameter prepared below could not be expected to outlast a call.
    broker->SetClearParameters(false);
    // A complete call is prepared before connecting, and the sign-on must hand back procedure,
    // version, parameter and clear flag as it found them.
    broker->SetRemoteProcedure("KOF ARE RPCS AVAILABLE");
    broker->SetRpcVersion("2");
    broker->Param()[0].SetPType(TParamType::literal);
    broker->Param()[0].SetValue("L");
    broker->SetConnected(true);
    EXPECT_FALSE(broker->ClearParameters());
    EXPECT_EQ(broker->RemoteProcedure(), "KOF ARE RPCS AVAILABLE");
    EXPECT_EQ(broker->RpcVersion(), "2");
    EXPECT_EQ(broker->Param()[0].Value(), "L");
    EXPECT_TRUE(broker->KernelLogIn()) << "the codes turn it off for this sign-on only";

    const THalvoUser& user = broker->User();
    EXPECT_EQ(user.DUZ, "201");
    EXPECT_EQ(user.Name, "ZZTEST,ONE");
    EXPECT_EQ(user.StandardName, "One Zztest");
    EXPECT_EQ(user.Title, "PHYSICIAN");
    EXPECT_EQ(user.DTime, "600");
    EXPECT_EQ(user.Zpid, "2000000201");
    EXPECT_EQ(broker->LogIn().DomainName, "TEST.HALVO.INVALID");
    EXPECT_FALSE(broker->LogIn().IsProductionAccount);
}

// A context manager holding a user token, and counting what it is asked to publish.
class FakeContextManager : public IContextManager {
public:
    // Answered under a single item name; every other name gives an empty string, as does the
    // token's own name while Token is empty.
    QString Token;
    int Runs = 0;
    QString ContextItem(const QString& Name) override { return Name == "user.id.logon.halvotoken" ? Token : QString(); }
    void Run(const QString&, const QString&, const QString&, bool) override { ++Runs; }
    void StartContextChange() override {}
    void SetContextItem(const QString&, const QString&) override {}
    void EndContextChange(bool) override {}
};

TEST(Signon, AClinicalContextTokenSignsOnLikeAHandle) {
    TempSettings settings;
    std::unique_ptr<HalvodProcess> server(TestServer());
    FakeSignonUi ui;
    FakeContextManager contextor;
    // The token is an ordinary handle, so the sign-on can take it the way it takes one from a
    // caller.
    contextor.Token = HandleOf(*server, kOne);
    std::unique_ptr<TCalvane> broker(NewBroker(*server));
    // The broker gets a plain pointer, so the manager is declared first and outlives it.
    broker->Contextor = &contextor;
    broker->SetConnected(true);
    EXPECT_EQ(ui.Seen, QStringList{});
    EXPECT_TRUE(broker->WasUserDefined);
    EXPECT_EQ(broker->CCOWLogonIDName, "user.id.logon.halvologon");
    EXPECT_EQ(contextor.Runs, 0) << "a user who came from the context is not published into it";

    // Without a token the window signs on; the server has no context token to publish.
    FakeContextManager empty;
    // Same server and same ui as before. Seen is still empty at this point, so the single "window"
    // expected below comes from this broker.
    std::unique_ptr<TCalvane> other(NewBroker(*server));
    other->Contextor = &empty;
    ui.Typed = {{"TESTONE1", "TESTONE1!A"}};
    other->SetConnected(true);
    EXPECT_EQ(ui.Seen, QStringList{"window"});
    EXPECT_EQ(empty.Runs, 0);
    EXPECT_EQ(other->Contextor, &empty);
}

// What the user sees of the server before and after signing on, and what gets past the gate.
TEST(Signon, EndToEndWithTheDemoServer) {
    TempSettings settings;
    // The braces pass an explicitly empty argument list: neither --testing nor a seed of the
    // tests' own.
    HalvodProcess server(QStringList{}); // the demo data beside halvod, no shortcut
    {
        const auto broker = SignedOnBroker(server.Port(), DemoSeedUser("ZZDEMO,PROVIDER").Codes());
        EXPECT_EQ(broker->CurrentContext(), "QL ZAMR GUI CHART");
        broker->SetRemoteProcedure("KOF ARE RPCS AVAILABLE");
        broker->Param()[0].SetPType(TParamType::literal);
        broker->Param()[0].SetValue("L");
        // The second parameter is a list of procedure names, and the answer has one line for each
        // in the same order: "1" for the known name, "0" for the unknown one.
        broker->Param()[1].SetPType(TParamType::list);
        broker->Param()[1].Mult().SetMultArray("1", "ZEP GET USER INFO");
        broker->Param()[1].Mult().SetMultArray("2", "NO SUCH PROCEDURE");
        broker->Call();
        EXPECT_EQ(broker->Results().ToQStringList(), (QStringList{"1", "0"}));
        broker->SetConnected(false);
        EXPECT_EQ(broker->Socket(), 0);
    }
    // A user without the application's context signs on but gets no further.
    const auto clerk = std::make_unique<TCalvane>(nullptr);
    // Built by hand because SignedOnBroker throws when the context is refused, and that refusal is
    // what is to be seen here.
    clerk->SetServer("127.0.0.1");
    clerk->SetListenerPort(server.Port());
    clerk->AccessVerifyCodes = DemoSeedUser("ZZDEMO,CLERK").Codes();
    clerk->SetConnected(true);
    // A refused context is a plain false and not an exception; the session stays signed on.
    EXPECT_FALSE(clerk->CreateContext("QL ZAMR GUI CHART"));
    // The provider could call this procedure above, so the error below comes with the lack of a
    // context and not with an unknown name.
    clerk->SetRemoteProcedure("KOF ARE RPCS AVAILABLE");
    EXPECT_THROW(clerk->strCall(), EBrokerError);
}

} // namespace
