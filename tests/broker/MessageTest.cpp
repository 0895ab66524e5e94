/*
 * Pins down the exact text of the messages sent to the server and the behaviour of the parameter
 * containers they are built from. A test fills a TParams, BuildPar turns it into one string, and
 * the result is compared character by character. The later tests cover the length prefixes and
 * their limits, copying and ordering in TParams and TMult, and the error for a subscript that was
 * never set.
 */
#include "broker/Calvane.h"
#include "broker/KOFWinsock.h"
#include "broker/Params.h"
#include "broker/wire/AnsiCodec.h"
#include "broker/wire/WirePack.h"
#include "platform/Exception.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds from fresh parameters each time, because BuildPar may change the ones it is given.
QString Message(const QString& api, const std::function<void(TParams&)>& fill, const QString& version = "0") {
    TParams params(nullptr);
    fill(params);
    return TKOFWinsock().BuildPar(1, api, params, version);
}

void Literal(TParams& p, int index, const QString& value) {
    p[index].SetPType(TParamType::literal);
    p[index].SetValue(value);
}

} // namespace

TEST(CallMessage, EncodesEveryParameterKindByteForByte) {
    struct Case {
        const char* name;
        std::function<void(TParams&)> fill;
        QString expected;
    };
    // The version and procedure name each follow a character holding their length, \x05 for "ZEP
    // X". After a "5" each parameter has its type digit, a five-digit length, the value and "f",
    // so "a" becomes "000001af". \x04 ends the message. The literals are split after \x01 because
    // the next "0" would be read as part of the hex escape.
    const Case cases[] = {
        {"no parameters", [](TParams&) {}, "[KOF]11502\x01" "0\x05ZEP X54f\x04"},
        {"only undefined slots", [](TParams& p) { p[3]; }, "[KOF]11502\x01" "0\x05ZEP X54f\x04"},
        {"literals around a gap",
         [](TParams& p) {
             Literal(p, 0, "a");
             // Index 1 is left undefined and sends nothing; the message has no mark for the gap.
             Literal(p, 2, "b");
         },
         "[KOF]11502\x01" "0\x05ZEP X5000001af000001bf\x04"},
        {"reference, stream and empty",
         [](TParams& p) {
             p[0].SetPType(TParamType::reference);
             p[0].SetValue("X");
             p[1].SetPType(TParamType::stream);
             p[1].SetValue("yz");
             // An empty parameter is just "4f", with no length, the same text as a call without
             // parameters.
             p[2].SetPType(TParamType::empty);
         },
         "[KOF]11502\x01" "0\x05ZEP X5100001Xf500002yzf4f\x04"},
        {"mixed literal, empty and list",
         [](TParams& p) {
             Literal(p, 0, "ab");
             p[1].SetPType(TParamType::empty);
             p[2].SetPType(TParamType::list);
             p[2].Mult().SetMultArray("1", "x");
             // Each list entry is a subscript and a value, both with lengths, with "t" between
             // entries and "f" after the last. The empty value goes out as one character, chr 1,
             // hence its length 00001.
             p[2].Mult().SetMultArray("2", "");
         },
         QString("[KOF]11502\x01" "0\x05ZEP X5000002abf4f200001100001xt00001200001") + QChar(1) + "f\x04"},
        {"global with no subscripts",
         [](TParams& p) { p[0].SetPType(TParamType::global); },
         "[KOF]11502\x01" "0\x05ZEP X5300000f\x04"},
        {"list keeps assignment order",
         [](TParams& p) {
             p[0].SetPType(TParamType::list);
             p[0].Mult().SetMultArray("2", "b");
             p[0].Mult().SetMultArray("1", "a");
         },
         "[KOF]11502\x01" "0\x05ZEP X5200001200001bt00001100001af\x04"},
        {"sorted list goes in subscript order",
         [](TParams& p) {
             p[0].SetPType(TParamType::list);
             // Switched on before the entries are added, so they are sent as 1, 2 although they
             // were assigned as 2, 1.
             p[0].Mult().SetSorted(true);
             p[0].Mult().SetMultArray("2", "b");
             p[0].Mult().SetMultArray("1", "a");
         },
         "[KOF]11502\x01" "0\x05ZEP X5200001100001at00001200001bf\x04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Message("ZEP X", c.fill), c.expected) << c.name;
}

TEST(CallMessage, KeepAliveAndHandshakeAndByeMessages) {
    // The version prefix changes with its text: \x05 for the five characters of "1.106", then \x0B
    // for the eleven of the name.
    EXPECT_EQ(Message("KOF IM HERE", [](TParams&) {}, "1.106"), "[KOF]11502\x05" "1.106\x0BKOF IM HERE54f\x04");
    // The handshake carries three literals: the first address, a "0", and the second name, each
    // with its five-digit length.
    EXPECT_EQ(TKOFWinsock::ConnectMessage("127.0.0.1", "localhost"),
              "[KOF]10504\x0ATCPConnect5000009127.0.0.1f0000010f000009localhostf\x04");
    EXPECT_EQ(TKOFWinsock::ByeMessage(), "[KOF]10504\x05#BYE#\x04");
}

TEST(CallMessage, EmptyListValueIsSentAndStoredBackAsChr1) {
    TParams params(nullptr);
    params[0].SetPType(TParamType::list);
    params[0].Mult().SetMultArray("1", "");
    // Called for its side effect on params; the message itself is not used.
    TKOFWinsock().BuildPar(1, "X", params, "0");
    EXPECT_EQ(params[0].Mult()["1"], QString(QChar(1)));
}

TEST(CallMessage, LengthsCountWireBytesOfAnsiText) {
    TParams params(nullptr);
    Literal(params, 0, QString::fromUtf8("é€"));
    // The length is counted in characters before the conversion and is right on the wire only
    // because ToAnsi makes one byte of each. Here it is 00002 for the bytes E9 80, where UTF-8
    // would need five.
    const QByteArray bytes = ToAnsi(TKOFWinsock().BuildPar(1, "X", params, "0"));
    EXPECT_EQ(bytes, QByteArray("[KOF]11502\x01" "0\x01X5000002\xE9\x80" "f\x04"));
}

TEST(WirePack, LimitsAndTheirExactTexts) {
    // The length field has five digits, so 99999 is the longest text; 100000 needs a sixth digit
    // and raises.
    EXPECT_EQ(LPack(QString(99999, u'x')).left(5), "99999");
    try {
        LPack(QString(100000, u'x'));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "In generation of message to server, call to LPack where Length of string of 6 chars "
                               "exceeds number of chars for output length (5)");
    }
    // One character holds the length and precedes the text, giving 1 + 255 = 256. A length of 256
    // no longer fits.
    EXPECT_EQ(SPack(QString(255, u'x')).size(), 256);
    try {
        SPack(QString(256, u'x'));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "In generation of message to server, call to SPack with Length of string of 256 chars "
                               "which exceeds max of 255 chars");
    }
}

TEST(Params, ReadingAnIndexCreatesUndefinedRecordsUpToIt) {
    TParams params(nullptr);
    // Even a read creates records: asking for index 5 leaves six of them, 0 to 5.
    EXPECT_EQ(params[5].PType(), TParamType::undefined);
    EXPECT_EQ(params.Count(), 6);
    Literal(params, 1, "v");
    params[1].Mult().SetMultArray("a", "1");
    TParams copy(nullptr);
    // Assign copies the records and their lists, so clearing the source afterwards leaves the copy
    // whole.
    copy.Assign(params);
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy[1].Value(), "v");
    EXPECT_EQ(copy[1].Mult()["a"], "1");
    params.Clear();
    EXPECT_EQ(params.Count(), 0);
    EXPECT_EQ(copy[1].Mult()["A"], "1");
}

TEST(Mult, CaseInsensitiveSubscriptsKeepTheirFirstSpellingAndOrder) {
    TMult mult(nullptr);
    mult.SetMultArray("Beta", "1");
    mult.SetMultArray("alpha", "2");
    // Matches "Beta" regardless of case, so it replaces the value but adds no entry and keeps the
    // first spelling and place.
    mult.SetMultArray("BETA", "3");
    EXPECT_EQ(mult.Count(), 2);
    EXPECT_EQ(mult.First(), "Beta");
    EXPECT_EQ(mult["beta"], "3");
    EXPECT_EQ(mult.Last(), "alpha");

    struct Case {
        QString start;
        int direction;
        QString expected;
    };
    // Direction 1 steps forward and -1 back. From an empty start, 1 gives the first subscript and
    // 0 or -1 the last. Stepping past the end, direction 0 from a real subscript, and an unknown
    // start all give an empty string.
    const Case orders[] = {
        {"", 1, "Beta"}, {"", 0, "alpha"}, {"", -1, "alpha"}, {"Beta", 1, "alpha"},
        {"alpha", 1, ""}, {"alpha", -1, "Beta"}, {"Beta", 0, ""}, {"gamma", 1, ""},
    };
    for (const Case& c : orders)
        EXPECT_EQ(mult.Order(c.start, c.direction), c.expected) << c.start.toStdString() << " " << c.direction;
    // Positions count from 0, so with two entries Subscript(2) is already past the end and gives
    // an empty string.
    EXPECT_EQ(mult.Position("ALPHA"), 1);
    EXPECT_EQ(mult.Subscript(2), "");
}

TEST(Mult, AssignFromLinesNumbersThemFromZero) {
    TStringList lines;
    lines.AddStrings(QStringList{"first", "second"});
    TMult mult(nullptr);
    // Assign replaces the contents, so this entry must be gone and the count must be 2.
    mult.SetMultArray("old", "x");
    mult.Assign(lines);
    EXPECT_EQ(mult.Count(), 2);
    EXPECT_EQ(mult["0"], "first");
    EXPECT_EQ(mult["1"], "second");
    TMult copy(nullptr);
    copy.Assign(mult);
    EXPECT_EQ(copy.Subscript(1), "1");
}

TEST(Mult, UndefinedSubscriptNamesBrokerParameterAndMult) {
    // Constructing a broker reads and writes settings, so the test has its own.
    TempSettings settings;
    TCalvane broker(nullptr);
    broker.Param()[2].SetPType(TParamType::list);
    // Has no owner, so its error can name only itself, while the broker's list gives the whole
    // path with the parameter index.
    TMult loose(nullptr);
    struct Case {
        const TMult* mult;
        QString expected;
    };
    const Case cases[] = {
        {&broker.Param()[2].Mult(), "TCalvane_instance.Param[2].Mult[abc]\r\nis undefined"},
        {&loose, "TMult_instance[abc]\r\nis undefined"},
    };
    for (const Case& c : cases) {
        try {
            (*c.mult)["abc"];
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.expected);
        }
    }
    // Once the broker has a name, the error uses it in place of the class name with "_instance".
    broker.SetName("RPCBroker1");
    try {
        broker.Param()[2].Mult()["abc"];
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "RPCBroker1.Param[2].Mult[abc]\r\nis undefined");
    }
}
