// halvod's visit store, spoken to with raw save lists as the encounter data writes them.
#include "ClinicalSession.h"

#include "broker/BrokerError.h"
#include "data/rJOV.h"
#include "data/uCore.h"
#include "net/QLNet.h"

namespace {

const QString kAlpha = "100001";
const QString kGolf = "100008"; // gets a problem here, as no other test expects of him
const QString kBravo = "100003";

class VisitStore : public ClinicalSession {
protected:
    // A note of its own visit time, so tests sharing the server never share a visit.
    qint64 NoteAt(const QString& DFN, double Time) {
        // The encounter's date is set first because CreatedNote is told only the patient.
        Encounter->SetDateTime(Time);
        return CreatedNote(DFN);
    }
    // Visit must have three pieces, location;date-time;category, as they are indexed unchecked.
    // "2001;3261222.09;A" gives VST^HL^2001, VST^DT^3261222.09 and VST^VC^A.
    static QString VisitLines(const QString& DFN, const QString& Visit) {
        const QStringList parts = Visit.split(';');
        return QStringList{"HDR^0^^" + Visit, "VST^DT^" + parts[1], "VST^PT^" + DFN, "VST^HL^" + parts[0],
                           "VST^VC^" + parts[2]}
            .join('\n');
    }
    // A Note of 0 ties the save to no note. The location argument is the therapy clinic whatever
    // the lines say.
    static void Save(const QString& Lines, qint64 Note = 0) {
        TStringList list;
        list.SetText(Lines);
        RemoteCall("QLWJOV SAVE", {list, Note, qint64(kTherapyClinic)});
    }
    static QStringList ForNote(qint64 Note) {
        TStringList reply;
        RemoteCallList(&reply, "QLWJOV JOV4NOTE", {Note});
        return reply.ToQStringList();
    }
    // One sum over visits, items and providers, so a refused save that left rows in just one of
    // the tables would still show.
    static int StoredRows() {
        return Stored("SELECT (SELECT COUNT(*) FROM visits) + (SELECT COUNT(*) FROM visit_items) +"
                      " (SELECT COUNT(*) FROM visit_providers)")
            .toInt();
    }
};

TEST_F(VisitStore, KeepsWhatASaveListCarriesAndAnswersItInTenPieceLines) {
    // The save below names no note; the note finds the visit because patient, place and time
    // agree.
    const qint64 note = NoteAt(kGolf, 3261222.09);
    // The tenth piece of an item is its number in the list, and COM^n belongs to the item numbered
    // n: COM^3 goes with the SK line. A comment of "@" means none, so the procedures and the
    // health factor come back without a COM line.
    Save(VisitLines(kGolf, "2001;3261222.09;A") +
         "\nPRV^10002^^^x^\nPRV^10001^^^ZZDEMO,PROVIDER^1\nVST^SC^1\nVST^SHD^0"
         "\nPOV+^F32.9^Problem List Items^Depression^1^10001^1^^^1\nCOM^1^Low mood"
         "\nCPT+^90853^^Group psychotherapy^2^10001^^^2;25/123;59/456^2^\nCOM^2^@"
         "\nSK+^7^^PPD^N^^5^^^3\nCOM^3^read on day 3"
         "\nHF+^12^^Tobacco use^H^^^^^4^gec\nCOM^4^@"
         "\nCPT+^99212^GROUP VISITS^Brief group visit^1^^^^0^5^\nCOM^5^@");
    // The answer is not an echo. Provider names are the server's, so "x" becomes ZZDEMO,NURSE; the
    // item numbers are dropped, leaving the tenth piece empty; each comment follows its item as
    // COM^1; SHD is answered as SHAD, and the health factor's eleventh piece is gone.
    EXPECT_EQ(ForNote(note),
              QStringList({"HDR^0^^2001;3261222.09;A", "VST^DT^3261222.09", "VST^HL^2001", "VST^VC^A", "VST^PS^0",
                           "VST^SC^1", "VST^SHAD^0", "PRV^10002^^^ZZDEMO,NURSE^", "PRV^10001^^^ZZDEMO,PROVIDER^1",
                           "POV^F32.9^Problem List Items^Depression^1^10001^0^^^", "COM^1^Low mood",
                           "CPT^90853^^Group psychotherapy^2^10001^^^2;25/123;59/456^", "SK^7^^PPD^N^^5^^^",
                           "COM^1^read on day 3", "HF^12^^Tobacco use^H^^^^^", "CPT^99212^GROUP VISITS^Brief group visit^1^^^^0^"}));
}

TEST_F(VisitStore, AppliesEveryDeletionBeforeAnyAdditionAndTellsProceduresApartByProviderAndModifiers) {
    const qint64 note = NoteAt(kAlpha, 3261222.1);
    const QString visit = VisitLines(kAlpha, "2001;3261222.1;A");
    // Two lines of the same code and provider differ only in their modifiers, none against
    // 1;25/123, and are kept as two procedures.
    Save(visit + "\nCPT+^90853^^Group^1^10001^^^0^1^\nCOM^1^first"
                 "\nCPT+^90853^^Group^1^10001^^^1;25/123^2^\nPOV+^F41.1^^Anxiety^0^^0^^^3\nCOM^3^worried"
                 "\nXAM+^4^^Mental status^N^^^^^4\nCOM^4^calm");
    // The changed procedure's new line comes before its old one; the exam goes; "@" clears the
    // diagnosis's comment.
    Save(visit + "\nCPT+^90853^^Group^2^10001^^^0^1^\nCPT-^90853^^Group^1^10001^^^0^2^"
                 "\nXAM-^4^^Mental status^N^^^^^3\nPOV+^F41.1^^Anxiety^1^^0^^^4\nCOM^4^@");
    // The first five lines are the header and the visit's own data. Quantity is not part of what
    // identifies a procedure, so the CPT- line also matches the new line of quantity 2; applied in
    // list order it would remove it. The line with modifiers is left alone, and the diagnosis
    // keeps its place while its primary mark changes.
    EXPECT_EQ(ForNote(note).mid(5), QStringList({"CPT^90853^^Group^1^10001^^^1;25/123^", "POV^F41.1^^Anxiety^1^^0^^^",
                                                 "CPT^90853^^Group^2^10001^^^0^"}));
}

TEST_F(VisitStore, AnInpatientsAndAnOutpatientsVisitAtOnePlaceAndTimeStayTwo) {
    Save(VisitLines(kBravo, "2001;3261222.11;A") + "\nXAM+^4^^Outpatient exam^N^^^^^1");
    // The time is written .110 here and .11 in the questions below; both mean 11:00, so visits
    // must be matched by the moment and not by the text.
    Save(VisitLines(kBravo, "2001;3261222.110;I") + "\nXAM+^5^^Inpatient exam^N^^^^^1");
    TStringList reply;
    // With -1 for the note, the patient and the visit string name the visit directly.
    RemoteCallList(&reply, "QLWJOV JOV4NOTE", {qint64(-1), kBravo, "2001;3261222.11;I"});
    EXPECT_EQ(reply.ToQStringList().last(), "XAM^5^^Inpatient exam^N^^^^^");
    RemoteCallList(&reply, "QLWJOV JOV4NOTE", {qint64(-1), kBravo, "2001;3261222.11;A"});
    EXPECT_EQ(reply.ToQStringList().last(), "XAM^4^^Outpatient exam^N^^^^^");
    // HASVISIT is asked without a category, so either of the two visits is enough for a "1". That
    // is why it still answers "1" once the inpatient visit is deleted.
    EXPECT_EQ(RemoteCallText("QLWJOV HASVISIT", {qint64(0), kBravo, qint64(2001), 3261222.11}), "1");
    EXPECT_EQ(RemoteCallText("QLWJOV HASVISIT", {qint64(0), kBravo, qint64(2001), 3261222.12}), "0");

    TPatient bravo;
    bravo.SetDFN(kBravo);
    // DeleteVisitData takes only the visit string and works on the current patient. The pointer is
    // reset afterwards because bravo is local to this test.
    Patient = &bravo;
    DeleteVisitData("2001;3261222.11;I");
    Patient = nullptr;
    RemoteCallList(&reply, "QLWJOV JOV4NOTE", {qint64(-1), kBravo, "2001;3261222.11;I"});
    // A visit that does not exist gives no lines at all, not even a header.
    EXPECT_EQ(reply.Count(), 0);
    EXPECT_EQ(RemoteCallText("QLWJOV HASVISIT", {qint64(0), kBravo, qint64(2001), 3261222.11}), "1")
        << "the outpatient visit stays";
}

TEST_F(VisitStore, ProvidersAreReplacedByNumberOnePrimaryAndDeletedByTheirMinusLine) {
    const qint64 note = NoteAt(kAlpha, 3261222.12);
    const QString visit = VisitLines(kAlpha, "2001;3261222.12;A");
    Save(visit + "\nPRV^10001^^^a^1\nPRV^10002^^^b^");
    // 10002 is already stored and gets the primary mark in place, 10001 goes by its minus line,
    // and 10005 is added: two providers remain, one of them primary.
    Save(visit + "\nPRV^10002^^^b^1\nPRV-^10001^^^a^1\nPRV^10005^^^c^");
    EXPECT_EQ(ForNote(note).mid(5), QStringList({"PRV^10002^^^ZZDEMO,NURSE^1", "PRV^10005^^^ZZDEMO,STUDENT^"}));
    EXPECT_EQ(RemoteCallText("QLWJOV GET VISIT", {note}),
              Stored("SELECT ien FROM visits WHERE dfn = 100001 AND visit_date = '3261222.12'").toString());
}

TEST_F(VisitStore, ABadSaveIsRefusedWholeAsAServerErrorAndStoresNothing) {
    const qint64 alphasNote = NoteAt(kAlpha, 3261222.13);
    Save(VisitLines(kAlpha, "2001;3261222.13;A"));
    // Alpha's stored visit serves below as a parent that exists but belongs to someone else.
    const QString alphasVisit = RemoteCallText("QLWJOV GET VISIT", {alphasNote});
    // These lines would be accepted as they are, so each case built on them fails for its one
    // defect, and the exam would be left behind if a save were stored in part.
    const QString bravo = VisitLines(kBravo, "2001;3261222.14;A") + "\nXAM+^4^^Exam^N^^^^^1";
    const struct {
        const char* what;
        QString lines;
        qint64 note;
    } cases[] = {
        {"another patient's note", bravo, alphasNote},
        {"a parent visit of another patient", bravo + "\nVST^PR^" + alphasVisit, 0},
        {"an unknown provider", bravo + "\nPRV^99999^^^x^1", 0},
        {"an unknown patient", VisitLines("999999", "2001;3261222.14;A"), 0},
        {"an unreadable line", bravo + "\nCPT+^90853^^Group^two^^^^0^2^", 0},
        {"an unknown line", bravo + "\nXYZ^1", 0},
        {"a header's category that is no letter",
         "HDR^0^^2001;3261222.14;5\nVST^DT^3261222.14\nVST^PT^" + kBravo + "\nVST^HL^2001", 0},
    };
    // Counted after alpha's good save, so any difference comes from the refused ones.
    const int before = StoredRows();
    for (const auto& c : cases) {
        try {
            Save(c.lines, c.note);
            // ADD_FAILURE records the failure and goes on to the remaining cases, where FAIL would
            // leave the test.
            ADD_FAILURE() << c.what << " was stored";
        } catch (const EBrokerError& e) {
            // The action is checked because EBrokerError alone would also let other broker
            // failures pass as a refusal.
            EXPECT_EQ(e.Action, "Error Returned") << c.what;
        }
    }
    EXPECT_EQ(StoredRows(), before);
}

} // namespace
