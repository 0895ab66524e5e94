// The real halvod over loopback, spoken to in raw bytes.
#include "support/RawBrokerClient.h"
#include "support/HalvodProcess.h"

#include "broker/wire/KOFCipher.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
    // The length is taken from the array, so zero bytes inside the text survive, and N - 1 leaves
    // out the terminating one. The replies below start with zero bytes, where a constructor that
    // looks for the end of the string would stop at once.
    return QByteArray(text, N - 1);
}

const QByteArray kConnect = Bytes("[KOF]10504\x0ATCPConnect5000009127.0.0.1f0000010f000009localhostf\x04");
// The literal is split after \x05 because a hex escape takes in every hex digit that follows, here
// the 1 of 1.106.
const QByteArray kKeepAlive = Bytes("[KOF]11502\x05" "1.106\x0BKOF IM HERE54f\x04");
const QByteArray kBye = Bytes("[KOF]10504\x05#BYE#\x04");
// Two empty segments, the data 1 and the closing \x04. The split keeps the 1 out of the octal
// escape \0.
const QByteArray kOne = Bytes("\0\0" "1\x04");

// A reply opens with two segments, each a length byte and its text; the data follows. The second
// therefore starts at 1 plus the first length. In \0\x04U411\x04, segment 0 is empty and segment 1
// is U411. The cast keeps lengths above 127 from turning negative. The reply must not be empty.
QByteArray Segment(const QByteArray& reply, int which) {
    const qsizetype at = which == 0 ? 0 : 1 + static_cast<unsigned char>(reply[0]);
    return reply.mid(at + 1, static_cast<unsigned char>(reply[at]));
}

class Halvod : public ::testing::Test {
protected:
    // Opens a new session on every call and returns it already connected, so tests can go straight
    // to their requests.
    static std::unique_ptr<RawBrokerClient> Client(HalvodProcess& server) {
        auto client = std::make_unique<RawBrokerClient>(server.Port());
        client->Connect();
        return client;
    }
};

// --open --testing, as the client's broker tests run it.
class OpenHalvod : public Halvod {
protected:
    // One server process serves the whole suite, and each test opens sessions of its own on it.
    // Tests that count across sessions, or need other options, derive from Halvod and start their
    // own server.
    static void SetUpTestSuite() { Server = new HalvodProcess(); }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    // This overload hides the one in Halvod, hence the qualified call.
    static std::unique_ptr<RawBrokerClient> Client() { return Halvod::Client(*Server); }

    static HalvodProcess* Server;
};

HalvodProcess* OpenHalvod::Server = nullptr;

TEST_F(OpenHalvod, AcceptsTheHandshakeAndTheKeepAlive) {
    // Built by hand, since Client() would already have done the handshake whose reply is compared
    // here.
    RawBrokerClient client(Server->Port());
    EXPECT_EQ(client.Exchange(kConnect), Bytes("\0\0accept\x04"));
    EXPECT_EQ(client.Exchange(kKeepAlive), kOne);
}

TEST_F(OpenHalvod, CreatesContexts) {
    const QByteArray refusal = "does not have access to option";
    const struct {
        const char* Name;
        QList<WireParam> Params;
        bool Created;
        bool QuietRefusal; // the client's sign of a "no" rather than a failure
    } cases[] = {
        {"an option", {Literal(Encrypt("QL ZAMR GUI CHART"))}, true, false},
        {"the empty name", {Literal(Encrypt(""))}, true, false},
        {"no parameter", {}, true, false},
        {"an unknown name", {Literal(Encrypt("NO SUCH OPTION"))}, false, true},
        {"a name not enciphered", {Literal("QL ZAMR GUI CHART")}, false, false},
    };
    // One session runs through all the cases, so this also shows that a refused context leaves the
    // session usable.
    const auto client = Client();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray reply = client->Exchange(CallMessage("KOF CREATE CONTEXT", c.Params));
        if (c.Created) {
            EXPECT_EQ(reply, kOne);
        } else {
            EXPECT_FALSE(Segment(reply, 0).isEmpty());
            // Both kinds of refusal fill the security segment. Only the unknown name brings the
            // phrase about access; a name that was not enciphered must fail with another text.
            EXPECT_EQ(Segment(reply, 0).contains(refusal), c.QuietRefusal) << reply.toStdString();
        }
    }
}

TEST_F(OpenHalvod, AnUnknownProcedureIsAnApplicationError) {
    EXPECT_EQ(Client()->Exchange(CallMessage("ZEP NOPE")),
              Bytes("\0\0\x18Remote procedure 'ZEP NOPE' doesn't exist on the server.\x04"));
}

TEST_F(OpenHalvod, TellsWhichProceduresExistInSubscriptOrder) {
    // Sent in the order 2, 10, 1 and answered by subscript: 0 for ZEP NOPE under 1, then 1 for
    // each of the other two. The order of sending would have given 1, 1, 0.
    const QByteArray reply = Client()->Exchange(CallMessage(
        "KOF ARE RPCS AVAILABLE",
        {Literal("L"), List({{"2", "XTEST ECHO"}, {"10", "KOF IM HERE"}, {"1", "ZEP NOPE"}})}));
    EXPECT_EQ(reply, Bytes("\0\0" "0\r\n1\r\n1\r\n\x04"));
}

// Echo of a message holding chr(4) in a value, a Windows-1252 byte, list entries with the
// characters the echo must escape, an empty parameter, and a list value sent as chr(1).
const QByteArray kEchoAll = Bytes("[KOF]11502\x01" "0\x0AXTEST ECHO5"
                                  "000003a\x04" "bf"
                                  "300001A00001\x80t00001^00001=f"
                                  "4f"
                                  "200001100001xt00001200001\x01" "f"
                                  "\x04");
// One line per parameter, with its number, type digit and content. The first value has length
// 00003, counting a, chr(4) and b, and chr(4) comes back as the text \x04. In the list, the
// subscript ^ and the value = are escaped because both characters separate fields in the reply.
// The last entry's chr(1) comes back as an empty value.
const QByteArray kEchoAllReply = Bytes("\0\0"
                                       "1^0^a\\x04b\r\n"
                                       "2^3^A=\x80^\\x5E=\\x3D\r\n"
                                       "3^4^\r\n"
                                       "4^2^1=x^2=\r\n"
                                       "\x04");

TEST_F(OpenHalvod, EchoDescribesEachParameterExactly) {
    EXPECT_EQ(Client()->Exchange(kEchoAll), kEchoAllReply);
}

TEST_F(OpenHalvod, AMessageArrivingByteByByteIsAnsweredOnce) {
    const auto client = Client();
    // The value holds a chr(4), so the server cannot take the first such byte for the end of the
    // message; it has to follow the lengths, even when they arrive in pieces.
    for (const char byte : kEchoAll)
        client->Send(QByteArrayView(&byte, 1));
    EXPECT_EQ(client->ReadReply(), kEchoAllReply);
    // A second answer to the echo would be read here in place of the keep-alive's.
    EXPECT_EQ(client->Exchange(kKeepAlive), kOne);
}

TEST_F(OpenHalvod, AnswersRequestsSentTogetherInOrder) {
    const auto client = Client();
    // Both messages leave in a single send, so the server has to find where the first ends and
    // keep the rest for the next answer.
    client->Send(CallMessage("XTEST LINES", {Literal("1")}) + kKeepAlive);
    EXPECT_EQ(client->ReadReply(), Bytes("\0\0line 1\r\n\x04"));
    EXPECT_EQ(client->ReadReply(), kOne);
}

TEST_F(OpenHalvod, TestProceduresGiveEachKindOfReply) {
    // The kinds differ in where the text stands. A server error fills the security segment: the
    // first \x04 is the length of boom, the last one closes the reply. An M error leaves both
    // segments empty and starts its data with \x18. An empty reply and one of no lines are the
    // same bytes.
    const struct {
        const char* Name;
        QByteArray Request;
        QByteArray Reply;
    } cases[] = {
        {"lines", CallMessage("XTEST LINES", {Literal("3")}), Bytes("\0\0line 1\r\nline 2\r\nline 3\r\n\x04")},
        {"no lines", CallMessage("XTEST LINES", {Literal("0")}), Bytes("\0\0\x04")},
        {"bad count", CallMessage("XTEST LINES", {Literal("x")}),
         Bytes("\0\0\x18Parameter 1 must be a whole number from 0 to 1000000.\x04")},
        {"server error", CallMessage("XTEST SERVER ERROR", {Literal("boom")}), Bytes("\x04" "boom\0\x04")},
        {"M error", CallMessage("XTEST M ERROR", {Literal("bad")}), Bytes("\0\0\x18" "bad\x04")},
        {"empty", CallMessage("XTEST EMPTY"), Bytes("\0\0\x04")},
    };
    const auto client = Client();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(client->Exchange(c.Request), c.Reply);
    }
}

TEST_F(OpenHalvod, SendsLargeReplies) {
    const QByteArray reply = Client()->Exchange(CallMessage("XTEST LINES", {Literal("100000")}));
    // The count alone would miss mixed-up lines at the edges, so the beginning and the end are
    // compared as well.
    EXPECT_EQ(reply.count("\r\n"), 100000);
    EXPECT_TRUE(reply.startsWith(Bytes("\0\0line 1\r\nline 2\r\n")));
    EXPECT_TRUE(reply.endsWith("\r\nline 100000\r\n\x04"));
}

TEST_F(OpenHalvod, AnswersIncompleteUntilTheCountIsSpent) {
    const auto client = Client();
    // The count of 2 applies to the calls that follow, not to this one. Two echoes get U411 in the
    // application segment, and the third is answered normally.
    EXPECT_EQ(client->Exchange(CallMessage("XTEST INCOMPLETE", {Literal("2")})), kOne);
    EXPECT_EQ(client->Exchange(kEchoAll), Bytes("\0\x04U411\x04"));
    EXPECT_EQ(client->Exchange(kEchoAll), Bytes("\0\x04U411\x04"));
    EXPECT_EQ(client->Exchange(kEchoAll), kEchoAllReply);
}

TEST_F(OpenHalvod, ResetDropsTheConnectionHard) {
    const auto client = Client();
    client->Send(CallMessage("XTEST RESET"));
    EXPECT_EQ(client->WaitForEnd(), RawBrokerClient::End::Reset);
    // A new session still gets its answer, so the reset hit one connection and not the server.
    EXPECT_EQ(Client()->Exchange(kKeepAlive), kOne);
}

TEST_F(OpenHalvod, ByeIsAnsweredThenTheConnectionCloses) {
    const auto client = Client();
    EXPECT_EQ(client->Exchange(kBye), Bytes("\0\0#BYE#\x04"));
    // The reply comes first and the end is an orderly close, which the client tells apart from a
    // reset.
    EXPECT_EQ(client->WaitForEnd(), RawBrokerClient::End::Closed);
}

// The bytes are those the client's broker sends when it disconnects (tests/broker/MessageTest).
TEST_F(Halvod, CountsOnlyTheSessionsEndedByGoodbye) {
    // The count covers the whole server, so this test needs one on which no other test has said
    // goodbye.
    HalvodProcess server;
    // Every ask opens a session of its own and ends it without #BYE#, so asking must not change
    // the count.
    const auto goodbyes = [&] { return Client(server)->Exchange(CallMessage("XTEST GOODBYES")); };
    EXPECT_EQ(goodbyes(), Bytes("\0\0" "0\x04"));
    {
        const auto leaving = Client(server);
        EXPECT_EQ(leaving->Exchange(kBye), Bytes("\0\0#BYE#\x04"));
        EXPECT_EQ(leaving->WaitForEnd(), RawBrokerClient::End::Closed);
    }
    const auto dropped = Client(server);
    dropped->Send(CallMessage("XTEST RESET"));
    EXPECT_EQ(dropped->WaitForEnd(), RawBrokerClient::End::Reset);
    // Of all the sessions so far, only the one that sent #BYE# counts: not the reset one, nor the
    // one that asked first.
    EXPECT_EQ(goodbyes(), Bytes("\0\0" "1\x04"));
}

// The procedures "XTEST TIMES" listed since the last ask, one per line.
QStringList TimedCalls(RawBrokerClient& Client) {
    const QByteArray reply = Client.Exchange(CallMessage("XTEST TIMES"));
    QStringList names;
    // mid(2) removes the length bytes of the two empty segments and chopped(1) the closing \x04,
    // leaving lines of a name, ^ and a number. The names are returned and the numbers only checked
    // for their form.
    for (const QString& line : QString::fromLatin1(reply.mid(2).chopped(1)).split("\r\n", Qt::SkipEmptyParts)) {
        EXPECT_TRUE(QRegularExpression("^[A-Z ]+\\^\\d+$").match(line).hasMatch()) << line.toStdString();
        names += line.section('^', 0, 0);
    }
    return names;
}

// Counted from any session, keep-alives and the fixture's own calls left out: the third
// application call is cut, handled first under LOST only, and the cut is spent.
TEST_F(Halvod, FaultAtCutsTheNthApplicationCall) {
    const QByteArray today = CallMessage("QLWU DT", {Literal("T")});
    for (const QString kind : {"DROP", "LOST"}) {
        SCOPED_TRACE(kind.toStdString());
        // A new server for each kind keeps the list of handled calls from carrying over.
        HalvodProcess server;
        const auto first = Client(server);
        const auto second = Client(server);
        // The 3 counts application calls from here on: one by first, one by second, and then the
        // one that is cut. The keep-alive and the XTEST ECHO in between must not move the count.
        EXPECT_EQ(first->Exchange(CallMessage("XTEST FAULT AT", {Literal("3"), Literal(kind)})), kOne);
        EXPECT_TRUE(first->Exchange(today).endsWith('\x04'));
        EXPECT_EQ(first->Exchange(kKeepAlive), kOne);
        EXPECT_TRUE(second->Exchange(today).endsWith('\x04'));
        EXPECT_EQ(first->Exchange(CallMessage("XTEST ECHO", {Literal("x")})).isEmpty(), false);
        // Sent without waiting for a reply, because the connection is reset instead.
        first->Send(today);
        EXPECT_EQ(first->WaitForEnd(), RawBrokerClient::End::Reset);
        // Asked on second, as the connection of first is gone.
        const QStringList handled = TimedCalls(*second);
        // DROP cuts the third call before it is handled, leaving 2; LOST handles it and loses only
        // the reply, giving 3.
        EXPECT_EQ(handled.count("QLWU DT"), kind == "LOST" ? 3 : 2);
        EXPECT_EQ(handled.count("KOF IM HERE"), 1);
        EXPECT_TRUE(second->Exchange(today).endsWith('\x04')) << "the cut is spent";
    }
}

TEST_F(Halvod, TimesListsEachCallSinceTheLastAskWithoutTheFixturesOwn) {
    HalvodProcess server;
    const auto client = Client(server);
    // The session has already made its handshake, so the empty list shows that connecting is not
    // counted as a call.
    EXPECT_EQ(TimedCalls(*client), QStringList());
    client->Exchange(CallMessage("QLWU DT", {Literal("T+1")}));
    client->Exchange(CallMessage("XTEST ECHO", {Literal("T+1")}));
    client->Exchange(CallMessage("ZEP NOPE"));
    // XTEST ECHO is missing as one of the fixture's own, while ZEP NOPE is listed although no such
    // procedure exists. Asking also empties the list, so the next ask finds nothing.
    EXPECT_EQ(TimedCalls(*client), QStringList({"QLWU DT", "ZEP NOPE"}));
    EXPECT_EQ(TimedCalls(*client), QStringList());
}

TEST_F(Halvod, FaultAtRefusesAnUnknownKind) {
    HalvodProcess server;
    EXPECT_EQ(Client(server)->Exchange(CallMessage("XTEST FAULT AT", {Literal("1"), Literal("LATER")})),
              Bytes("\0\0\x18Unknown fault kind 'LATER'.\x04"));
}

TEST_F(OpenHalvod, ServesTwoSessionsAtOnce) {
    const auto first = Client();
    const auto second = Client();
    first->Send(CallMessage("XTEST ECHO", {Literal("first")}));
    second->Send(CallMessage("XTEST ECHO", {Literal("second")}));
    // Read in the reverse order of sending: the second session must get its own answer without
    // waiting for anyone to read the first.
    EXPECT_EQ(second->ReadReply(), Bytes("\0\0" "1^0^second\r\n\x04"));
    EXPECT_EQ(first->ReadReply(), Bytes("\0\0" "1^0^first\r\n\x04"));
}

TEST_F(OpenHalvod, ASilentSessionDoesNotHoldUpOthers) {
    const auto silent = Client();
    silent->Send(CallMessage("XTEST SILENT"));
    const auto other = Client();
    EXPECT_EQ(other->Exchange(kKeepAlive), kOne);
    EXPECT_EQ(other->Exchange(CallMessage("XTEST LINES", {Literal("1")})), Bytes("\0\0line 1\r\n\x04"));
    // Checked last, when the other session has had two answers, so a late reply to the silent one
    // had time to arrive.
    EXPECT_FALSE(silent->HasPendingBytes());
}

// Each of these ends the session with the reason in the security segment; the server lives on.
TEST_F(OpenHalvod, ABrokenProtocolEndsOnlyThatSession) {
    const struct {
        const char* Name;
        bool Handshake;
        QByteArray Message;
    } cases[] = {
        {"malformed", true, Bytes("[KOF]11502\x01" "0\x05ZEP X56f\x04")},
        {"not the protocol", false, "GET / HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"call before TCPConnect", false, kKeepAlive},
        {"second TCPConnect", true, kConnect},
        {"unknown command", true, Bytes("[KOF]10504\x04PING\x04")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case needs a new connection, since the one before has been closed by the server.
        RawBrokerClient client(Server->Port());
        if (c.Handshake)
            client.Connect();
        const QByteArray reply = client.Exchange(c.Message);
        EXPECT_FALSE(Segment(reply, 0).isEmpty()) << reply.toStdString();
        EXPECT_EQ(client.WaitForEnd(), RawBrokerClient::End::Closed);
        EXPECT_EQ(Client()->Exchange(kKeepAlive), kOne);
    }
}

TEST_F(Halvod, WithoutOpenOnlyTheBrokerItselfAnswers) {
    HalvodProcess server({QStringLiteral("--testing")});
    const auto client = Client(server);
    // \x0E is 14, the length of the text. It stands in the security segment, with an empty
    // application segment behind it.
    const QByteArray notSignedOn = Bytes("\x0ENot signed on.\0\x04");
    EXPECT_EQ(client->Exchange(kKeepAlive), kOne);
    // The empty context is granted before sign-on; the named one just below is refused.
    EXPECT_EQ(client->Exchange(CallMessage("KOF CREATE CONTEXT", {Literal(Encrypt(""))})), kOne);
    EXPECT_TRUE(Segment(client->Exchange(CallMessage("KOF CREATE CONTEXT", {Literal(Encrypt("QL ZAMR GUI CHART"))})), 0)
                    .contains("does not have access to option"));
    EXPECT_EQ(client->Exchange(CallMessage("XTEST ECHO", {Literal("x")})), notSignedOn);
    EXPECT_EQ(client->Exchange(CallMessage("KOF ARE RPCS AVAILABLE", {Literal("L"), List({{"1", "KOF IM HERE"}})})),
              notSignedOn);
    // An unknown procedure gets the same answer as a known one, so before sign-on the server does
    // not tell which names exist.
    EXPECT_EQ(client->Exchange(CallMessage("ZEP NOPE")), notSignedOn);
    EXPECT_EQ(client->Exchange(CallMessage("ZEP IAM BIND USER", {Literal("S-1"), Literal("constant")})), notSignedOn);
}

// A session of the sign-on tests' seed signed on as ZZTEST,ONE, in the application context.
std::unique_ptr<RawBrokerClient> SignedOnClient(HalvodProcess& server) {
    auto client = std::make_unique<RawBrokerClient>(server.Port());
    client->Connect();
    // Access and verify code travel as one enciphered text, separated by a semicolon. The sign-on
    // has to come before the context, which the server refuses to a session that has not signed
    // on.
    const QByteArray signedOn = client->Exchange(CallMessage("ZEP AV CODE", {Literal(Encrypt("TESTONE1;TESTONE1!A"))}));
    // The literal is split because \0201 would be read as the octal escape \020 and a 1.
    EXPECT_TRUE(signedOn.startsWith(Bytes("\0\0" "201\r\n"))) << signedOn.toStdString();
    EXPECT_EQ(client->Exchange(CallMessage("KOF CREATE CONTEXT", {Literal(Encrypt("QL ZAMR GUI CHART"))})), kOne);
    return client;
}

const QStringList kSignonSeed = {QStringLiteral("--seed"), QStringLiteral(SIGNON_TEST_SEED_PATH)};

TEST_F(Halvod, WithoutTestingTheFixtureDoesNotExist) {
    HalvodProcess server(kSignonSeed);
    // Signed on and in a context, so the refusals below can only come from the missing procedures;
    // otherwise the answer would be that the session is not signed on.
    const auto client = SignedOnClient(server);
    for (const char* name : {"XTEST ECHO", "XTEST SIGN NOTE"})
        EXPECT_EQ(client->Exchange(CallMessage(name, {Literal("1")})),
                  Bytes("\0\0\x18Remote procedure '") + name + Bytes("' doesn't exist on the server.\x04"))
            << name;
}

TEST_F(Halvod, OpenIsForTestsOnly) {
    // The server has to refuse to start with --open alone, which HalvodProcess reports by throwing
    // from its constructor.
    EXPECT_THROW(HalvodProcess server({QStringLiteral("--open")}), std::runtime_error);
}

// Line 5 of the set-up says "already signed on" for a session the server authenticated, whatever
// the client sends as its workstation's identifier; the application needs the context as well.
TEST_F(Halvod, SignsOnOnlyWhoItAuthenticated) {
    HalvodProcess server(kSignonSeed);
    const auto client = Client(server);
    const auto setupLine5 = [&] {
        const QByteArray reply =
            client->Exchange(CallMessage("ZEP SIGNON SETUP", {Literal(Encrypt("S-1-5-18")), Literal("1")}));
        // value(5) counts from 0 and gives an empty array if the reply is shorter, so a missing
        // line fails the comparison instead of crashing. trimmed() drops the \r left by splitting
        // at \n.
        return reply.mid(2).split('\n').value(5).trimmed();
    };
    // The request names a workstation identifier, yet the line stays 0 until the codes have been
    // accepted.
    EXPECT_EQ(setupLine5(), "0");
    EXPECT_EQ(client->Exchange(CallMessage("ZEP GET USER INFO")), Bytes("\x0ENot signed on.\0\x04"));
    const QByteArray signedOn = client->Exchange(CallMessage("ZEP AV CODE", {Literal(Encrypt("TESTONE1;TESTONE1!A"))}));
    EXPECT_TRUE(signedOn.startsWith(Bytes("\0\0" "201\r\n0\r\n0\r\n"))) << signedOn.toStdString();
    EXPECT_EQ(setupLine5(), "1");
    // Being signed on is not enough for this procedure, while ZEP GET USER INFO below answers
    // without a context.
    EXPECT_TRUE(Segment(client->Exchange(CallMessage("KOF ARE RPCS AVAILABLE", {Literal("L"), List({{"1", "ZEP AV CODE"}})})), 0)
                    .contains("context has not been created"));
    EXPECT_TRUE(client->Exchange(CallMessage("ZEP GET USER INFO")).startsWith(Bytes("\0\0" "201\r\nZZTEST,ONE\r\n")));
}

// Handles are 128 random bits, unlike any enciphered text, and only their digest is kept.
TEST_F(Halvod, HandlesAreRandomAndNotStoredAsIssued) {
    HalvodProcess server(kSignonSeed);
    const auto client = SignedOnClient(server);
    // Cuts the two empty segments in front and the three bytes behind the handle. What is left is
    // ~ and 32 hex digits of 4 bits each, the 128 bits.
    const QByteArray first = client->Exchange(CallMessage("ZEP GET TOKEN")).mid(2).chopped(3);
    const QByteArray second = client->Exchange(CallMessage("ZEP GET TOKEN")).mid(2).chopped(3);
    EXPECT_TRUE(QRegularExpression("^~[0-9A-F]{32}$").match(QString::fromLatin1(first)).hasMatch()) << first.toStdString();
    // Both were issued to the same user in the same session, so a handle derived from either would
    // be equal here.
    EXPECT_NE(first, second);
    QFile database(server.DatabasePath());
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    // Looks for the handle's bytes anywhere in the database file while the server that issued it
    // is still running.
    EXPECT_FALSE(database.readAll().contains(first));
}

} // namespace
