/*
 * Runs the transport against a scripted peer on loopback and checks the replies, error fields and
 * connection flags it leaves, then checks the error mnemonics, the errno translation and the
 * address text without a peer. Tests of an open connection go through Connected, which puts the
 * accepting handshake in front of the test's own steps, so that calls use up the steps in the
 * order given. A call expected to fail goes through CallError, which hands the exception back as a
 * value whose fields can be compared.
 */
#include "ScriptedPeer.h"

#include "broker/BrokerError.h"
#include "broker/KOFWinsock.h"
#include "broker/SocketCodes.h"
#include "support/QtPrinters.h"

#include <arpa/inet.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <netinet/in.h>

namespace {

using Step = ScriptedPeer::Step;

// Connects a transport to a peer whose first step accepts the handshake.
struct Connected {
    // The vector is taken by value so that the accept step can be put in front: two replies from a
    // test make a script of three steps. The peer is declared before the transport, so its port is
    // known when the body connects.
    explicit Connected(std::vector<Step> calls) : peer([&] {
        calls.insert(calls.begin(), ScriptedPeer::Accept());
        return calls;
    }()) {
        socket = transport.NetworkConnect(false, "127.0.0.1", 30, peer.Port());
    }
    // The destructor's body runs before the members go, so the disconnect happens while the peer
    // is still there to see it.
    ~Connected() { transport.NetworkDisconnect(socket); }

    // The security segment is copied after tCall returns; when tCall throws, the field keeps the
    // value of the call before.
    QString Call(int timeOut = 30) {
        TParams params(nullptr);
        QString app, sec;
        const QString reply = transport.tCall(socket, "XTEST", timeOut, app, sec, params, "0");
        security = sec;
        return reply;
    }

    ScriptedPeer peer;
    TKOFWinsock transport;
    int socket = 0;
    QString security;
};

// A call that succeeds gives code -1, which no test expects, so a missing error shows up as a
// failed comparison.
EBrokerError CallError(Connected& c, int timeOut = 30) {
    try {
        c.Call(timeOut);
    } catch (const EBrokerError& e) {
        return e;
    }
    return EBrokerError("no error", "", -1, "");
}

} // namespace

TEST(Transport, ReadsRepliesArrivingByteByByte) {
    Connected c({{ScriptedPeer::Reply("line 1\r\nline 2")}, {ScriptedPeer::Reply("")},
                 {ScriptedPeer::Reply("data", "denied")}});
    EXPECT_GT(c.socket, 0);
    EXPECT_TRUE(c.transport.IsConnected);
    EXPECT_EQ(c.transport.IPprotocol, 4);
    EXPECT_EQ(c.Call(), "line 1\r\nline 2");
    // An empty reply is a result like others, not an error or a timeout.
    EXPECT_EQ(c.Call(), "");
    // The security segment travels beside the data; the broker decides what it means.
    EXPECT_EQ(c.Call(), "data");
    EXPECT_EQ(c.security, "denied");
}

TEST(Transport, ServerErrorsBecomeBrokerErrors) {
    // The hex escape ends at "U", which is no hex digit, so the data is the byte 0x18 and then the
    // text. That leading byte turns the reply into an error, and the rest becomes the error's
    // Action.
    Connected c({{ScriptedPeer::Reply("\x18Undefined variable")}});
    const EBrokerError e = CallError(c);
    EXPECT_EQ(e.Code, 20002);
    EXPECT_EQ(e.Action, "Undefined variable");
    EXPECT_EQ(e.Mnemonic, "M Error - Use ^TROV");
    EXPECT_EQ(e.Message(), "Error encountered.\r\nFunction was: Undefined variable\r\nError was: M Error - Use ^TROV");
}

TEST(Transport, IncompleteReadsAreSentAgainFourTimesAtMost) {
    // The third argument marks the reply as an incomplete read, which the transport answers by
    // sending the same call again.
    const Step incomplete{ScriptedPeer::Reply("", "", "U411")};
    {
        Connected c({incomplete, {ScriptedPeer::Reply("ok")}});
        EXPECT_EQ(c.Call(), "ok");
        EXPECT_EQ(c.peer.Received(), 3); // the handshake, then the same call twice
    }
    // Four incomplete replies must end the call. A fifth sending would fetch "never", succeed, and
    // give the code -1 instead of 20008.
    Connected c({incomplete, incomplete, incomplete, incomplete, {ScriptedPeer::Reply("never")}});
    const EBrokerError e = CallError(c);
    EXPECT_EQ(e.Code, 20008);
    EXPECT_EQ(e.Action, "Repeated Incomplete Reads on the server");
}

TEST(Transport, PeerClosingDuringACallIsConnectionLost) {
    // The length is given because the data starts with zero bytes, at which a plain C string would
    // end. The reply breaks off before it is complete.
    Connected c({{QByteArray("\x00\x00par", 5), true}});
    const EBrokerError e = CallError(c);
    EXPECT_EQ(e.Action, "connection lost");
    EXPECT_EQ(e.Code, 0);
    EXPECT_EQ(e.Mnemonic, "No error code returned");
}

TEST(Transport, SilentServerTimesOutAndTheLateAnswerIsDrainedBeforeTheNextCall) {
    // The first answer is held back 1500 ms, past the timeout of 1 given to the call below, so it
    // arrives when nobody waits for it.
    Connected c({{ScriptedPeer::Reply("late"), false, 1500}, {ScriptedPeer::Reply("fresh")}});
    const EBrokerError e = CallError(c, 1);
    EXPECT_EQ(e.Code, 10060);
    EXPECT_EQ(e.Mnemonic, "WSAETIMEDOUT - Connection timed out.");
    // The flag stays set after the timeout and tells the next call to throw away what is left
    // over; without that the next call would return "late" as its own reply.
    EXPECT_TRUE(c.transport.xFlush);
    EXPECT_EQ(c.Call(), "fresh");
    EXPECT_FALSE(c.transport.xFlush);
}

TEST(Transport, FailedHandshakesAndConnectsLeaveNoSocket) {
    struct Case {
        QByteArray handshake;
        QString action;
        int code;
    };
    // The peer answers the handshake in both cases, but not with an acceptance. The text
    // "(connection lost)" has an error of its own; other text is reported as a failed call.
    const Case cases[] = {
        {ScriptedPeer::Reply("(connection lost)"), "NetStart", 10002},
        {ScriptedPeer::Reply("busy"), "NetCall", 20002},
    };
    for (const Case& c : cases) {
        ScriptedPeer peer({{c.handshake}});
        TKOFWinsock transport;
        try {
            transport.NetworkConnect(false, "127.0.0.1", 30, peer.Port());
            ADD_FAILURE() << "connected";
        } catch (const EBrokerError& e) {
            EXPECT_EQ(e.Action, c.action);
            EXPECT_EQ(e.Code, c.code);
        }
        EXPECT_FALSE(transport.IsConnected);
    }
    // The peer is made just to obtain a port number and is gone at the end of the block, so the
    // connect below finds no listener and is refused.
    int closedPort = 0;
    {
        ScriptedPeer gone({});
        closedPort = gone.Port();
    }
    TKOFWinsock transport;
    try {
        transport.NetworkConnect(false, "127.0.0.1", 30, closedPort);
        ADD_FAILURE() << "connected";
    } catch (const EBrokerError& e) {
        EXPECT_EQ(e.Action, "WSAConnectByName");
        EXPECT_EQ(e.Code, 10061);
        EXPECT_EQ(e.Mnemonic, "WSAECONNREFUSED - Connection refused.");
    }
}

// Zero is the socket's value before a connect, but to the system it is standard input. The call
// must fail with the code for "not a socket" and send nothing there.
TEST(Transport, CallOnNoSocketFailsWithoutTouchingDescriptorZero) {
    TKOFWinsock transport;
    TParams params(nullptr);
    QString app, sec;
    try {
        transport.tCall(0, "X", 30, app, sec, params, "0");
        FAIL() << "no error";
    } catch (const EBrokerError& e) {
        EXPECT_EQ(e.Action, "send");
        EXPECT_EQ(e.Code, 10038);
    }
}

TEST(BrokerErrors, MnemonicsAndSocketCodes) {
    EXPECT_EQ(BrokerErrorMnemonic(0), "No error code returned");
    // A code without a text of its own is given as its digits.
    EXPECT_EQ(BrokerErrorMnemonic(12345), "12345");
    EXPECT_EQ(BrokerErrorMnemonic(10013), "WXAEACCES - Permission denied.");
    EXPECT_EQ(BrokerErrorMnemonic(20006), "RpcVersion cannot be empty.\rDefault is 0 (zero).");
    // The system's errno values differ from the WinSock numbers the broker reports. Two of them
    // may share a code: a reset connection and a broken pipe both become 10054.
    const std::pair<int, int> codes[] = {
        {ECONNRESET, 10054}, {EPIPE, 10054}, {ETIMEDOUT, 10060}, {ECONNREFUSED, 10061}, {EINTR, 10004},
        {ENOTCONN, 10057}, {EHOSTUNREACH, 10065},
    };
    for (const auto& [errnoValue, code] : codes)
        EXPECT_EQ(SocketCodeFromErrno(errnoValue), code) << errnoValue;
}

TEST(BrokerErrors, AddressTextForms) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    inet_pton(AF_INET, "10.1.2.3", &v4.sin_addr);
    EXPECT_EQ(AddressText(reinterpret_cast<sockaddr*>(&v4)), "10.1.2.3");
    struct Case {
        const char* address;
        QString expected;
    };
    // IPv6 addresses are written in full, eight groups of four upper-case digits, so "ab" becomes
    // "00AB". An IPv4 address mapped into IPv6 comes out in the dotted form instead.
    const Case cases[] = {
        {"::1", "0000:0000:0000:0000:0000:0000:0000:0001"},
        {"fe80::ab:cdef", "FE80:0000:0000:0000:0000:0000:00AB:CDEF"},
        {"::ffff:127.0.0.1", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        inet_pton(AF_INET6, c.address, &v6.sin6_addr);
        EXPECT_EQ(AddressText(reinterpret_cast<sockaddr*>(&v6)), c.expected) << c.address;
    }
}
