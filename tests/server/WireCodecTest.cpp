// The codec against messages byte for byte as the client sends them. A C++ hex escape eats every
// hex digit after it, so the literals below are split after each "\x.." that a digit or a-f follows.
#include "WireCodec.h"

#include <gtest/gtest.h>

namespace {

// N counts the literal's closing zero byte, hence N - 1. Taking the size from the array keeps zero
// bytes inside the text, where a constructor that looks for the end would stop: Bytes("\0\0\x04")
// gives three bytes.
template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

WireParam Text(WireParamType type, const QString& value) {
    return {type, value, {}};
}

WireParam Entries(WireParamType type, const QList<WireEntry>& entries) {
    return {type, {}, entries};
}

// The 5 is the count width, the third digit after "[KOF]" in "[KOF]10504". Pass false for section
// when the message ends right after its name, as "#BYE#" does; that differs from a section with no
// parameters in it.
WireRequest Command(const QString& name, QList<WireParam> params, bool section = true) {
    return {WireKind::Command, 5, {}, name, section, std::move(params)};
}

WireRequest Call(const QString& version, const QString& name, QList<WireParam> params) {
    return {WireKind::Call, 5, version, name, true, std::move(params)};
}

// One message in both forms, so that the same pair can check parsing and encoding.
struct Golden {
    const char* Name;
    QByteArray Wire;
    WireRequest Request;
};

// Real client messages, plus one that carries every parameter type.
QList<Golden> ClientMessages() {
    using T = WireParamType;
    return {
        {"connect", Bytes("[KOF]10504\x0ATCPConnect5000009127.0.0.1f0000010f000009localhostf\x04"),
         Command("TCPConnect", {Text(T::Literal, "127.0.0.1"), Text(T::Literal, "0"), Text(T::Literal, "localhost")})},
        {"keep-alive", Bytes("[KOF]11502\x05" "1.106\x0BKOF IM HERE54f\x04"), Call("1.106", "KOF IM HERE", {})},
        {"mixed", Bytes("[KOF]11502\x01" "0\x05ZEP X5000002abf4f200001100001xt00001200001\x01" "f\x04"),
         Call("0", "ZEP X",
              {Text(T::Literal, "ab"), Text(T::Empty, {}), Entries(T::List, {{"1", "x"}, {"2", ""}})})},
        {"bye", Bytes("[KOF]10504\x05#BYE#\x04"), Command("#BYE#", {}, false)},
        {"every type",
         Bytes("[KOF]11502\x01" "0\x05ZEP Y5"
               "000003a\x04" "bf"           // literal holding chr(4)
               "100003XYZf"                 // reference
               "300001A00001\x80t00002B200001\x01" "f" // global; 0x80 is the euro sign
               "4f"                         // empty
               "500004x\r\nyf"              // stream
               "200000f"                    // list without subscripts
               "\x04"),
         Call("0", "ZEP Y",
              {Text(T::Literal, QString("a") + QChar(4) + "b"), Text(T::Reference, "XYZ"),
               Entries(T::Global, {{"A", QString(QChar(0x20AC))}, {"B2", ""}}), Text(T::Empty, {}),
               Text(T::Stream, "x\r\ny"), Entries(T::List, {})})},
    };
}

// The bytes must come back unchanged, so only messages in the form the encoder itself writes
// belong in ClientMessages(). Consumed equal to the full size shows that the closing chr(4) is
// counted too.
TEST(WireCodec, ParsesClientMessagesAndEncodesThemBack) {
    for (const Golden& golden : ClientMessages()) {
        SCOPED_TRACE(golden.Name);
        const ParseResult parsed = ParseRequest(golden.Wire);
        ASSERT_EQ(parsed.Status, ParseStatus::Complete) << parsed.Error.toStdString();
        EXPECT_EQ(parsed.Consumed, golden.Wire.size());
        EXPECT_EQ(parsed.Request, golden.Request);
        EXPECT_EQ(EncodeRequest(parsed.Request), golden.Wire);
    }
}

// These go one way only. "5" and "54f" both read as no parameters, and the encoder can write just
// one of them, so a round trip would fail. The last case is the counterpart of the list rule:
// chr(1) stands for an empty value in a list entry, but in a literal it is data.
TEST(WireCodec, ReadsOtherFormsOfTheSameThing) {
    using T = WireParamType;
    const struct {
        const char* Name;
        QByteArray Wire;
        QList<WireParam> Params;
    } cases[] = {
        // The client's loop writes nothing for a list whose first subscript is empty.
        {"list of nothing", Bytes("[KOF]11502\x01" "0\x01X52f\x04"), {Entries(T::List, {})}},
        {"section without 4f", Bytes("[KOF]11502\x01" "0\x01X5\x04"), {}},
        // One empty parameter and none at all look the same on the wire and must read the same.
        {"one empty parameter", Bytes("[KOF]11502\x01" "0\x01X54f\x04"), {}},
        {"two empty parameters", Bytes("[KOF]11502\x01" "0\x01X54f4f\x04"), {Text(T::Empty, {}), Text(T::Empty, {})}},
        {"literal chr(1) stays", Bytes("[KOF]11502\x01" "0\x01X5000001\x01" "f\x04"), {Text(T::Literal, QChar(1))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const ParseResult parsed = ParseRequest(c.Wire);
        ASSERT_EQ(parsed.Status, ParseStatus::Complete) << parsed.Error.toStdString();
        EXPECT_EQ(parsed.Request.Params, c.Params);
    }
}

// The 3 in "11302" makes the length "002", followed by "ab" and f. Read with the usual width of 5,
// the length would be "002ab" and the message malformed.
TEST(WireCodec, ReadsTheCountWidthFromTheHeader) {
    const ParseResult parsed = ParseRequest(Bytes("[KOF]11302\x01" "0\x01X50002abf\x04"));
    ASSERT_EQ(parsed.Status, ParseStatus::Complete) << parsed.Error.toStdString();
    EXPECT_EQ(parsed.Request.CountWidth, 3);
    EXPECT_EQ(parsed.Request.Params, QList<WireParam>{Text(WireParamType::Literal, "ab")});
}

TEST(WireCodec, EveryPrefixOfAMessageIsIncomplete) {
    for (const Golden& golden : ClientMessages()) {
        SCOPED_TRACE(golden.Name);
        // Size 0 is included, so an empty buffer counts as incomplete too. The literal in "every
        // type" holds a chr(4), which makes one prefix end in the terminator byte without being a
        // whole message.
        for (qsizetype size = 0; size < golden.Wire.size(); ++size)
            ASSERT_EQ(ParseRequest(golden.Wire.first(size)).Status, ParseStatus::Incomplete) << "prefix " << size;
    }
}

TEST(WireCodec, ParserResumedByteByByteGivesTheWholeMessage) {
    for (const Golden& golden : ClientMessages()) {
        SCOPED_TRACE(golden.Name);
        // One parser serves the whole message, and each call gets all bytes so far, not just the
        // new one.
        RequestParser parser;
        QByteArray buffer;
        ParseResult last;
        for (const char byte : golden.Wire) {
            // In the first round this checks a default ParseResult, which must therefore start as
            // Incomplete. Later it catches a parser that finishes before the last byte.
            ASSERT_EQ(last.Status, ParseStatus::Incomplete);
            buffer += byte;
            last = parser.Parse(buffer);
        }
        ASSERT_EQ(last.Status, ParseStatus::Complete) << last.Error.toStdString();
        EXPECT_EQ(last.Consumed, golden.Wire.size());
        EXPECT_EQ(last.Request, golden.Request);
    }
}

TEST(WireCodec, ConsumesOnlyTheFirstOfTwoMessages) {
    const QList<Golden> messages = ClientMessages();
    const QByteArray both = messages[1].Wire + messages[2].Wire;
    RequestParser parser;
    const ParseResult first = parser.Parse(both);
    ASSERT_EQ(first.Status, ParseStatus::Complete);
    EXPECT_EQ(first.Consumed, messages[1].Wire.size());
    // The same parser goes on to the second message without a reset, so it must start afresh after
    // a complete one. Consumed is where that message begins.
    const ParseResult second = parser.Parse(QByteArrayView(both).sliced(first.Consumed));
    ASSERT_EQ(second.Status, ParseStatus::Complete);
    EXPECT_EQ(second.Request, messages[2].Request);
}

// The separator goes between pieces, not before the first or after the last: "ab" twice with "t"
// gives "abtab".
QByteArray Repeated(const QByteArray& piece, qsizetype times, const QByteArray& separator = {}) {
    QByteArray out;
    for (qsizetype i = 0; i < times; ++i)
        out += (i ? separator : QByteArray()) + piece;
    return out;
}

TEST(WireCodec, MalformedMessagesGiveACleanError) {
    // A valid start up to the name, so that the fault in a case built on it lies in what the case
    // appends.
    const QByteArray call = Bytes("[KOF]11502\x01" "0\x05ZEP X");
    const struct {
        const char* Name;
        QByteArray Wire;
    } cases[] = {
        {"not the protocol", "GET / HTTP/1.1\r\n"},
        {"tag", Bytes("[KOX]11502")},
        {"kind", Bytes("[KOF]12502")},
        {"count width 0", Bytes("[KOF]11002")},
        {"first fixed", Bytes("[KOF]11512")},
        {"call with the command's 4", Bytes("[KOF]11504")},
        {"command with the call's 2", Bytes("[KOF]10502\x05#BYE#\x04")},
        {"no parameter section", call + Bytes("4f\x04")},
        {"parameter type 6", call + Bytes("56f\x04")},
        {"value without f", call + Bytes("5000002abg")},
        {"letter in a length", call + Bytes("50000a")},
        {"list separator", call + Bytes("5200001100001xx")},
        {"command without section or end", Bytes("[KOF]10504\x05#BYE#x")},
        // Declares far more than the bound: refused without waiting for the bytes.
        {"length beyond the bound", Bytes("[KOF]11902\x01" "0\x05ZEP X50999999999")},
        {"too many parameters", call + "5" + Repeated("4f", kMaxParameters + 1) + "\x04"},
        {"too many entries", call + "52" + Repeated("00001a00001b", kMaxEntries + 1, "t") + "f\x04"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const ParseResult parsed = ParseRequest(c.Wire);
        // Several of these messages also stop early. They must still be Malformed rather than
        // Incomplete, or a reader would wait for more bytes that cannot mend them.
        EXPECT_EQ(parsed.Status, ParseStatus::Malformed);
        EXPECT_FALSE(parsed.Error.isEmpty());
    }
}

// A reply is two segments, each led by a length byte, then the data and chr(4). A server error
// fills the first segment (\x0E is the 14 characters of "Not signed on."), Incomplete fills the
// second, and an application error is data that starts with \x18. A chr(4) inside the data becomes
// "?", since it would end the reply early.
TEST(WireCodec, EncodesReplies) {
    const struct {
        const char* Name;
        WireReply Reply;
        QByteArray Wire;
    } cases[] = {
        {"value", WireReply::Value("accept"), Bytes("\0\0accept\x04")},
        {"lines", WireReply::Lines({"a", "", "b"}), Bytes("\0\0a\r\n\r\nb\r\n\x04")},
        {"no data", WireReply::Lines({}), Bytes("\0\0\x04")},
        {"server error", WireReply::ServerError("Not signed on."), Bytes("\x0ENot signed on.\0\x04")},
        {"application error", WireReply::ApplicationError("bad"), Bytes("\0\0\x18" "bad\x04")},
        {"incomplete", WireReply::Incomplete(), Bytes("\0\x04U411\x04")},
        {"chr(4) in the data", WireReply::Value(QString("a") + QChar(4) + "b"), Bytes("\0\0a?b\x04")},
        {"code page", WireReply::Value(QString(QChar(0x20AC)) + QChar(0xE9)), Bytes("\0\0\x80\xE9\x04")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EncodeReply(c.Reply), c.Wire);
    }
}

TEST(WireCodec, CutsASegmentToWhatItsLengthByteCounts) {
    const QByteArray wire = EncodeReply(WireReply::ServerError(QString(300, u'x')));
    // The length byte, the 255 characters it can count at most, the zero length of the second
    // segment and chr(4): 258 bytes for a text of 300.
    ASSERT_EQ(wire.size(), 1 + 255 + 1 + 1);
    // Where char is signed, this byte would compare as -1 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(wire[0]), 255);
    EXPECT_EQ(wire.right(2), Bytes("\0\x04"));
}

} // namespace
