/*
 * Runs a real halvod process and drives the broker against it, from its stored settings through
 * calls, errors, lost connections and shared sockets. A test fills in the procedure name and
 * parameters, makes a call, and then looks at the reply, the error text and the connection state.
 * Calls connect by themselves when needed, so several tests never connect explicitly. The echo
 * procedure returns the parameters it received, which shows what really crossed the wire.
 */
#include "SignedOnBroker.h"

#include "broker/BrokerError.h"
#include "broker/Calvane.h"
#include "broker/SharedConnections.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "support/HalvodProcess.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <gtest/gtest.h>

namespace {

// The broker's own tests run halvod with --open, so the test procedures answer without the
// application context; the broker still signs on, silently.
const QString kCodes = "TESTONE1;TESTONE1!A";
const QStringList kOpenServer = {"--open", "--testing", "--seed", kSignonTestSeed};

// Opens the keep-alive handler to the tests, which cannot wait for its timer.
class TestBroker : public TCalvane {
public:
    // The port is read from the running server, so the HalvodProcess has to exist before the
    // broker is made.
    explicit TestBroker(const HalvodProcess& server) : TCalvane(nullptr) {
        SetServer("127.0.0.1");
        SetListenerPort(server.Port());
        AccessVerifyCodes = kCodes;
    }
    using TCalvane::KeepAlive;

    // The fill function runs after the procedure is named and before the call. The reply has one
    // line per parameter: position counted from 1, type number, then value, so a literal "again"
    // at index 0 comes back as "1^0^again".
    QString Echo(const std::function<void(TParams&)>& fill = {}) {
        SetRemoteProcedure("XTEST ECHO");
        if (fill)
            fill(Param());
        return strCall();
    }
};

// Indexing creates the record when it is not there yet, so the parameters need no preparation.
void Literal(TParams& p, int index, const QString& value) {
    p[index].SetPType(TParamType::literal);
    p[index].SetValue(value);
}

class BrokerAgainstServer : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the temporary settings are
    // there before the server starts and until it has ended.
    TempSettings settings;
    HalvodProcess server{kOpenServer};
};

} // namespace

TEST(BrokerSettings, DefaultsAreWrittenBackAndBrokenNumbersRaise) {
    TempSettings settings;
    {
        // Constructing a broker on empty settings takes the defaults and stores them. The inner
        // block ends this broker before the stored values are read.
        TCalvane broker(nullptr);
        EXPECT_EQ(broker.Server(), "localhost");
        EXPECT_EQ(broker.ListenerPort(), 9200);
        EXPECT_TRUE(broker.ClearParameters());
        EXPECT_EQ(broker.RpcVersion(), "0");
        EXPECT_EQ(broker.Pulse().interval(), 81000);
        // The pulse has its interval from the start but runs only while the broker is connected.
        EXPECT_FALSE(broker.Pulse().isActive());
    }
    const QString key = "Software\\Halvo\\Broker";
    EXPECT_EQ(RegRead(TRegRoot::HKEY_LOCAL_MACHINE, key, "ListenerPort"), "9200");
    EXPECT_EQ(RegRead(TRegRoot::HKEY_LOCAL_MACHINE, key, "ClearResults"), "1");
    // The value ends in two letters O, not zeros, so it is not a number and the constructor
    // raises.
    RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, key, "ListenerPort", "92OO");
    EXPECT_THROW(TCalvane(nullptr), Exception);
}

TEST(BrokerSettings, TimeLimitAndPulseInterval) {
    TempSettings settings;
    TCalvane broker(nullptr);
    // Limits below 30 are raised to 30: both 10 and 29 give 30, while 300 is kept.
    const std::pair<int, int> limits[] = {{10, 30}, {300, 300}, {29, 30}};
    for (const auto& [set, expected] : limits) {
        broker.SetRPCTimeLimit(set);
        EXPECT_EQ(broker.RPCTimeLimit(), expected);
    }
    // The interval is 45 percent of the time in milliseconds: 300 s gives 300 * 450 = 135000 and
    // 180 s gives 81000. The values 14 and 0 give the same 81000 as 180, not a shorter interval.
    const std::pair<int, int> pulses[] = {{14, 81000}, {0, 81000}, {180, 81000}, {300, 135000}};
    for (const auto& [seconds, interval] : pulses)
        EXPECT_EQ(TCalvane::PulseIntervalFor(seconds), interval) << seconds;
}

TEST_F(BrokerAgainstServer, EveryCallFormReachesTheServer) {
    TestBroker broker(server);
    broker.SetConnected(true);
    ASSERT_TRUE(broker.Connected());
    EXPECT_GT(broker.Socket(), 0);
    EXPECT_TRUE(broker.Pulse().isActive());

    broker.SetRemoteProcedure("XTEST LINES");
    Literal(broker.Param(), 0, "3");
    broker.Call();
    EXPECT_EQ(broker.Results().ToQStringList(), (QStringList{"line 1", "line 2", "line 3"}));
    EXPECT_EQ(broker.Param().Count(), 0) << "parameters are cleared after each call";

    TStringList lines;
    broker.SetRemoteProcedure("XTEST LINES");
    Literal(broker.Param(), 0, "2");
    // lstCall puts the reply into the caller's list.
    broker.lstCall(lines);
    EXPECT_EQ(lines.ToQStringList(), (QStringList{"line 1", "line 2"}));

    broker.SetRemoteProcedure("XTEST LINES");
    Literal(broker.Param(), 0, "1");
    broker.Call(); // appended after clearing: Results holds only this reply
    EXPECT_EQ(broker.Results().ToQStringList(), (QStringList{"line 1"}));

    // Covers non-ASCII text and a list in one call. The list comes back as type 2 with its
    // subscript=value pairs joined by ^, and the entry without a value returns as "2=".
    const QString echo = broker.Echo([](TParams& p) {
        Literal(p, 0, QString::fromUtf8("é€"));
        p[1].SetPType(TParamType::list);
        p[1].Mult().SetMultArray("1", "x");
        p[1].Mult().SetMultArray("2", "");
    });
    EXPECT_EQ(echo, QString::fromUtf8("1^0^é€\r\n2^2^1=x^2=\r\n"));
    broker.SetConnected(false);
    EXPECT_EQ(broker.Socket(), 0);
    EXPECT_FALSE(broker.Pulse().isActive());
}

TEST_F(BrokerAgainstServer, ConnectingTwiceMakesOneConnection) {
    TestBroker broker(server);
    broker.SetConnected(true);
    // The socket number shows whether a second connection was made: an unchanged number means
    // SetConnected(true) did nothing.
    const int socket = broker.Socket();
    broker.SetConnected(true);
    EXPECT_EQ(broker.Socket(), socket);
    broker.SetServer("127.0.0.1");
    EXPECT_TRUE(broker.Connected()) << "the same server name keeps the connection";
    broker.SetServer("localhost");
    EXPECT_FALSE(broker.Connected()) << "another server name disconnects first";
}

TEST_F(BrokerAgainstServer, ServerErrorsRaiseOrStayQuiet) {
    TestBroker broker(server);
    broker.SetRemoteProcedure("XTEST SERVER ERROR");
    // The server sends this parameter back as its error text, so each case can recognise its own
    // message.
    Literal(broker.Param(), 0, "Not allowed here");
    try {
        broker.strCall();
        FAIL() << "no error";
    } catch (const EBrokerError& e) {
        EXPECT_EQ(e.Message(), "Not allowed here");
        EXPECT_EQ(e.Action, "Error Returned");
        // An error reported by the server has code 0, unlike a failed socket operation, which
        // carries the socket's error number.
        EXPECT_EQ(e.Code, 0);
    }
    EXPECT_EQ(broker.CALVError(), "Not allowed here");
    EXPECT_TRUE(broker.Connected()) << "a server error keeps the connection";

    // In quiet mode the call returns normally, and only CALVError tells that it failed.
    broker.SetShowErrorMsgs(TShowErrorMsgs::semQuiet);
    broker.SetRemoteProcedure("XTEST SERVER ERROR");
    Literal(broker.Param(), 0, "Quietly");
    broker.strCall();
    EXPECT_EQ(broker.CALVError(), "Quietly");

    broker.SetShowErrorMsgs(TShowErrorMsgs::semRaise);
    broker.SetRemoteProcedure("NO SUCH PROCEDURE");
    EXPECT_THROW(broker.strCall(), EBrokerError);
}

TEST_F(BrokerAgainstServer, FailureEventTakesTheErrorInsteadOfRaising) {
    TestBroker broker(server);
    broker.SetConnected(true); // the sign-on's calls are not counted below
    int failures = 0;
    broker.OnCALVFailure = [&](TCalvane& b) {
        ++failures;
        // The error text is already set when the event runs, so a handler can read it from the
        // broker.
        EXPECT_EQ(b.CALVError(), "Refused");
    };
    int calls = 0;
    broker.OnRPCCall = [&](TCalvane&) { ++calls; };
    broker.SetRemoteProcedure("XTEST SERVER ERROR");
    Literal(broker.Param(), 0, "Refused");
    // With a handler installed the call does not raise; it returns an empty string after the event
    // has run once.
    EXPECT_EQ(broker.strCall(), "");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(BrokerAgainstServer, LostConnectionDisconnectsAndTheNextCallReconnects) {
    TestBroker broker(server);
    broker.SetConnected(true);
    // The connection drops during this call. The call itself raises, and the broker also closes
    // its side: socket 0 and no pulse.
    broker.SetRemoteProcedure("XTEST RESET");
    EXPECT_THROW(broker.strCall(), EBrokerError);
    EXPECT_FALSE(broker.Connected());
    EXPECT_EQ(broker.Socket(), 0);
    EXPECT_FALSE(broker.Pulse().isActive());
    // Nothing reconnects explicitly here; the call finds the broker disconnected and opens a new
    // connection first.
    EXPECT_EQ(broker.Echo([](TParams& p) { Literal(p, 0, "again"); }), "1^0^again\r\n");
    EXPECT_TRUE(broker.Connected());

    server.Restart(); // as if the server had crashed and come back
    // The broker still holds its old socket, so this first call is the one that discovers the
    // loss. The call after it reconnects on the same port.
    EXPECT_THROW(broker.Echo(), EBrokerError);
    EXPECT_FALSE(broker.Connected());
    EXPECT_EQ(broker.Echo([](TParams& p) { Literal(p, 0, "back"); }), "1^0^back\r\n");
}

TEST_F(BrokerAgainstServer, KeepAliveRestoresWhatTheCallerWasPreparing) {
    TestBroker broker(server);
    broker.SetConnected(true);
    // Set away from its default, so the check below can tell that the keep-alive puts the caller's
    // value back.
    broker.SetClearParameters(false);
    broker.SetRemoteProcedure("XTEST ECHO");
    broker.SetRpcVersion("2");
    Literal(broker.Param(), 0, "kept");
    broker.Param()[1].SetPType(TParamType::list);
    broker.Param()[1].Mult().SetMultArray("a", "b");
    // The keep-alive makes a call of its own through the same broker, so it has to put back the
    // procedure, version, parameters and clearing flag that it found.
    broker.KeepAlive();
    EXPECT_FALSE(broker.ClearParameters());
    EXPECT_EQ(broker.RemoteProcedure(), "XTEST ECHO");
    EXPECT_EQ(broker.RpcVersion(), "2");
    EXPECT_EQ(broker.Param()[0].Value(), "kept");
    EXPECT_EQ(broker.Param()[1].Mult()["a"], "b");
    // A real call confirms that the restored parameters also reach the server intact.
    EXPECT_EQ(broker.strCall(), "1^0^kept\r\n2^2^a=b\r\n");
}

TEST_F(BrokerAgainstServer, KeepAliveErrorsGoToThePulseEvent) {
    TestBroker broker(server);
    broker.SetConnected(true);
    // The broker is not told, so it still counts itself connected until the keep-alive fails.
    server.Kill();
    QString reported;
    broker.OnPulseError = [&](TCalvane&, const QString& text) { reported = text; };
    broker.KeepAlive();
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_FALSE(broker.Connected());
}

TEST_F(BrokerAgainstServer, ContextIsCreatedOrRefused) {
    TestBroker broker(server);
    // No connection exists yet; creating the context opens it.
    EXPECT_TRUE(broker.CreateContext("QL ZAMR GUI CHART"));
    EXPECT_EQ(broker.CurrentContext(), "QL ZAMR GUI CHART");
    EXPECT_EQ(SharedConnections::CountOnSocket(broker.Socket()), 1) << "the context broker has left the registry";
    EXPECT_FALSE(broker.CreateContext("NO SUCH OPTION"));
    // A refused context also drops the one set before, but the connection stays open.
    EXPECT_EQ(broker.CurrentContext(), "");
    EXPECT_TRUE(broker.Connected());
}

TEST_F(BrokerAgainstServer, BrokersSharingASocketCloseItOnlyWhenTheLastLeaves) {
    TestBroker first(server);
    first.SetConnected(true);
    {
        // Lives only in this block. Leaving it takes the count on the socket from 2 to 1, and the
        // first broker goes on using it.
        TestBroker second(server);
        second.ShareSocketOf(first);
        EXPECT_EQ(second.Echo([](TParams& p) { Literal(p, 0, "shared"); }), "1^0^shared\r\n");
        EXPECT_EQ(SharedConnections::CountOnSocket(first.Socket()), 2);
    }
    EXPECT_EQ(SharedConnections::CountOnSocket(first.Socket()), 1);
    EXPECT_EQ(first.Echo([](TParams& p) { Literal(p, 0, "still"); }), "1^0^still\r\n");
    // Saved first, because Socket() is 0 once the broker has disconnected.
    const int socket = first.Socket();
    first.SetConnected(false);
    EXPECT_EQ(SharedConnections::CountOnSocket(socket), 0);
}

TEST(BrokerConnect, RefusedConnectLeavesTheBrokerAbleToConnectAgain) {
    TempSettings settings;
    int port = 0;
    {
        // Started and ended only to get a port on which nothing listens any more.
        HalvodProcess gone(kOpenServer);
        port = gone.Port();
    }
    TCalvane broker(nullptr);
    broker.SetServer("127.0.0.1");
    broker.SetListenerPort(port);
    broker.AccessVerifyCodes = kCodes;
    try {
        broker.SetConnected(true);
        FAIL() << "connected";
    } catch (const EBrokerError& e) {
        // 10061 is the Winsock number for a refused connection.
        EXPECT_EQ(e.Code, 10061);
        EXPECT_EQ(broker.CALVError(), e.Message());
    }
    EXPECT_FALSE(broker.Connected());
    HalvodProcess server(kOpenServer);
    // The same broker object is used again, so a failed attempt must leave no state that blocks
    // the next one.
    broker.SetListenerPort(server.Port());
    broker.SetConnected(true);
    EXPECT_TRUE(broker.Connected());
}
