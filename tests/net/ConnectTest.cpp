/*
 * Starts the call layer against a running server and checks how it chooses the address, signs on
 * and fails. Each test goes through ConnectAndSignOn, directly or by way of the fixture's Connect,
 * and then reads the outcome from SharedBroker, the recorded boxes or a further call. A sign-on
 * that should succeed needs TypeUserCodes first, because the fake window is given the codes for
 * one use; without them it counts as cancelled.
 */
#include "NetFixture.h"

#include "net/QLNet.h"
#include "net/RPCLogStore.h"
#include "net/ServerChoice.h"
#include "support/QtPrinters.h"

namespace {

class Connect : public NetFixture {
protected:
    // The installed lambdas capture locals of the test by reference, so both hooks are emptied
    // before the base class goes on to free the broker.
    void TearDown() override {
        SetServerChooser({});
        SetBrokerMessageProc({});
        NetFixture::TearDown();
    }
};

TEST_F(Connect, SignsOnFromTheCommandLineAndCallsInTheBaseContext) {
    // The qualification is needed because a plain Connect here would name this test class, which
    // hides the fixture's method.
    ASSERT_TRUE(NetFixture::Connect());
    EXPECT_EQ(Ui.Seen.value(0), "window");
    EXPECT_EQ(SharedBroker()->Server(), "127.0.0.1");
    EXPECT_EQ(SharedBroker()->ListenerPort(), Server.Port());
    EXPECT_EQ(SharedBroker()->CurrentContext(), "QL ZAMR GUI CHART");
    EXPECT_EQ(BaseContext(), "QL ZAMR GUI CHART");
    EXPECT_EQ(SharedBroker()->RPCTimeLimit(), 300);
    EXPECT_TRUE(Boxes.isEmpty());

    EXPECT_EQ(RemoteCallText("XTEST ECHO", {"typed"}), "1^0^typed");
    EXPECT_EQ(NewestEntry().value(0), "XTEST ECHO");
}

TEST_F(Connect, ReadsTheLongWordsInAnyCaseAndTheirValuesAsTyped) {
    TypeUserCodes();
    ASSERT_TRUE(ConnectAndSignOn("QL ZAMR GUI CHART",
                                 {"server=127.0.0.1", "Port=" + QString::number(Server.Port()), "showcerts"}));
    EXPECT_TRUE(SharedBroker()->ShowCertDialog);
}

TEST_F(Connect, DebugShowsTheDebugInstructionsFirst) {
    QStringList messages;
    SetBrokerMessageProc([&](const QString& Text, const QString&) { messages += Text; });
    ASSERT_TRUE(NetFixture::Connect({"DEBUG"}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Control of debugging has been moved from the client to the server."));
}

TEST_F(Connect, APortThatIsNoNumberIsTheDefaultPort) {
    // Whatever listens on 9200 on this machine, the broker was pointed there.
    ConnectAndSignOn("QL ZAMR GUI CHART", {"S=127.0.0.1", "P=abc"});
    // The result of the connection is ignored above, but the broker must exist for its address to
    // be read.
    ASSERT_NE(SharedBroker(), nullptr);
    EXPECT_EQ(SharedBroker()->Server(), "127.0.0.1");
    EXPECT_EQ(SharedBroker()->ListenerPort(), 9200);
}

TEST_F(Connect, WithoutServerOrPortTheChooserDecides) {
    QStringList asked;
    // A cancelled choice: no connection, nothing shown.
    SetServerChooser([](QString&, QString&) { return false; });
    EXPECT_FALSE(ConnectAndSignOn("QL ZAMR GUI CHART", {"S=127.0.0.1"}));
    EXPECT_EQ(SharedBroker(), nullptr);
    EXPECT_TRUE(Boxes.isEmpty());

    // The codes are queued only now, since the cancelled choice ends before any sign-on.
    TypeUserCodes();
    SetServerChooser([&](QString& Server_, QString& Port) {
        asked += Server_ + "," + Port;
        Port = QString::number(Server.Port());
        return true;
    });
    EXPECT_TRUE(ConnectAndSignOn("QL ZAMR GUI CHART", {"S=127.0.0.1"}));
    EXPECT_EQ(asked, QStringList({"127.0.0.1,"}));
}

TEST_F(Connect, FailuresAreShownExceptACancelledSignOn) {
    // The user cancels the sign-on window.
    EXPECT_FALSE(ConnectAndSignOn("QL ZAMR GUI CHART", {"S=127.0.0.1", "P=" + QString::number(Server.Port())}));
    EXPECT_TRUE(Boxes.isEmpty());
    // The cancelled sign-on leaves its broker behind; it is freed so that the next attempt starts
    // without one.
    SharedBroker()->Free();

    Server.Stop();
    // This Connect queues valid codes, so the failure comes from the stopped server and not from a
    // cancelled window.
    EXPECT_FALSE(NetFixture::Connect());
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith("Error: ")) << Boxes[0].toStdString();
}

TEST_F(Connect, AContextTheUserLacksFailsTheStart) {
    TypeUserCodes();
    EXPECT_FALSE(ConnectAndSignOn("QL ZAMR GUI NOWHERE",
                                  {"S=127.0.0.1", "P=" + QString::number(Server.Port())}));
}

TEST_F(Connect, TheSharedBrokerIsForgottenWhenFreed) {
    ASSERT_TRUE(NetFixture::Connect());
    SharedBroker()->Free();
    EXPECT_EQ(SharedBroker(), nullptr);
    EXPECT_EQ(RemoteCallText("XTEST ECHO", {"x"}), "");
}

} // namespace
