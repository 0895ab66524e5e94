// A problem loaded for editing turns into the filer's lines, and the user's problem-list
// settings with their defaults.
#include "EncounterSession.h"

#include "broker/BrokerError.h"
#include "data/ReplyLines.h"
#include "data/User.h"
#include "data/rProblemEdit.h"
#include "data/uCore.h"

#include <gtest/gtest.h>

namespace {

// Follows a problem through its edit cycle: the server's reply lines become a TProbRec, its fields
// are changed, FilerObject turns them into VUDFLD and VUDORIG assignments, and the save call hands
// those to the server. The tests without a fixture work on literal lines, while the ProblemFiler
// tests load and save demo problems and read the problem list back. A reply line is kind, field
// number and value with byte 254 between them, as the helper here builds it.
QString Line(const char* Kind, const char* Number, const QString& Value) {
    return QString::fromLatin1(Kind) + QChar(0x00FE) + QString::fromLatin1(Number) + QChar(0x00FE) + Value;
}

// One field only among the unedited values, quotes in the narrative and in a comment, the
// condition as a bare letter, the comments' header and two comments, one of them new.
const QStringList kLoadReply = {
    Line("NEW", ".01", "521774^F33.1"),
    Line("NEW", ".05", "^Depression \"recurrent\""),
    Line("NEW", "1.02", "P^PERMANENT"),
    Line("ORG", "1.05", "10001^PROVIDER,ONE"),
    Line("NEW", "10,0", "0^"),
    Line("NEW", "10,1", "5^660^Said \"better\"^A^3251201^10001^PROVIDER,ONE"),
    Line("NEW", "10,2", "NEW^^Follow up^^^^"),
    QStringLiteral("Some other line"),
};

} // namespace

TEST(ProblemRecord, GivesTheFilerLinesTheSameOnEveryRead) {
    TProbRec record(kLoadReply);
    // Of the eight lines six begin with NEW and one with ORG; the last is neither and is dropped.
    EXPECT_EQ(record.RawNewRec().size(), 6);
    EXPECT_EQ(record.RawOrigRec().size(), 1);
    // Field 1.05 came only as an original value, so the current text is empty while the original
    // keeps the name.
    EXPECT_EQ(record.RespProvider().extern_, QString());
    EXPECT_EQ(record.RespProvider().externOrig, "PROVIDER,ONE");
    EXPECT_FALSE(record.CmtIsXHTML());
    ASSERT_EQ(record.Comments().size(), 2u);
    EXPECT_EQ(record.Comments()[1]->AuthorName, QString());

    // Fields missing from the reply are sent as a lone caret, so the filer gets a line for them
    // too. Quotes inside a value are doubled, and the condition goes out as the bare P although
    // the reply had P^PERMANENT.
    QStringList expected = {
        R"(VUDFLD(.01)="521774^F33.1")",   R"(VUDFLD(.03)="^")",
        R"(VUDFLD(.05)="^Depression ""recurrent""")",
        R"(VUDFLD(.08)="^")",              R"(VUDFLD(.12)="^")",      R"(VUDFLD(.13)="^")",
        R"(VUDFLD(1.01)="^")",             R"(VUDFLD(1.02)="P")",     R"(VUDFLD(1.03)="^")",
        R"(VUDFLD(1.04)="^")",             R"(VUDFLD(1.05)="^")",     R"(VUDFLD(1.06)="^")",
    };
    for (const char* number : {"1.07", "1.08", "1.09", "1.1", "1.11", "1.12", "1.13", "1.14", "1.15", "1.16",
                               "1.17", "1.18", "1.19", "80001", "80002", "80101", "80102", "80201", "80202"})
        expected += QStringLiteral("VUDFLD(%1)=\"^\"").arg(QString::fromLatin1(number));
    // Comments follow the fields. The existing one loses its last piece, the author's name, and
    // the new one is sent as its text alone. 10,0 then holds the number of comments, 2, in place
    // of the 0 that was loaded, and the original values come last.
    expected += {R"(VUDFLD(10,1)="5^660^Said ""better""^A^3251201^10001")", R"(VUDFLD(10,2)="Follow up")",
                 R"(VUDFLD(10,0)="2")", R"(VUDORIG(1.05)="10001^PROVIDER,ONE")"};

    EXPECT_EQ(record.FilerObject(), expected);
    EXPECT_EQ(record.FilerObject(), expected) << "a second read sends the same comment";
    EXPECT_EQ(record.FieldList().last(), "10,2");
}

TEST(ProblemRecord, ReadsEveryFieldAsEmptyWithoutCurrentValues) {
    // A first piece of -1 in 10,0 means that the comments are not for editing, and the second
    // piece is the reason. The ORG line must not fill the current value: .01 still reads as a lone
    // caret below.
    TProbRec record({Line("ORG", ".01", "1^A"), Line("NEW", "10,0", "-1^Comments are kept as formatted text")});
    for (int i = 0; i < TProbRec::kFieldCount; ++i)
        EXPECT_EQ(record.Field(TProbRec::TField(i)).ZedlField(), "^");
    EXPECT_TRUE(record.CmtIsXHTML());
    EXPECT_EQ(record.CmtNoEditReason(), "Comments are kept as formatted text");
    EXPECT_TRUE(record.Comments().empty());
}

TEST(ProblemUserParams, DefaultsShortRepliesAndLists) {
    const TPLUserParams none({});
    EXPECT_FALSE(none.usPrimeUser);
    EXPECT_TRUE(none.usVerifyTranscribed);
    EXPECT_TRUE(none.usReverseChronDisplay);
    EXPECT_EQ(none.usViewAct, "A");
    EXPECT_EQ(none.usViewProv, "0^All");
    EXPECT_EQ(none.usViewComments, "0");
    EXPECT_EQ(none.usDefaultView, QString());
    EXPECT_EQ(none.usDefaultContext, QString());
    EXPECT_TRUE(none.usClinList.isEmpty() && none.usServList.isEmpty());

    // Defaults apply only when the reply has no lines at all. Once there are some, a line missing
    // at the end reads as empty, so usReverseChronDisplay is true for no lines and false for these
    // three.
    const TPLUserParams shortReply({"1", "", "0"});
    EXPECT_TRUE(shortReply.usPrimeUser);
    EXPECT_EQ(shortReply.usDefaultView, "C") << "no current patient counts as an outpatient";
    EXPECT_FALSE(shortReply.usVerifyTranscribed);
    EXPECT_FALSE(shortReply.usReverseChronDisplay) << "a missing line reads as empty";
    EXPECT_EQ(shortReply.usViewAct, QString());
    EXPECT_EQ(shortReply.usDefaultContext, ";;;;");

    const TPLUserParams full({"0", "S", "1", "0", "1", "1", "I", "10001^PROVIDER,ONE", "7", "7/9//3", "2002/2003",
                              "", "1", "1"});
    EXPECT_EQ(full.usDefaultContext, ";;I;1;10001");
    EXPECT_EQ(full.usServList, QStringList({"7", "9"}));
    EXPECT_EQ(full.usClinList, QStringList({"2002", "2003"}));
    EXPECT_FALSE(full.usTesting);
    EXPECT_TRUE(full.usSuppressCodes);
    EXPECT_EQ(full.usCurrentView, "S");
}

namespace {

const QString kCharlie = "100004"; // problems with inactive codes

class ProblemFiler : public EncounterSession {
protected:
    // The constructor gets only the reply's lines, so the problem's number is set on the record
    // separately.
    static TProbRec Loaded(const QString& PIFN) {
        TStringList reply;
        LoadProblemEdit(PIFN, reply);
        TProbRec record(reply.ToQStringList());
        record.SetPIFN(PIFN);
        return record;
    }
    // The reply is not looked at: a refusal arrives as an EBrokerError, which is what the tests
    // wait for.
    static void Save(const QString& PIFN, const QStringList& FilerLines) {
        TStringList reply;
        SaveProblemEdit(PIFN, User->StationNumber(), "1", reply, "", FilerLines, User->DUZ());
    }
    // Asks the server again, so the line shows what was stored and not what a record in memory
    // holds. An empty text means that the problem is not among the active ones.
    static QString ActiveProblem(const QString& PIFN) {
        for (const QString& line : CallLines("QLWJOV ACTPROB", {kCharlie, kVisitTime}))
            if (line.section(u'^', 0, 0) == PIFN)
                return line;
        return {};
    }
};

} // namespace

TEST_F(ProblemFiler, ARevisionIsStoredAndTheProblemListShowsItsCodes) {
    TProbRec record = Loaded("7103");
    EXPECT_EQ(record.Narrative().extern_, "Asthma (SCT 195967001)") << "the load reply's byte 254 separates";
    EXPECT_EQ(record.Diagnosis().extern_, "J45.90");
    EXPECT_EQ(record.Field(TProbRec::fCondition).intern, "P");
    // ZedltoKeyVal takes the same number^text form that ZedlField gives back. The number may be
    // empty, as for the narrative.
    record.Diagnosis().ZedltoKeyVal("5217^J45.909");
    record.Narrative().ZedltoKeyVal("^Asthma, uncomplicated (SCT 195967001)");
    record.SCTConcept().ZedltoKeyVal("195967001^195967001");
    // The typed month/day/year is turned into both forms of the field, the server's date and the
    // text to show.
    record.SetCodeDateStr("12/21/26");
    EXPECT_EQ(record.Field(TProbRec::fCodeDate).intern, "3261221");
    EXPECT_EQ(record.Field(TProbRec::fCodeDate).extern_, "Dec 21 2026");
    Save("7103", record.FilerObject());

    EXPECT_EQ(ActiveProblem("7103"), "7103^Asthma, uncomplicated (SCT 195967001)^J45.909^^^^^^^^^^^10D");
    EXPECT_EQ(Loaded("7103").Diagnosis().ZedlField(), "5217^J45.909");
    // Problem 7101 was not saved, so its mark must still be there. Sections count from 0, which
    // makes index 12 the 13th piece.
    EXPECT_EQ(ActiveProblem("7101").section(u'^', 12, 12), "#") << "other problems keep their flags";
}

TEST_F(ProblemFiler, RefusesWhatTheFilerMustNotTake) {
    // Each refused case is this set, as the record itself writes it, plus one bad line, so that
    // line is all that differs from an ordinary save.
    const QStringList good = Loaded("7102").FilerObject();
    const std::vector<std::pair<const char*, QStringList>> refused = {
        {"code after the value", {R"(VUDFLD(.05)="^x" S X=1)"}},
        {"unquoted value", {R"(VUDFLD(.05)=X)"}},
        {"lone quote inside", {R"(VUDFLD(.05)="^a"b")"}},
        {"two commas", {R"(VUDFLD(10,1,2)="x")"}},
        {"other array", {R"(VUDOTHER(.05)="^x")"}},
        {"field the problem has not", {R"(VUDFLD(.02)="^x")"}},
        {"expression subscript", {R"(VUDFLD(.01+1)="^x")"}},
    };
    for (const auto& [what, lines] : refused) {
        SCOPED_TRACE(what);
        EXPECT_THROW(Save("7102", good + lines), EBrokerError);
    }
    EXPECT_THROW(Save("7999", good), EBrokerError) << "no such problem";
    TStringList reply;
    // Save passes the signed-on user's own number, so the call is made directly here to pass the
    // nurse's.
    EXPECT_THROW(SaveProblemEdit("7102", "", "1", reply, "", good, kNurse), EBrokerError) << "another user";
    EXPECT_THROW(LoadProblemUserParams(reply, kNurse), EBrokerError);
    EXPECT_EQ(ActiveProblem("7102").section(u'^', 2, 2), "M54.5") << "nothing was stored";

    SignOnAs("ZZDEMO,STUDENT");
    EXPECT_THROW(LoadProblemEdit("7102", reply), EBrokerError) << "a patient off the user's list";
}

TEST_F(ProblemFiler, TheUsersSettingsComeForTheSignedOnUser) {
    TStringList reply;
    LoadProblemUserParams(reply, User->DUZ());
    // Fourteen lines are a full reply, as many as the longest literal in the parameter test, so no
    // setting reads as empty for want of a line.
    ASSERT_EQ(reply.Count(), 14);
    const TPLUserParams params(reply.ToQStringList());
    EXPECT_TRUE(params.usUseLexicon);
    EXPECT_EQ(params.usDefaultContext, ";;A;0;0");
}
