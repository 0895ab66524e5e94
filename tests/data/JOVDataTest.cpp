// The encounter data of one note: merging the editor's items, the save list it builds, and how
// it reads the server's encounter reply.
#include "ClinicalSession.h"

#include "data/JOVData.h"
#include "data/oQV_PtData.h"
#include "data/uCore.h"

namespace {

class JOVData : public ClinicalSession {
protected:
    void SetUp() override {
        ClinicalSession::SetUp();
        Alpha.SetDFN("100001");
        // The current patient is a plain pointer to a member, so it stays valid for the whole test
        // body.
        Patient = &Alpha;
    }

    // The editor's grid: copies owned by the list.
    static std::unique_ptr<TStringList> Grid() { return std::make_unique<TStringList>(true); }
    template <class T>
    static T* At(TStringList& Grid, int Index) {
        // The cast gives null when the row holds another item class, so T must match the kind of
        // item the grid was filled with.
        return dynamic_cast<T*>(Grid.Objects(Index));
    }
    template <class T>
    static T* Added(TStringList& Grid, const QString& Code, const QString& Narrative) {
        // The owning grid takes the item over in AddObject. The returned pointer may be used to
        // set more fields, but only while that grid lives.
        auto* item = new T;
        item->Code = Code;
        item->Narrative = Narrative;
        Grid.AddObject(Code, item);
        return item;
    }

    TPatient Alpha;
};

TEST_F(JOVData, AChangedProcedureStaysAsTheOldOneToDeleteAndTheChangedOneToSend) {
    TJOVData data;
    auto grid = Grid();
    Added<TJOVProc>(*grid, "90853", "Group")->Quantity = 1;
    data.SetProcedures(*grid, true);
    ASSERT_EQ(data.Procedures().size(), 1u);
    // Clearing the mark makes the item look already sent, so the marks checked below can only come
    // from the second merge.
    data.Procedures()[0]->FSend = false;

    auto edited = Grid();
    TStringListItemSink sink(*edited);
    data.CopyProcedures(sink);
    // The grid holds copies, so this leaves the stored quantity at 1 and gives the merge a
    // difference to find.
    At<TJOVProc>(*edited, 0)->Quantity = 2;
    data.SetProcedures(*edited, true);
    ASSERT_EQ(data.Procedures().size(), 2u);
    EXPECT_EQ(data.Procedures()[0]->Quantity, 2);
    EXPECT_TRUE(data.Procedures()[0]->FSend);
    EXPECT_FALSE(data.Procedures()[0]->FDelete);
    // The old entry, still with quantity 1, now stands behind the changed one. It needs both
    // marks: FDelete makes it a deletion and FSend gets it into the save.
    EXPECT_EQ(data.Procedures()[1]->Quantity, 1);
    EXPECT_TRUE(data.Procedures()[1]->FSend);
    EXPECT_TRUE(data.Procedures()[1]->FDelete);

    auto shown = Grid();
    TStringListItemSink shownSink(*shown);
    data.CopyProcedures(shownSink);
    EXPECT_EQ(shown->Count(), 1) << "the grid never shows what is to be deleted";
}

TEST_F(JOVData, OfTwoPrimaryDiagnosesTheFirstStaysPrimary) {
    TJOVData data;
    auto grid = Grid();
    Added<TJOVDiag>(*grid, "F32.9", "Depression")->Primary = true;
    Added<TJOVDiag>(*grid, "F41.1", "Anxiety")->Primary = true;
    // The merge settles the conflict by grid order: F32.9 in row 0 keeps the mark and F41.1 loses
    // it. The second diagnosis is still stored and sent, only as a secondary one.
    data.SetDiagnoses(*grid, true);
    ASSERT_EQ(data.Diagnoses().size(), 2u);
    EXPECT_TRUE(data.Diagnoses()[0]->Primary);
    EXPECT_FALSE(data.Diagnoses()[1]->Primary);
    EXPECT_TRUE(data.Diagnoses()[1]->FSend);
    EXPECT_FALSE(data.ProblemAdded());
}

TEST_F(JOVData, NoValueAndAnEmptyValueAreTheSame) {
    TJOVData data;
    auto grid = Grid();
    Added<TJOVImm>(*grid, "11", "Influenza");
    data.SetImmunizations(*grid, true);
    data.Immunizations()[0]->FSend = false;
    auto edited = Grid();
    TStringListItemSink sink(*edited);
    data.CopyImmunizations(sink);
    // The copy now differs from the stored item only in the way a missing series is expressed. The
    // merge must not take that for an edit, or it would set the send mark again and add a second
    // entry for deletion.
    At<TJOVImm>(*edited, 0)->Series.clear();
    data.SetImmunizations(*edited, true);
    EXPECT_FALSE(data.Immunizations()[0]->FSend);
    EXPECT_EQ(data.Immunizations().size(), 1u);

    // Merging an empty grid does not erase the stored item. It stays in the list with both marks,
    // as the deletion still has to be sent.
    data.SetImmunizations(*Grid(), true);
    EXPECT_TRUE(data.Immunizations()[0]->FDelete) << "gone from the form";
    EXPECT_TRUE(data.Immunizations()[0]->FSend);
}

TEST_F(JOVData, TheSaveListNumbersItemsAndTheirCommentLinesInTurn) {
    TJOVData data;
    data.SetUseEncounter(true);
    auto diagnoses = Grid();
    auto* diagnosis = Added<TJOVDiag>(*diagnoses, "F32.9", "Depression");
    diagnosis->Primary = true;
    diagnosis->SetComment("low mood");
    data.SetDiagnoses(*diagnoses, true);
    auto procedures = Grid();
    Added<TJOVProc>(*procedures, "90853", "Group")->Quantity = 1;
    data.SetProcedures(*procedures, true);
    auto exams = Grid();
    Added<TJOVExams>(*exams, "4", "Mental status");
    data.SetExams(*exams, true);

    // The number is a counter shared by the whole program and not reset by building a list, so a
    // test that compares whole lines must set it first.
    CommentNumber = 1;
    const QStringList first = data.getJOVDataList()->ToQStringList();
    // An item line and its COM line share one number, which is how they belong together: the
    // diagnosis takes 1, the procedure 2 and the exam 3. Items without a comment still get a COM
    // line, with @ as its text.
    EXPECT_EQ(first, QStringList({"HDR^0^^2001;3261221.1;A", "VST^DT^3261221.1", "VST^PT^100001", "VST^HL^2001",
                                  "VST^VC^A", "POV+^F32.9^^Depression^1^^0^^^1", "COM^1^low mood",
                                  "CPT+^90853^^Group^1^^^^0^2^", "COM^2^@", "XAM+^4^^Mental status^@^^^^^3", "COM^3^@"}));
    // Counting goes on from the first list, so the same three items now take 4 to 6. The first
    // five lines, the header and four visit lines, carry no number and are skipped.
    const QStringList second = data.getJOVDataList()->ToQStringList();
    EXPECT_EQ(second.mid(5), QStringList({"POV+^F32.9^^Depression^1^^0^^^4", "COM^4^low mood",
                                          "CPT+^90853^^Group^1^^^^0^5^", "COM^5^@", "XAM+^4^^Mental status^@^^^^^6",
                                          "COM^6^@"}));

    // A diagnosis for the problem list without any comment uses up its number unwritten.
    data.Diagnoses()[0]->SetComment("");
    // The earlier comment is emptied along with the current one, so that the item holds no comment
    // text of either kind.
    data.Diagnoses()[0]->OldComment.clear();
    data.Diagnoses()[0]->AddProb = true;
    // The provider line comes ahead of the items, so it is the sixth line of the list. Its number,
    // 10001, also appears in field six of the diagnosis that goes to the problem list, while the
    // procedure's provider field stays empty.
    data.Providers().AddProvider("10001", "ZZDEMO,PROVIDER", true);
    CommentNumber = 1;
    EXPECT_EQ(data.getJOVDataList()->ToQStringList().mid(5, 3),
              QStringList({"PRV^10001^^^ZZDEMO,PROVIDER^1", "POV+^F32.9^^Depression^1^10001^1^^^",
                           "CPT+^90853^^Group^1^^^^0^2^"}));
}

TEST_F(JOVData, AnswersGoOnlyOnceASetterChangedOneAndShipboardHazardIsWrittenSHD) {
    TJOVData data;
    data.SetUseEncounter(true);
    data.SetSCRelated(-1);
    // Builds a new save list at every call and keeps the visit lines that do not describe the
    // visit itself, that is, the answers. It captures data by reference and so sees later changes.
    const auto answers = [&data] {
        QStringList lines;
        for (const QString& line : data.getJOVDataList()->ToQStringList())
            if (line.startsWith("VST^") && !QStringList({"DT", "PT", "HL", "VC"}).contains(line.section('^', 1, 1)))
                lines += line;
        return lines;
    };
    // An unanswered question already reads -1, so setting -1 on a new object changes nothing and
    // no answer is written.
    EXPECT_EQ(answers(), QStringList());
    data.SetSCRelated(1);
    data.SetSHADRelated(0);
    data.SetVRRelated(1);
    // Zero is a real answer and is written, unlike -1. The list also shows that the answer set for
    // VR gives no line here.
    EXPECT_EQ(answers(), QStringList({"VST^SC^1", "VST^SHD^0"}));
    EXPECT_TRUE(data.HasData());
}

TEST_F(JOVData, AVisitTypeWithoutACodeIsNeverSentAndLosesItsMark) {
    TJOVData data;
    data.SetUseEncounter(true);
    TJOVProc none;
    none.Narrative = "No visit type";
    // The visit type is marked for sending and given a quantity of 1, although the source has no
    // code and no quantity was set on it.
    data.SetVisitType(none);
    EXPECT_TRUE(data.VisitType().FSend);
    EXPECT_EQ(data.VisitType().Quantity, 1);
    // Building the list has a side effect: it leaves out the visit type without a code and also
    // takes off its send mark. The mark therefore has to be checked before this call and again
    // after it.
    const QStringList lines = data.getJOVDataList()->ToQStringList();
    EXPECT_FALSE(lines.last().startsWith("CPT")) << lines.last().toStdString();
    EXPECT_FALSE(data.VisitType().FSend);

    TJOVData copy;
    data.CopyJOVData(copy);
    EXPECT_EQ(copy.VisitType().Quantity, 1) << "the copy keeps the quantity";
    EXPECT_FALSE(copy.VisitType().Empty()) << "as its source is not empty";
}

TEST_F(JOVData, ChangingTheVisitTypeSendsTheOldOneToBeDeleted) {
    TJOVData data;
    TJOVProc first;
    first.Code = "99212";
    first.Category = "GROUP VISITS";
    first.Narrative = "Brief";
    data.SetVisitType(first);
    data.SetVisitType(first);
    EXPECT_TRUE(data.Procedures().empty()) << "the same visit type changes nothing";
    TJOVProc second = first;
    second.Code = "99213";
    data.SetVisitType(second);
    ASSERT_EQ(data.Procedures().size(), 1u);
    EXPECT_EQ(data.Procedures()[0]->Code, "99212");
    // The object holds one visit type at a time, so the replaced 99212 moves to the procedures,
    // where both marks make the save delete it. Setting 99212 twice above took no such step.
    EXPECT_TRUE(data.Procedures()[0]->FDelete && data.Procedures()[0]->FSend);
    EXPECT_EQ(data.VisitType().Code, "99213");
}

// A COM line belongs to the item line just before it. The reply mixes lines to be kept with lines
// to be passed over: tags ending in a minus, and comments behind a provider or a finding. The
// visit-type line stands twice on purpose.
const QStringList kReply = {
    "HDR^0^^2001;3261221.1;A",
    "VST^DT^3261221.1",
    "VST^HL^2001",
    "VST^VC^A",
    "VST^PS^0",
    "VST^SC^1",
    "VST^SHAD^0",
    "PRV^10001^^^ZZDEMO,PROVIDER^1",
    "COM^1^not for a provider",
    "PRV-^10002^^^ZZDEMO,NURSE^",
    "POV^F32.9^Problem List Items^Depression^1^10001^0^^^",
    "COM^1^low mood",
    "CPT^99212^GROUP VISITS^Brief group visit^1^^^^0^",
    "CPT^99212^GROUP VISITS^Brief group visit^1^^^^0^",
    "PED-^31^^Coping^3^^^^^",
    "PED^32^^Stress^2^^^^^",
    "XAM-^4^^Mental status^N^^^^^",
    "GFIND^9^^Finding^^^^^^",
    "COM^1^not for a finding",
};

TEST_F(JOVData, ReadsTheEncounterReply) {
    TStringList reply;
    reply.Assign(kReply);
    TJOVData data;
    QList<QPair<qint64, double>> asked;
    // The reader asks back for the visit types of a location and date. The callback records each
    // question, so the single pair expected below shows that two CPT lines lead to only one
    // question.
    data.ReadEncounterReply(reply, 5000000001, false, 0, [&asked](qint64 Location, TTBDateTime Date) {
        asked += {Location, Date};
        return QStringList{"99212^GROUP VISITS^Brief group visit"};
    });
    EXPECT_EQ(asked, (QList<QPair<qint64, double>>{{2001, 3261221.1}}));
    // The note number is larger than 32 bits can hold, so a narrower type anywhere on its way
    // would change it.
    EXPECT_EQ(data.NoteIEN(), 5000000001);
    EXPECT_EQ(data.VisitString(), "2001;3261221.1;A");
    EXPECT_EQ(data.SCRelated(), 1);
    EXPECT_EQ(data.SHADRelated(), 0);
    // The reply has no line for this question, so it stays at -1, whereas SHAD was answered with
    // 0.
    EXPECT_EQ(data.AORelated(), -1);
    EXPECT_EQ(data.Providers().ToQStringList(), QStringList{"PRV^10001^^^ZZDEMO,PROVIDER^1"});
    ASSERT_EQ(data.Diagnoses().size(), 1u);
    EXPECT_EQ(data.Diagnoses()[0]->Comment(), "low mood");
    EXPECT_EQ(data.VisitType().Code, "99212");
    ASSERT_EQ(data.Procedures().size(), 1u) << "the second visit-type line is a procedure of its own";
    EXPECT_TRUE(data.Procedures()[0]->FIsOldProcedure);
    ASSERT_EQ(data.PatientEds().size(), 1u);
    // Topic 31 came with a minus tag and is dropped, which leaves 32 as the first entry. The exams
    // are empty for the same reason, as their only line is tagged XAM-.
    EXPECT_EQ(data.PatientEds()[0]->Code, "32");
    EXPECT_TRUE(data.Exams().empty());
    ASSERT_EQ(data.GenFindings().size(), 1u);
    EXPECT_EQ(data.GenFindings()[0]->Comment(), "");
}

// The save list would carry them back, and the server refuses a whole list for one such line.
TEST_F(JOVData, LinesTheSaveListCannotCarryAreNotRead) {
    TStringList reply;
    // Both skin test lines lack a code, and PRVX merely begins like a provider tag, so all three
    // are dropped. HF^44 has only two fields, but its tag and code are enough to keep it, and the
    // comment line after it is attached.
    reply.Assign(QStringList{"HDR^0^^2001;3261221.1;A", "SK^^^PPD^P^^^^^", "SK+e3^^PPD^P^^^^^",
                             "HF^44", "COM^1^smoke-free", "PRVX^10002^^^ZZDEMO,NURSE^", "PRV^10001^^^ZZDEMO,PROVIDER^1"});
    TJOVData data;
    data.ReadEncounterReply(reply, 0, false, 0, [](qint64, TTBDateTime) { return QStringList(); });
    EXPECT_EQ(data.Providers().ToQStringList(), QStringList{"PRV^10001^^^ZZDEMO,PROVIDER^1"});
    EXPECT_TRUE(data.SkinTests().empty());
    ASSERT_EQ(data.HealthFactors().size(), 1u);
    EXPECT_EQ(data.HealthFactors()[0]->Comment(), "smoke-free") << "a short line keeps its code beside the comment";
    EXPECT_EQ(data.HealthFactors()[0]->Code, "44");
}

TEST_F(JOVData, ReadsASecondaryVisitWithTheRememberedEncounterDate) {
    TStringList reply;
    reply.Assign(QStringList{"HDR^1^^2101;3261222.08;I", "VST^DT^3261222.08", "VST^VC^I", "VST^PS^1"});
    TJOVData data;
    data.ReadEncounterReply(reply, 5000000001, true, 3261201.1, [](qint64, TTBDateTime) { return QStringList(); });
    // The reply gives the category as I, in the header and in the VC line, yet this secondary
    // visit reads as H and counts as inpatient.
    EXPECT_EQ(data.VisitCategory(), u'H');
    EXPECT_TRUE(data.Inpatient());
    // Two times are kept apart: the remembered date passed in becomes the encounter's time, while
    // the time in the reply, 3261222.08, remains the note's.
    EXPECT_EQ(data.DateTime(), 3261201.1);
    EXPECT_EQ(data.NoteDateTime(), 3261222.08);
    EXPECT_TRUE(data.IsSecondaryVisit());
    // The visit string uses the note's time, not the remembered date, together with the changed
    // category.
    EXPECT_EQ(data.VisitString(), "2101;3261222.08;H");
}

TEST_F(JOVData, AClearedObjectAndItsSummary) {
    TJOVData data;
    EXPECT_TRUE(data.VisitCategory().isNull());
    data.Clear();
    // Clear is not the same as a new object: the category goes from null to A, while location and
    // time read 0. Such an object still counts as empty.
    EXPECT_EQ(data.VisitString(), "0;0;A");
    EXPECT_TRUE(data.Empty());
    TPatientData record;
    EXPECT_EQ(record.JOVSummary(), "No Data found");
    // A null object is accepted here and gives a message in place of the data.
    EXPECT_EQ(JOVDataText(nullptr, false), "\r\nJOV Data is not defined\r\n");
}

} // namespace
