#include "NetFixture.h"

#include "broker/BrokerError.h"
#include "net/AppTermination.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"
#include "platform/Screen.h"
#include "support/QtPrinters.h"

namespace {

class CallLayer : public NetFixture {};

TEST_F(CallLayer, CallFormsReturnTheReply) {
    ASSERT_TRUE(Connect());
    EXPECT_EQ(RemoteCallText("XTEST LINES", {3}), "line 1");

    TStringList lines;
    lines.Add("stale");
    RemoteCallList(&lines, "XTEST LINES", {2});
    EXPECT_EQ(lines.ToQStringList(), QStringList({"line 1", "line 2"}));

    RemoteCall("XTEST LINES", {2});
    EXPECT_EQ(SharedBroker()->Results().ToQStringList(), QStringList({"line 1", "line 2"}));

    EXPECT_TRUE(TryRemoteCallList("XTEST LINES", {1}, lines, true));
    EXPECT_EQ(lines.ToQStringList(), QStringList({"line 1"}));
    // The Try forms leave nothing behind in the broker.
    EXPECT_EQ(SharedBroker()->Results().Count(), 0);
    EXPECT_EQ(SharedBroker()->Param().Count(), 0);
    EXPECT_EQ(LastRPCState(), "XTEST LINES (completed)");
}

TEST_F(CallLayer, TryFormsConvertTheFirstLine) {
    ASSERT_TRUE(Connect());
    QString text;
    EXPECT_TRUE(TryRemoteCallText("XTEST ECHO", {"abc"}, text, false, "none"));
    EXPECT_EQ(text, "1^0^abc");
    EXPECT_TRUE(TryRemoteCallText("XTEST EMPTY", {}, text, "none", false));
    EXPECT_EQ(text, "none");

    int number = 7;
    EXPECT_TRUE(TryRemoteCallInteger("XTEST ECHO", {"abc"}, number, false, -1));
    EXPECT_EQ(number, -1); // "1^0^abc" is no integer
    number = 7;
    EXPECT_TRUE(TryRemoteCallInteger("XTEST EMPTY", {}, number, false, -1));
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(TryRemoteCallInteger("XTEST INCOMPLETE", {0}, number, false, -1));
    EXPECT_EQ(number, 1);

    double value = 0;
    EXPECT_TRUE(TryRemoteCallFloat("QLWU DT", {"3230705.143"}, value, false, -5));
    EXPECT_DOUBLE_EQ(value, 3230705.143);
    EXPECT_TRUE(TryRemoteCallFloat("XTEST EMPTY", {}, value, false, -5));
    EXPECT_DOUBLE_EQ(value, -5);

    // Three empty replies of a required call: False, and the value is left alone.
    number = 7;
    EXPECT_FALSE(TryRemoteCallInteger("XTEST EMPTY", {}, number, true, -1));
    EXPECT_EQ(number, 7);
}

TEST_F(CallLayer, ABrokerErrorReachesTheCallerAndIsLogged) {
    ASSERT_TRUE(Connect());
    const int before = RPCLogCount();
    try {
        RemoteCallText("XTEST M ERROR", {"the procedure failed"});
        FAIL() << "no error";
    } catch (const EBrokerError& e) {
        EXPECT_EQ(e.Code, BrokerCode::ServerError);
        const QStringList entry = NewestEntry();
        EXPECT_EQ(entry.mid(entry.size() - 3),
                  QStringList({" ", "BROKER ERROR " + QString(60, '-'), e.Message()}));
    }
    EXPECT_EQ(RPCLogCount(), before + 1);
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
    EXPECT_TRUE(SharedBroker()->Connected());
    EXPECT_EQ(Terminations, 0);
}

TEST_F(CallLayer, CallsSwitchBackToTheBaseContext) {
    ASSERT_TRUE(Connect());
    ASSERT_EQ(BaseContext(), "QL ZAMR GUI CHART");
    ASSERT_TRUE(SharedBroker()->CreateContext(""));
    // The application procedures answer only in the application context.
    EXPECT_EQ(RemoteCallText("XTEST ECHO", {"x"}), "1^0^x");
    EXPECT_EQ(SharedBroker()->CurrentContext(), "QL ZAMR GUI CHART");
}

TEST_F(CallLayer, MisusedFormsRaise) {
    ASSERT_TRUE(Connect());
    try {
        RemoteCallText("", {});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No RPC Name");
    }
    try {
        RemoteCallList(nullptr, "XTEST LINES", {1});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TString not created");
    }
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
}

// A call that is never made is never a success, and it is not logged.
TEST_F(CallLayer, NothingIsCalledWithoutAConnection) {
    const auto expectNoCall = [](const char* when) {
        SCOPED_TRACE(when);
        const int before = RPCLogCount();
        EXPECT_EQ(RemoteCallText("XTEST ECHO", {"x"}), "");
        TStringList lines;
        lines.Add("stale");
        RemoteCallList(&lines, "XTEST ECHO", {"x"});
        EXPECT_EQ(lines.Count(), 0);
        lines.Add("stale");
        EXPECT_FALSE(TryRemoteCallList("XTEST ECHO", {"x"}, lines, false));
        EXPECT_EQ(lines.Count(), 0);
        QString text;
        EXPECT_FALSE(TryRemoteCallText("XTEST ECHO", {"x"}, text, false, "default"));
        EXPECT_EQ(text, "default");
        int number = 7;
        EXPECT_FALSE(TryRemoteCallInteger("XTEST ECHO", {"x"}, number, false, -1));
        EXPECT_EQ(number, 7);
        LockBroker();
        const bool called = CallBroker(nullptr, false);
        UnlockBroker();
        EXPECT_FALSE(called);
        EXPECT_EQ(RPCLogCount(), before);
    };
    expectNoCall("before any broker exists");
    ASSERT_TRUE(Connect());
    SharedBroker()->SetConnected(false);
    expectNoCall("after the broker disconnected");
    EXPECT_FALSE(SharedBroker()->Connected()); // and no call connected it again
}

TEST_F(CallLayer, CallBrokerRunsWhatTheCallerFilledIn) {
    ASSERT_TRUE(Connect());
    TStringList reply;
    LockBroker();
    SharedBroker()->SetRemoteProcedure("XTEST ECHO");
    SharedBroker()->Param()[0].SetPType(TParamType::literal);
    SharedBroker()->Param()[0].SetValue("direct");
    const bool called = CallBroker(&reply, true);
    UnlockBroker();
    EXPECT_TRUE(called);
    EXPECT_EQ(reply.ToQStringList(), QStringList({"1^0^direct"}));
}

// The connection goes during a call: the user is told, the program ends, and the caller gets
// no success and no exception, so that close handlers still run.
TEST_F(CallLayer, ALostConnectionEndsTheProgram) {
    ASSERT_TRUE(Connect());
    Fault("XTEST ECHO", "DROP", 1);
    const int before = RPCLogCount();
    TStringList lines;
    EXPECT_FALSE(TryRemoteCallList("XTEST ECHO", {"x"}, lines, true));
    EXPECT_EQ(Boxes, QStringList({"Server Error: Application must shutdown due to lost Halvo Connection."}));
    EXPECT_EQ(Terminations, 1);
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_FALSE(SharedBroker()->Connected());
    ASSERT_EQ(RPCLogCount(), before + 1);
    EXPECT_TRUE(NewestEntry().contains("BROKER ERROR " + QString(60, '-')));
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);

    // While the program ends, calls do nothing.
    EXPECT_EQ(RemoteCallText("XTEST ECHO", {"x"}), "");
    EXPECT_EQ(RPCLogCount(), before + 1);
    EXPECT_EQ(Terminations, 1);
}

TEST_F(CallLayer, APlainCallAfterALostConnectionGivesAnEmptyResult) {
    ASSERT_TRUE(Connect());
    Fault("XTEST LINES", "DROP", 1);
    TStringList lines;
    lines.Add("stale");
    RemoteCallList(&lines, "XTEST LINES", {2});
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(Terminations, 1);
}

// Nested calls pass the broker lock; one made by the after-call hook must not take the reply,
// the procedure or the parameters of the call that is still running.
TEST_F(CallLayer, TheHookMayCallTheServerInsideACall) {
    ASSERT_TRUE(Connect());
    QStringList nested;
    bool inside = false; // the nested call runs the hook too
    SetAfterRPCHook([&] {
        if (inside || nested.size() == 2)
            return;
        inside = true;
        nested += RemoteCallText("XTEST ECHO", {"nested"});
        inside = false;
    });
    RemoteCall("XTEST ECHO", {"outer"});
    EXPECT_EQ(SharedBroker()->Results().ToQStringList(), QStringList({"1^0^outer"}));
    // A required reply that comes on the second attempt: the retry sends the outer call again.
    Fault("XTEST LINES", "EMPTY", 1);
    TStringList lines;
    EXPECT_TRUE(TryRemoteCallList("XTEST LINES", {2}, lines, true));
    SetAfterRPCHook({});
    EXPECT_EQ(lines.ToQStringList(), QStringList({"line 1", "line 2"}));
    EXPECT_EQ(nested, QStringList({"1^0^nested", "1^0^nested"}));
}

} // namespace
