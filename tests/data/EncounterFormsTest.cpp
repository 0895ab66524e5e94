// The encounter form of a location, loaded once and served as sections and items; what makes
// it load again, and what it must keep when a call fails.
#include "EncounterSession.h"

#include "broker/BrokerError.h"
#include "data/CurrentEncounterData.h"
#include "data/rJOV.h"
#include "data/rJOVForms.h"
#include "common/Pieces.h"
#include "data/uCore.h"

namespace {

// Follows a location's encounter form from the server's replies to the sections and items the
// pages show. Asking for a list of sections loads what is out of date; asking for items reads what
// is already there, so the sections come first. A new location loads the whole form again, while a
// new patient or day rebuilds the diagnoses alone. Tests compare the calls made after a mark to
// see which of these happened, and plant faults to check that a failed load keeps the earlier
// lists and is tried again.
const QStringList kFullLoad = {"QLWJOV DIAG", "QLWJOV ACTPROB", "QLWJOV VISIT", "QLWJOV PROC", "QLWJOV IMM",
                               "QLWJOV SK",   "QLWJOV PED",     "QLWJOV HF",    "QLWJOV XAM"};
// A full load begins with the same two calls. Seen on their own, they show that the other seven
// lists were kept.
const QStringList kDiagnosesOnly = {"QLWJOV DIAG", "QLWJOV ACTPROB"};

QStringList Lines(void (*List)(TStringList&)) {
    TStringList dest;
    List(dest);
    return dest.ToQStringList();
}

// SectionIndex is the first piece of a section line, not the section's place among the sections:
// the second section may well be 3.
QStringList Items(void (*List)(TStringList&, int), int SectionIndex) {
    TStringList dest;
    List(dest, SectionIndex);
    return dest.ToQStringList();
}

class EncounterForms : public EncounterSession {
protected:
    // Each test starts at the therapy clinic with Alpha and nothing loaded yet, so the first list
    // of sections makes the full load.
    void SetUp() override {
        EncounterSession::SetUp();
        UsePatient(kAlpha);
        SetEncounterFormLocation(kTherapyClinic);
    }
};

TEST_F(EncounterForms, TwoPagesShareOneLoadAndANewLocationLoadsAllAgain) {
    const int mark = CallLogMark();
    // The number in front is the header's line in the stored list. GROUP VISITS is at 0 and its
    // two items at 1 and 2, so INDIVIDUAL is at 3.
    EXPECT_EQ(Lines(ListVisitTypeSections), QStringList({"0^GROUP VISITS^GROUP VISITS", "3^INDIVIDUAL^INDIVIDUAL"}));
    EXPECT_EQ(Lines(ListProcedureSections), QStringList({"0^GROUP PROCEDURES^GROUP PROCEDURES", "3^TESTING^TESTING"}));
    EXPECT_EQ(CallsSince(mark), kFullLoad);

    SetEncounterFormLocation(kMentalHealthClinic);
    // The mark is set after the change of location, so the nine calls counted below come from
    // listing the sections and not from the change itself.
    const int again = CallLogMark();
    EXPECT_EQ(Lines(ListExamSections), QStringList({"0^MENTAL STATUS^MENTAL STATUS"})) << "the clinic's own exams";
    EXPECT_EQ(Lines(ListVisitTypeSections), QStringList({"0^MENTAL HEALTH^MENTAL HEALTH"}));
    EXPECT_EQ(CallsSince(again), kFullLoad);

    SetEncounterFormLocation(kPrimaryCareClinic);
    EXPECT_EQ(Lines(ListExamSections), QStringList()) << "the place has no form";
}

TEST_F(EncounterForms, ANewPatientDayOrReloadRebuildsOnlyTheDiagnoses) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"patient", [this] { UsePatient(kAlfa); }},
        {"day", [this] { Visit.SetDateTime(3261222.09); }},
        {"reload asked for", [] { SetForceDiagnosisReload(true); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ResetJOVRunCaches();
        SetEncounterFormLocation(kTherapyClinic);
        UsePatient(kAlpha);
        Visit.SetDateTime(kVisitTime);
        // Both lists are loaded before the change, so the calls counted after it are due to the
        // change alone.
        Lines(ListVisitTypeSections);
        Lines(ListDiagnosisSections);
        change();
        const int mark = CallLogMark();
        Lines(ListDiagnosisSections);
        Lines(ListVisitTypeSections);
        EXPECT_EQ(CallsSince(mark), kDiagnosesOnly);
    }
}

TEST_F(EncounterForms, ItemsBeforeAnySectionGetANamelessOne) {
    // The nameless section takes up a header line like any other: it is at 0, its two items at 1
    // and 2, and TRAVEL follows at 3.
    EXPECT_EQ(Lines(ListImmunizationSections), QStringList({"0^^<No Section Name>", "3^TRAVEL^TRAVEL"}));
    EXPECT_EQ(Items(ListImmunizationsOfSection, 0), QStringList({"1011^INFLUENZA", "1012^PNEUMOCOCCAL"}));
    EXPECT_EQ(Items(ListImmunizationsOfSection, 3), QStringList({"1013^HEPATITIS A"}));
}

TEST_F(EncounterForms, ItemLinesOfVisitTypesAndProcedures) {
    Lines(ListVisitTypeSections);
    // The last piece is the item's own line in the stored list: the header is at 3, so its first
    // item is 4. The name appears whole in the second piece and split in the third and fourth.
    EXPECT_EQ(Items(ListVisitTypesOfSection, 3),
              QStringList({"99213^ESTABLISHED PATIENT LEVEL 3 VISIT^ESTABLISHED PATIENT^LEVEL 3 VISIT^99213^25^^4"}));
    EXPECT_EQ(Items(ListProceduresOfSection, 0),
              QStringList({"90853^Group psychotherapy^90853^^^1", "96372^Therapeutic injection^96372^25;59^^2"}));
}

// The visit type's default modifier codes become IENs once, kept in the visit-type list; the
// procedure with the same code and the procedures list stay as they were.
TEST_F(EncounterForms, VisitTypeModifiersResolveIntoTheirOwnList) {
    Lines(ListVisitTypeSections);
    // Taken before the modifiers are resolved, because the procedure 90853 in this list has the
    // same code as the visit type that is about to change.
    const QStringList procedures = Items(ListProceduresOfSection, 0);
    TStringList items;
    ListVisitTypesOfSection(items, 0);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items[0], "90853^GROUP PSYCHOTHERAPY^GROUP PSYCHOTHERAPY^^90853^59^^1");
    QString iens;
    // Modifier code 59 in the sixth piece becomes the IEN 102 with a closing semicolon, and the
    // seventh piece becomes 1. That 1 marks the line as resolved and keeps the second call from
    // asking the server.
    ResolveVisitTypeModifiers(items, 0, iens);
    EXPECT_EQ(iens, "102;");
    EXPECT_EQ(items[0], "90853^GROUP PSYCHOTHERAPY^GROUP PSYCHOTHERAPY^^90853^102;^1^1");
    const int mark = CallLogMark();
    ResolveVisitTypeModifiers(items, 0, iens);
    EXPECT_EQ(iens, "102;");
    EXPECT_EQ(CallsSince(mark), QStringList()) << "a resolved line is not asked again";

    // Listing the section afresh shows that the stored line was changed too, not just the caller's
    // copy.
    EXPECT_EQ(Items(ListVisitTypesOfSection, 0).first(), items[0]);
    EXPECT_EQ(Items(ListVisitTypesOfSection, 0).last(), "90849^MULTIPLE FAMILY GROUP PSYTX^MULTIPLE FAMILY GROUP "
                                                        "PSYTX^^90849^^^2");
    EXPECT_EQ(Items(ListProceduresOfSection, 0), procedures);
}

// A revised problem changes its own line only, found from its section's header and its row.
TEST_F(EncounterForms, ARevisedDiagnosisLineReplacesOnlyItsOwn) {
    const QStringList sections = Lines(ListDiagnosisSections);
    // The header's line is read from the list and not written as a number, since it moves with the
    // number of problems listed before it.
    const int anxiety = Piece(sections.last(), u'^', 1).toInt();
    const QStringList before = Items(ListDiagnosesOfSection, anxiety);
    ASSERT_EQ(before.size(), 3);
    // The position is the header's line plus the item's row counted from 0, so anxiety + 1 means
    // the second item, before[1].
    UpdateDiagnosisFormLine("F43.11^Post-traumatic stress disorder, acute^F43.11^^^10D", anxiety + 1);
    EXPECT_EQ(Items(ListDiagnosesOfSection, anxiety),
              QStringList({before[0], "F43.11^Post-traumatic stress disorder, acute^F43.11^^^10D", before[2]}));
    // The section has rows 0 to 2, so row 3 lies past its end: nothing may be added or
    // overwritten.
    UpdateDiagnosisFormLine("X^Off the list^X^^^10D", anxiety + 3);
    EXPECT_EQ(Items(ListDiagnosesOfSection, anxiety).size(), 3);
    EXPECT_EQ(Items(ListDiagnosesOfSection, 0).size(), 3) << "the problems stay";
}

TEST(SplitVisitTypeName, SplitsOnlyAtABlankInColumnTwenty) {
    // ESTABLISHED PATIENT has 19 letters and blanks, so column 20 is blank and the name splits
    // there. In MULTIPLE FAMILY GROUP PSYTX column 20 is the U of GROUP, so the name stays whole.
    // The caret is written in either case, and outer blanks are trimmed first.
    const std::vector<std::pair<QString, QString>> cases = {
        {"ESTABLISHED PATIENT LEVEL 3 VISIT", "ESTABLISHED PATIENT^LEVEL 3 VISIT"},
        {"MULTIPLE FAMILY GROUP PSYTX", "MULTIPLE FAMILY GROUP PSYTX^"},
        {" GROUP VISIT ", "GROUP VISIT^"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(SplitVisitTypeName(name), expected) << name.toStdString();
}

// Problems the ICD-9 coding cannot carry stay out; an inactive code is marked in the name.
TEST_F(EncounterForms, ProblemListItemsByCodeSystem) {
    const QString depression = "F33.1^Major depressive disorder, recurrent (SCT 66344007)^F33.1^^7001^10D";
    const std::vector<std::tuple<const char*, double, QStringList>> cases = {
        {"ICD-10",
         kVisitTime,
         {depression, "799.9^Ill-defined condition^799.9^^7002^ICD",
          "338.4^#  Chronic pain syndrome^338.4^#^7003^ICD"}},
        {"ICD-9", 3131001.1, {depression}},
    };
    for (const auto& [what, date, expected] : cases) {
        SCOPED_TRACE(what);
        // The two cases differ in the encounter's date alone, and the list is then reloaded
        // outright so that the new date is used.
        Encounter->SetDateTime(date);
        ReloadDiagnosisList();
        const QStringList sections = Lines(ListDiagnosisSections);
        ASSERT_FALSE(sections.isEmpty());
        EXPECT_EQ(sections.first(), "0^Problem List Items^Problem List Items");
        EXPECT_EQ(Items(ListDiagnosesOfSection, 0), expected);
    }
    const QStringList sections = Lines(ListDiagnosisSections);
    EXPECT_EQ(sections.last(), "6^ANXIETY^ANXIETY");
    // An inactive code of the form has $ in the fourth piece where an inactive problem has #, but
    // both get the same "#  " before the name.
    EXPECT_EQ(Items(ListDiagnosesOfSection, 6),
              QStringList({"F41.1^Generalized anxiety disorder^F41.1^^^10D",
                           "F43.10^#  Post-traumatic stress disorder, unspecified^F43.10^$^^10D",
                           "R69^Illness, unspecified^R69^^^10D"}));
}

TEST_F(EncounterForms, AGroupEditListsNoProblemsEvenAfterASingleEdit) {
    Lines(ListVisitTypeSections);
    ASSERT_EQ(Lines(ListDiagnosisSections).first(), "0^Problem List Items^Problem List Items");
    // Switching to the group is enough to make the loaded diagnoses out of date. Without that, one
    // patient's problems would be offered for the whole group; with them gone, the form's own
    // sections start at 0.
    ForAllPatients = true;
    const int mark = CallLogMark();
    EXPECT_EQ(Lines(ListDiagnosisSections), QStringList({"0^MOOD DISORDERS^MOOD DISORDERS", "4^ANXIETY^ANXIETY"}));
    EXPECT_EQ(CallsSince(mark), QStringList({"QLWJOV DIAG"})) << "no problems are asked for the group";
}

TEST_F(EncounterForms, AnEmptyDiagnosisFormKeepsTheProblemListItems) {
    // An empty reply is not an error here: the list is built from the problems alone.
    FaultNext("QLWJOV DIAG", "EMPTY");
    EXPECT_EQ(Lines(ListDiagnosisSections), QStringList({"0^Problem List Items^Problem List Items"}));
    EXPECT_EQ(Items(ListDiagnosesOfSection, 0).size(), 3);
}

TEST_F(EncounterForms, AFailedLoadIsRepeatedAndKeepsTheListsItHad) {
    Lines(ListVisitTypeSections);
    SetEncounterFormLocation(kMentalHealthClinic);
    // The procedures come fourth in the load, after the visit types. Those of the new clinic have
    // been asked for by then, but a load that fails later must not put them in place.
    FaultNext("QLWJOV PROC", "ERROR");
    EXPECT_THROW(Lines(ListVisitTypeSections), EBrokerError);
    EXPECT_EQ(Items(ListVisitTypesOfSection, 0).size(), 2) << "the group clinic's visit types stay";

    const int mark = CallLogMark();
    EXPECT_EQ(Lines(ListVisitTypeSections), QStringList({"0^MENTAL HEALTH^MENTAL HEALTH"}));
    EXPECT_EQ(CallsSince(mark), kFullLoad);
}

TEST_F(EncounterForms, AFailedProblemCallAfterAPatientChangeIsRepeated) {
    Lines(ListVisitTypeSections);
    Lines(ListDiagnosisSections);
    UsePatient(kAlfa);
    FaultNext("QLWJOV ACTPROB", "ERROR");
    EXPECT_THROW(Lines(ListDiagnosisSections), EBrokerError);
    // The failed call must not count as a load for the new patient, or the list would go on
    // showing the previous patient's problems. Both calls are made again, though the first had
    // succeeded.
    const int mark = CallLogMark();
    EXPECT_EQ(Lines(ListDiagnosisSections).first(), "0^MOOD DISORDERS^MOOD DISORDERS") << "patient 2 has no problems";
    EXPECT_EQ(CallsSince(mark), kDiagnosesOnly);
}

TEST_F(EncounterForms, VisitTypesByLocationAskAgainAfterLocationZeroOrAFailure) {
    // The first line holds the number of visit types that follow, and each of those has its
    // section's name in the second piece.
    const QStringList visitTypes = {"3^^", "90853^GROUP VISITS^GROUP PSYCHOTHERAPY",
                                    "90849^GROUP VISITS^MULTIPLE FAMILY GROUP PSYTX",
                                    "99213^INDIVIDUAL^ESTABLISHED PATIENT LEVEL 3 VISIT"};
    TStringList dest;
    ListVisitTypesByLocation(dest, kTherapyClinic, kVisitTime);
    EXPECT_EQ(dest.ToQStringList(), visitTypes);
    int mark = CallLogMark();
    ListVisitTypesByLocation(dest, kTherapyClinic, 3261221.15);
    EXPECT_EQ(CallsSince(mark), QStringList()) << "the same day";

    dest.Assign(QStringList{"kept"});
    // Location 0 leaves the caller's list alone but makes the kept answer void, so the therapy
    // clinic is asked for again below although it was the last one loaded.
    ListVisitTypesByLocation(dest, 0, kVisitTime);
    EXPECT_EQ(dest.ToQStringList(), QStringList({"kept"}));
    mark = CallLogMark();
    ListVisitTypesByLocation(dest, kTherapyClinic, kVisitTime);
    EXPECT_EQ(dest.ToQStringList(), visitTypes);
    EXPECT_EQ(CallsSince(mark), QStringList({"QLWJOV VISIT"}));

    ListVisitTypesByLocation(dest, kMentalHealthClinic, kVisitTime);
    // The mental health clinic's answer is the one held when the question about the other clinic
    // fails. If the failure emptied the list but left the old location on it, the next question
    // would get an empty answer.
    FaultNext("QLWJOV VISIT", "ERROR");
    EXPECT_THROW(ListVisitTypesByLocation(dest, kTherapyClinic, kVisitTime), EBrokerError);
    ListVisitTypesByLocation(dest, kMentalHealthClinic, kVisitTime);
    EXPECT_EQ(dest.ToQStringList(), QStringList({"2^^", "90832^MENTAL HEALTH^PSYCHOTHERAPY 30 MIN",
                                                 "90834^MENTAL HEALTH^PSYCHOTHERAPY 45 MIN"}))
        << "the failure kept no empty list under the clinic asked before";
}

TEST_F(EncounterForms, DiagnosisTextsAreAskedOnce) {
    QString text;
    DiagnosisDisplayText("Major depressive disorder", "F32.9", text);
    EXPECT_EQ(text, "Major depressive disorder (F32.9)");
    const int mark = CallLogMark();
    // Cleared so that the second call has to fill in the text itself, from what was kept.
    text.clear();
    DiagnosisDisplayText("Major depressive disorder", "F32.9", text);
    EXPECT_EQ(text, "Major depressive disorder (F32.9)");
    EXPECT_EQ(CallsSince(mark), QStringList());
}

} // namespace

TEST_F(EncounterForms, GivenRepliesCountAsLoadedAndTheirBlankLinesAreNoItems) {
    TEncounterFormReplies replies;
    // The first line is a count, and a line starting with a caret opens a section. Blank lines get
    // no place in the stored list: the header is at 0, 90853 at 1 and TESTING at 2.
    replies.Procedures = {"2", "^GROUP PROCEDURES", "", "90853^Group psychotherapy", "^TESTING", ""};
    // No section line comes before the item, so it is put under a nameless one.
    replies.Diagnoses = {"1", "", "F41.1^Generalized anxiety disorder^^^10D"};
    // The location and day given must be the current ones: with them the form counts as loaded,
    // and the lists below are served without a call.
    LoadEncounterFormReplies(replies, EncounterFormLocation(), CurrentVisitDay());
    const int mark = CallLogMark();
    EXPECT_EQ(Lines(ListProcedureSections), QStringList({"0^GROUP PROCEDURES^GROUP PROCEDURES", "2^TESTING^TESTING"}));
    EXPECT_EQ(Items(ListProceduresOfSection, 0), QStringList({"90853^Group psychotherapy^90853^^^1"}));
    // A section without items is still listed, and asking for its items gives an empty list.
    EXPECT_EQ(Items(ListProceduresOfSection, 2), QStringList());
    EXPECT_EQ(Lines(ListDiagnosisSections), QStringList({"0^^<No Section Name>"}));
    EXPECT_EQ(Items(ListDiagnosesOfSection, 0), QStringList({"F41.1^Generalized anxiety disorder^F41.1^^^10D"}));
    EXPECT_EQ(CallsSince(mark), QStringList()) << "nothing asked of the server";
}
