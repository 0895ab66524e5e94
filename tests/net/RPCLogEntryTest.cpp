/*
 * Checks the text that the call log keeps for a call: its name, timing, parameters, and results or
 * error. Most tests make a call through the fixture and read the entry back, while the masking
 * tests build entries or mask text without a server. The last test covers the store itself, which
 * is shared by the whole process, so its capacity has to be put back afterwards.
 */
#include "NetFixture.h"

#include "net/QLNet.h"
#include "platform/Exception.h"
#include "net/RPCLogEntry.h"
#include "net/RPCLogStore.h"
#include "net/SensitiveParams.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>

namespace {

const QString kParamsRule = "Params " + QString(66, '-');
const QString kResultsRule = "Results " + QString(65, '-');
// Both times stand in one element of the entry, joined by a line break, so the pattern has to span
// two lines.
const QString kTimingAfterReply = "Ran at:\\d\\d:\\d\\d:\\d\\d\\.\\d{1,3} [ap]\r\nRun time:\\d\\d:\\d\\d:\\d\\d\\.\\d{1,3}";

void ExpectTimingLine(const QString& Line, const QString& Pattern) {
    EXPECT_TRUE(QRegularExpression("^" + Pattern + "$").match(Line).hasMatch()) << Line.toStdString();
}

class RPCLogEntry : public NetFixture {};

TEST_F(RPCLogEntry, ACallWithLiteralsAndItsReply) {
    ASSERT_TRUE(Connect());
    RemoteCall("XTEST ECHO", {1, "abc"});
    const QStringList entry = NewestEntry();
    // Ten elements: name, timing, blank, parameter rule, two literals, blank, result rule and two
    // reply lines.
    ASSERT_EQ(entry.size(), 10);
    EXPECT_EQ(entry[0], "XTEST ECHO");
    ExpectTimingLine(entry[1], kTimingAfterReply);
    EXPECT_EQ(entry.mid(2), QStringList({" ", kParamsRule, "literal\t1", "literal\tabc", " ", kResultsRule,
                                          "1^0^1", "2^0^abc"}));
    // Both rules come to the same width: 7 + 66 and 8 + 65 characters.
    EXPECT_EQ(kParamsRule.size(), 73);
    EXPECT_EQ(kResultsRule.size(), 73);
}

TEST_F(RPCLogEntry, AListParameterShowsItsEntries) {
    ASSERT_TRUE(Connect());
    TStringList lines;
    lines.Assign(QStringList{"first", ""});
    RemoteCall("XTEST ECHO", {lines, nullptr});
    const QStringList entry = NewestEntry();
    EXPECT_EQ(entry.mid(2, 6), QStringList({" ", kParamsRule, "list\t", "\t(1)=first", "\t(2)=", "empty\t"}));
}

TEST_F(RPCLogEntry, ABrokerErrorEndsTheEntry) {
    ASSERT_TRUE(Connect());
    QString message;
    try {
        RemoteCall("XTEST M ERROR", {"no such patient"});
    } catch (const Exception& e) {
        // Kept for the comparison below; if no exception comes, it stays empty and the test stops
        // at the next assertion.
        message = e.Message();
    }
    ASSERT_FALSE(message.isEmpty());
    const QStringList entry = NewestEntry();
    // A failed call has no run time, so the timing element ends after the start time.
    ExpectTimingLine(entry[1], "Ran at:\\d\\d:\\d\\d:\\d\\d\\.\\d{1,3} [ap]");
    EXPECT_EQ(entry.mid(2), QStringList({" ", kParamsRule, "literal\tno such patient", " ",
                                          "BROKER ERROR " + QString(60, '-'), message}));
}

TEST_F(RPCLogEntry, EveryAttemptOfARequiredReplyHasItsEntry) {
    // A required reply gets three attempts at most. One empty reply means success on the second
    // attempt and two entries; three empty replies use up all attempts and give False.
    // RPCRETRYTEST forces a second attempt although the first was answered, and RPCRETRYFAIL fails
    // all three without any server fault.
    struct Case {
        QStringList words;
        int emptyReplies;
        bool result;
        QStringList attemptLines; // of the second and later entries
    } const cases[] = {
        {{}, 0, true, {}},
        {{}, 1, true, {"  (Return Data Required, attempt #2)"}},
        {{}, 3, false, {"  (Return Data Required, attempt #2)", "  (Return Data Required, attempt #3)"}},
        {{"RPCRETRYTEST"}, 0, true, {"  (Return Data Required, attempt #2 *** Testing RPC Retry ***)"}},
        {{"RPCRETRYTEST"}, 2, true,
         {"  (Return Data Required, attempt #2 *** Testing RPC Retry ***)",
          "  (Return Data Required, attempt #3 *** Testing RPC Retry ***)"}},
        {{"RPCRETRYFAIL"}, 0, false,
         {"  (Return Data Required, attempt #2 *** Testing RPC Retry Until Fail ***)",
          "  (Return Data Required, attempt #3 *** Testing RPC Retry Until Fail ***)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.words.join(' ') + " with empty replies: " + QString::number(c.emptyReplies)));
        ASSERT_TRUE(Connect(c.words));
        if (c.emptyReplies > 0)
            Fault("XTEST ECHO", "EMPTY", c.emptyReplies);
        // Read after Fault, whose own call is logged too.
        const int before = RPCLogCount();
        TStringList reply;
        EXPECT_EQ(TryRemoteCallList("XTEST ECHO", {"x"}, reply, true), c.result);
        EXPECT_EQ(reply.ToQStringList(), c.result ? QStringList{"1^0^x"} : QStringList{});
        ASSERT_EQ(RPCLogCount() - before, 1 + c.attemptLines.size());
        for (int i = 0; i < c.attemptLines.size(); ++i) {
            TStringList entry;
            // The first attempt is at index before and has no attempt line, so the second is at
            // before + 1.
            LoadRPCLogEntry(entry, before + 1 + i);
            EXPECT_EQ(entry.Strings(1), c.attemptLines[i]);
        }
        // The next case connects with other words and needs a new broker.
        SharedBroker()->Free();
    }
}

TEST(RPCLogEntryMasking, CodesNeverReachTheLog) {
    // No connection is needed, since an entry is built from the procedure name and parameters that
    // the broker holds.
    TCalvane broker(nullptr);
    const auto entryFor = [&](const QString& Name, const QStringList& Values) {
        broker.SetRemoteProcedure(Name);
        // The broker is reused, so parameters of the previous case would otherwise show up in this
        // one.
        broker.Param().Clear();
        for (int i = 0; i < Values.size(); ++i) {
            broker.Param()[i].SetPType(TParamType::literal);
            broker.Param()[i].SetValue(Values[i]);
        }
        // Skips the name, timing, blank line and parameter rule, leaving the parameter lines.
        return TRPCLogEntry(broker, QString(), 1, TRetryTestMode::rtNone).Lines().mid(4);
    };
    EXPECT_EQ(entryFor("QLWU VALIDSIG", {"s3cr3t"}), QStringList({"literal\t********"}));
    // Only the second parameter is hidden here, and the longer name in the next case is not masked
    // at all: the procedure name has to match in full.
    EXPECT_EQ(entryFor("PEK SIGN RECORD", {"4711", "s3cr3t"}), QStringList({"literal\t4711", "literal\t********"}));
    EXPECT_EQ(entryFor("PEK SIGN RECORDS", {"4711", "s3cr3t"}), QStringList({"literal\t4711", "literal\ts3cr3t"}));
}

TEST_F(RPCLogEntry, TheStoredEntryOfASignatureCheckHoldsNoCode) {
    ASSERT_TRUE(Connect());
    QString valid;
    TryRemoteCallText("QLWU VALIDSIG", {"MYCODE123"}, valid, false, "");
    const QStringList entry = NewestEntry();
    EXPECT_EQ(entry.value(0), "QLWU VALIDSIG");
    EXPECT_TRUE(entry.contains("literal\t********"));
    EXPECT_FALSE(entry.join('\n').contains("MYCODE123"));
}

TEST(RPCLogEntryMasking, TheStartupPasswordIsMasked) {
    EXPECT_EQ(MaskStartupSecrets("quorvel S=host P=9200 SSH SSHPW=hunter2 SSHUSER=me"),
              "quorvel S=host P=9200 SSH SSHPW=******** SSHUSER=me");
    // The word is found in any case, its value ends at the line break, and an empty value gets the
    // same eight stars, so the mask does not tell the length.
    EXPECT_EQ(MaskStartupSecrets("sshpw=a\nsshpw="), "sshpw=********\nsshpw=********");
}

TEST(RPCLogStore, CapacityDropsTheOldestBeforeTheNewEntry) {
    const int capacity = RPCLogCapacity();
    SetRPCLogCapacity(3);
    for (const char* name : {"one", "two", "three", "four"}) {
        // Room is made first: with three entries held, "one" goes before "four" is added, leaving
        // "two" at index 0.
        MakeRoomInRPCLog();
        AddRPCLogEntry({name});
    }
    EXPECT_EQ(RPCLogCount(), 3);
    TStringList entry;
    LoadRPCLogEntry(entry, 0);
    EXPECT_EQ(entry.ToQStringList(), QStringList({"two"}));

    // Capacities of zero or less are ignored and the old one stays in force.
    for (const int ignored : {0, -5}) {
        SetRPCLogCapacity(ignored);
        EXPECT_EQ(RPCLogCapacity(), 3);
    }
    entry.Assign(QStringList{"untouched"});
    // The valid indexes run from 0 to count - 1; one step outside at either end leaves the
    // destination as it was.
    for (const int outside : {-1, RPCLogCount()}) {
        LoadRPCLogEntry(entry, outside);
        EXPECT_EQ(entry.ToQStringList(), QStringList({"untouched"}));
    }
    SetRPCLogCapacity(capacity);
}

} // namespace
