// Finding patients and what the selection page reads and checks of one, against the demo data.
#include "ClinicalSession.h"

#include "common/Pieces.h"
#include "data/ReplyLines.h"
#include "data/oQV_PtData.h"
#include "data/rCoreObjects.h"
#include "data/rPatientLists.h"
#include "data/rPatientLookup.h"
#include "data/uCore.h"

namespace {

// Runs patient look-ups, record loads and access checks against the server's demo data and
// compares whole reply lines, so the expected texts follow the patients in that data. Rows of the
// find and list calls are pieces between carets, beginning with the number that SetDFN takes.
// Tests that need a current patient or a group fill the globals Patient and SelectedPatients
// themselves, and one test signs on as another user to see the same calls held to a restricted
// list.
class PatientLookup : public ClinicalSession {};

const QString kAlphaDfn = "100001";

// The look-up comes in as a function pointer, so finds of the same shape share one helper, and a
// whole reply can be compared with a literal in one expression.
QStringList Found(void (*find)(TStringList&, const QString&), const QString& Id) {
    TStringList lines;
    find(lines, Id);
    return lines.ToQStringList();
}

TEST_F(PatientLookup, ByShortIdFullIdentifierAndName) {
    // Alfa and Alpha share the initial and the last four digits.
    EXPECT_EQ(Found(FindPatientsByLast5, "z1001"),
              (QStringList{"100002^Zzpatient,Alfa^666-02-1001   Nov 20, 1952^666021001",
                           "100001^Zzpatient,Alpha^666-00-1001   Mar 12, 1945^666001001"}));
    // The initial may be left out: the four digits alone find the patient.
    EXPECT_EQ(Found(FindPatientsByLast5, "1004").size(), 1);
    EXPECT_EQ(Found(FindPatientsByFullSSN, "666-00-1001"),
              QStringList{"100001^Zzpatient,Alpha^666-00-1001   Mar 12, 1945^666001001"});
    // The whole line goes through mixed case, the pseudo number's "P" too.
    EXPECT_EQ(Found(FindPatientsByFullSSN, "666001007p"),
              QStringList{"100007^Zzpatient,Foxtrot^666-00-1007p   Feb 14, 1977^666001007p"});

    TStringList page;
    // Direction 1 lists forward from the start text and -1 lists back from it. ZZPATIENT,CH sorts
    // between Bravo and Charlie, so forward begins with Charlie, and back begins with Bravo and
    // then Alpha.
    ListAllPatients(page, "ZZPATIENT,CH", 1);
    ASSERT_GE(page.Count(), 2);
    EXPECT_EQ(page[0], "100004^Zzpatient,Charlie^^^^Zzpatient,Charlie") << "piece 6 names the row as found";
    EXPECT_EQ(page[1], "100005^Zzpatient,Delta^^^^Zzpatient,Delta");
    ListAllPatients(page, "ZZPATIENT,CH", -1);
    EXPECT_EQ(page.ToQStringList().mid(0, 2), (QStringList{"100003^Zzpatient,Bravo^^^^Zzpatient,Bravo",
                                                            "100001^Zzpatient,Alpha^^^^Zzpatient,Alpha"}));
    // A start made of number and full name means a row already shown, so the page begins after it.
    // The order is by name: Alpha (100001) follows Alfa (100002) although the number is lower.
    ListAllPatients(page, "100002^ZZPATIENT,ALFA", 1);
    EXPECT_EQ(page[0], "100001^Zzpatient,Alpha^^^^Zzpatient,Alpha") << "the client names its last row";
}

// The similar-patient check of the selection page: Alfa and Alpha share the initial and the last
// four digits, Bravo shares them with nobody.
TEST_F(PatientLookup, SimilarPatientsAreNamedWithThePatientHimself) {
    // The first line says whether anybody is similar. The birth date is in the server's form,
    // years since 1700 and then month and day: 2521120 is 252 + 1700 = 1952, Nov 20.
    EXPECT_EQ(CallLines("HJ CHK BS5 XREF ARRAY", {kAlphaDfn}),
              (QStringList{"1", "1^100002^ZZPATIENT,ALFA^2521120^666021001",
                           "1^100001^ZZPATIENT,ALPHA^2450312^666001001"}));
    EXPECT_EQ(CallLines("HJ CHK BS5 XREF ARRAY", {QString("100003")}), QStringList{"0"});
}

// One object is loaded with a patient who died, then a living one, then an unknown number. A value
// the new patient lacks has to fall back to its default, -1 for a date and U for the sex, or it
// would show the patient before.
TEST_F(PatientLookup, APatientLoadsOnceAndForgetsTheOneBeforeHim) {
    TPatient patient;
    patient.SetDFN("100005");
    // The time follows the point: 3250115.1423 is Jan 15, 2025 at 14:23.
    EXPECT_EQ(patient.DateDied(), 3250115.1423);
    patient.SetDFN("100003");
    EXPECT_EQ(patient.DateDied(), -1) << "a re-used patient kept the date of death of the one before";
    EXPECT_EQ(patient.Name(), "ZZPATIENT,BRAVO");
    EXPECT_EQ(patient.SSN(), "666-00-1003");
    EXPECT_EQ(patient.DOB(), 2380905);
    EXPECT_EQ(patient.Sex(), u'M');
    EXPECT_TRUE(patient.Inpatient());
    EXPECT_EQ(patient.Status(), " (INPATIENT)");
    EXPECT_EQ(patient.Location(), 2101);
    EXPECT_EQ(patient.Specialty(), 3001);
    // As a number the time has no trailing zeros, so .08 is 08:00.
    EXPECT_EQ(patient.AdmitTime(), 3261210.08);

    // An unknown number raises no error; it leaves an emptied patient who counts as an outpatient.
    patient.SetDFN("424242");
    EXPECT_EQ(patient.Name(), "");
    EXPECT_EQ(patient.Sex(), u'U');
    EXPECT_EQ(patient.DOB(), -1);
    EXPECT_EQ(patient.Status(), " (OUTPATIENT)");
}

TEST_F(PatientLookup, TheSensitiveRecordIsAskedAboutAndEveryLookIsAudited) {
    // Counts the provider's log rows for this patient by event. Comparing the count before and
    // after the check shows that the check itself writes the row, whatever the log held already.
    const auto events = [](const char* Event) {
        return Stored("SELECT COUNT(*) FROM sensitive_record_log WHERE dfn = 100004 AND duz = ? AND event = ?",
                      {kProvider, Event})
            .toInt();
    };
    const int accessesBefore = events("ACCESS");
    int code = 0;
    QString message;
    CheckSensitiveRecordAccess("100004", code, message);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(message.startsWith("***RESTRICTED RECORD***\r\n")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("\r\n"));
    EXPECT_EQ(events("ACCESS"), accessesBefore + 1);
    EXPECT_TRUE(SendSensitiveRecordBulletin("100004"));
    EXPECT_GE(events("BULLETIN"), 1);

    // The same two variables are passed again, so this also shows that the code and the message of
    // the restricted record are overwritten.
    CheckSensitiveRecordAccess("100001", code, message);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(message, "");
}

TEST_F(PatientLookup, IdentificationDataAndTheReportsOfOnePatient) {
    TPtIDInfo info;
    LoadPatientIdInfo("100001", info);
    EXPECT_EQ(info.Name, "Zzpatient,Alpha");
    EXPECT_EQ(info.SSN, "666-00-1001");
    // No space follows the comma here, unlike the dates in the look-up rows.
    EXPECT_EQ(info.DOB, "Mar 12,1945");
    EXPECT_EQ(info.Sex, "Male");
    EXPECT_EQ(info.Vet, "Veteran");
    EXPECT_EQ(info.SCSts, "30% Service Connected");

    TStringList lines;
    LoadPatientAdmissions(lines, "100003");
    EXPECT_EQ(lines.ToQStringList(), QStringList{"3261210.08^2101^ZZ WARD 3 NORTH^DIRECT^Dec 10, 2026 08:00"});
    LoadPatientInquiry(lines, "100005");
    EXPECT_TRUE(lines.ToQStringList().contains("Date of death: Jan 15, 2025"));

    TPatient alpha;
    alpha.SetDFN("100001");
    // LoadPatientVisits has no parameter for the patient, so the one wanted is made current first.
    // The range runs from Jan 1, 2000 (3000101) to Dec 31, 2099 (3991231).
    Patient = &alpha;
    LoadPatientVisits(lines, 3000101, 3991231);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_TRUE(lines[0].contains("^Zz Group Therapy Clinic^Scheduled")) << "the latest first: " << lines[0].toStdString();
}

// The student's restricted list holds Alpha, Foxtrot and Golf; nothing reaches past it.
TEST_F(PatientLookup, ARestrictedUserSeesOnlyHisList) {
    SignOnAs("ZZDEMO,STUDENT");
    EXPECT_EQ(User->IsRPL(), "1");
    EXPECT_FALSE(User->IsReportsOnly());
    // The list has to be made before it is read: the name from the user's record gives back the
    // key that the paging call takes. A list that is not the user's gives an empty key, as the
    // last check shows.
    const QString list = MakeRestrictedPatientList(User->RPLList());
    ASSERT_EQ(list, "RPL-STUDENT");
    TStringList page;
    EXPECT_EQ(ReadRestrictedPatientList(page, list, "", 1), 3);
    EXPECT_EQ(page[1], "100007^Zzpatient,Foxtrot");
    // The ordinary calls are held to the list as well. For the provider 1004 finds one patient,
    // for the student none.
    ListAllPatients(page, "", 1);
    EXPECT_EQ(page.Count(), 3);
    EXPECT_TRUE(Found(FindRestrictedPatientsByLast5, "1004").isEmpty());
    EXPECT_TRUE(Found(FindPatientsByLast5, "1004").isEmpty()) << "the unrestricted look-up reached past the list";
    TPatient hidden;
    hidden.SetDFN("100004");
    EXPECT_EQ(hidden.Name(), "");
    EXPECT_EQ(MakeRestrictedPatientList("SOMEONE-ELSES"), "");
}

// The server's answers before a record opens: Golf only warns, Foxtrot is refused although he is
// in the user's lists, Charlie is the restricted record. A warning is recorded like a look.
TEST_F(PatientLookup, TheAccessAnswersWarnRefuseOrAsk) {
    // Each case holds the patient, the expected code, the first line of the message and the number
    // of ACCESS rows the check adds. Only codes 1 and 2 add a row; an unknown patient gets code 3
    // and not an error.
    const struct {
        const char* Dfn;
        int Code;
        const char* FirstLine;
        int AccessesAdded;
    } cases[] = {{"100008", 1, "***WARNING***", 1},
                 {"100007", 4, "Access to this record has been withdrawn.", 0},
                 {"100004", 2, "***RESTRICTED RECORD***", 1},
                 {"100001", 0, "", 0},
                 {"424242", 3, "You may not open this patient's record.", 0}};
    for (const auto& c : cases) {
        const auto accesses = [&] {
            return Stored("SELECT COUNT(*) FROM sensitive_record_log WHERE dfn = ? AND event = 'ACCESS'", {c.Dfn}).toInt();
        };
        const int before = accesses();
        int code = 0;
        QString message;
        CheckSensitiveRecordAccess(c.Dfn, code, message);
        EXPECT_EQ(code, c.Code) << c.Dfn;
        // Lines of the message end in CR LF. The section call takes the first, and an empty
        // message gives an empty text, as code 0 expects.
        EXPECT_EQ(message.section("\r\n", 0, 0), c.FirstLine) << c.Dfn;
        EXPECT_EQ(accesses(), before + c.AccessesAdded) << c.Dfn;
    }
}

TEST_F(PatientLookup, SimilarPatientsComeAsRowsForTheChooser) {
    // The caller owns the list, and the pointer is null when nobody is similar, so it must be
    // tested before use. The rows drop the leading 1 of the server's reply and make the birth date
    // readable: 2521120 becomes Nov 20,1952.
    const std::unique_ptr<TStringList> similar = SimilarPatientsList(kAlphaDfn);
    ASSERT_TRUE(similar);
    EXPECT_EQ(similar->ToQStringList(), (QStringList{"100002^ZZPATIENT,ALFA^Nov 20,1952^666021001",
                                                      "100001^ZZPATIENT,ALPHA^Mar 12,1945^666001001"}));
    EXPECT_FALSE(SimilarPatientsList("100003")) << "Bravo is like nobody";
}

// Alfa is also listed as Zzsmith,Alfa: a row of its own, found and paged by the alias.
TEST_F(PatientLookup, AnAliasIsARowOfItsOwnThatPagingGoesOnFrom) {
    TStringList page;
    ListAllPatients(page, "ZZPATIENT,GOLF", -1);
    ASSERT_GE(page.Count(), 1);
    // ZZS sorts after the ZZPATIENT names and before ZZSMITH,ALFA, so paging forward lands on the
    // alias row.
    ListAllPatients(page, "ZZS", 1);
    ASSERT_GE(page.Count(), 1);
    EXPECT_EQ(page[0], "100002^Zzsmith,Alfa^^^^Zzpatient,Alfa") << "the alias in piece 2, the name in piece 6";
    ListAllPatients(page, "100002^ZZSMITH,ALFA", 1);
    EXPECT_EQ(page.Count(), 0) << "after the alias, the last row, nothing is left";
    // The number is Alfa's but the text is shorter than the name, so no row counts as already
    // shown. Going by the number alone would skip Alfa.
    ListAllPatients(page, "100002^ZZPATIENT,ALF", 1);
    ASSERT_GE(page.Count(), 2);
    EXPECT_EQ(Piece(page[0], u'^', 2), "Zzpatient,Alfa") << "the client's start is cut, so the row itself comes next";
}

// Going back the client names its last row, not the one it pages back from: only the text counts.
TEST_F(PatientLookup, PagingBackIgnoresTheRowNumberAndEndsBeforeTheText) {
    TStringList page;
    ListAllPatients(page, "100008^ZZPATIENT,CHARLIE", -1);
    EXPECT_EQ(page.ToQStringList().mid(0, 3),
              (QStringList{"100003^Zzpatient,Bravo^^^^Zzpatient,Bravo", "100001^Zzpatient,Alpha^^^^Zzpatient,Alpha",
                           "100002^Zzpatient,Alfa^^^^Zzpatient,Alfa"}));
    EXPECT_EQ(page.Count(), 3) << "Charlie (100004) sorts before the number but is the row paged back from";
}

// A group record freed in any way leaves no current patient pointing into it.
TEST_F(PatientLookup, AFreedGroupRecordIsNoLongerTheCurrentPatient) {
    for (const char* dfn : {"100001", "100003"}) {
        auto data = std::make_unique<TPatientData>();
        data->Patient().SetDFN(dfn);
        // The group takes ownership here, so the records are reached through SelectedPatients from
        // now on.
        AddToSelectedList(std::move(data));
    }
    Patient = &SelectedPatients[1]->Patient();
    // Removing the first record moves the second to index 0. The object that Patient points to is
    // the same, only its place in the group changes.
    RemoveFromSelectedList(SelectedPatients[0].get());
    EXPECT_EQ(Patient, &SelectedPatients[0]->Patient()) << "another record's patient stays current";
    RemoveFromSelectedList(SelectedPatients[0].get());
    EXPECT_EQ(Patient, nullptr);
    EXPECT_TRUE(SelectedPatients.empty());

    // No patient needs to be loaded for this case, since only the address held in Patient matters.
    AddToSelectedList(std::make_unique<TPatientData>());
    Patient = &SelectedPatients[0]->Patient();
    SelectedPatients.clear();
    EXPECT_EQ(Patient, nullptr) << "clearing the group, as starting over does";
}

} // namespace
