// The user, the encounter, the group's patient records and the work-copy header.
#include "ClinicalSession.h"

#include "broker/BrokerError.h"
#include "data/oQV_PtData.h"
#include "data/rCoreObjects.h"
#include "data/rEntryNames.h"
#include "data/rNoteTitles.h"
#include "data/rServerDate.h"
#include "data/rVisitDates.h"
#include "data/uCore.h"
#include "common/Pieces.h"
#include "net/QLNet.h"

#include <QDate>

namespace {

// The empty subclass only gives these tests a suite name of their own; the signed-on session, User
// and Encounter come from ClinicalSession.
class SessionObjects : public ClinicalSession {};

TEST_F(SessionObjects, TheUserIsTheDemoProvider) {
    EXPECT_EQ(User->DUZ(), kProvider);
    EXPECT_EQ(User->Name(), "ZZDEMO,PROVIDER");
    EXPECT_TRUE(User->IsProvider());
    EXPECT_EQ(User->DTIME(), 900);
    EXPECT_EQ(User->StationNumber(), "500");
    EXPECT_EQ(User->IsRPL(), "0");
    EXPECT_EQ(User->CurrentPrinter(), "ZZ-DEMO-PRINTER");
    EXPECT_FALSE(User->WebAccess()) << "the offscreen platform opens no web address";
}

TEST_F(SessionObjects, TheEncountersVisitAndItsNames) {
    // The visit string is location;date-time;category. Dates count years from 1700 and the time is
    // a decimal fraction without its trailing zeros, so 3261221.1 is 21 December 2026 at 10:00.
    EXPECT_EQ(Encounter->VisitStr(), "2001;3261221.1;A");
    EXPECT_FALSE(Encounter->NeedVisit());
    EXPECT_EQ(Encounter->ProviderName(), "ZZDEMO,PROVIDER");

    // No patient: the location's name waits.
    EXPECT_EQ(Encounter->LocationName(), "");
    TPatient alpha;
    alpha.SetDFN("100001");
    Patient = &alpha;
    EXPECT_EQ(Encounter->LocationName(), "ZZ GROUP THERAPY CLINIC");

    // Clear zeroes the location and the date but leaves category A, so the string stays well
    // formed and NeedVisit has to look at the numbers, not at emptiness.
    Encounter->Clear();
    EXPECT_EQ(Encounter->VisitStr(), "0;0;A");
    EXPECT_TRUE(Encounter->NeedVisit());
    Encounter->SetLocation(kTherapyClinic);
    EXPECT_TRUE(Encounter->NeedVisit()) << "a location without a date is no visit";
}

// The handler gets nothing but a TObject*, so its count lives outside the test and must be zeroed
// before the handler is registered.
int gLocationChanges = 0;

void CountLocationChange(TObject*) {
    ++gLocationChanges;
}

TEST_F(SessionObjects, OnlyARealChangeOfLocationIsNotified) {
    gLocationChanges = 0;
    Encounter->Notifier()->NotifyWhenChanged(CountLocationChange);
    // The encounter already stands at the therapy clinic, so this call is silent. The move to 2002
    // and the clearing to 0 are the two changes counted.
    Encounter->SetLocation(kTherapyClinic);
    Encounter->SetLocation(2002);
    Encounter->Clear();
    Encounter->Notifier()->RemoveNotify(CountLocationChange);
    EXPECT_EQ(gLocationChanges, 2);
}

TEST_F(SessionObjects, TheCodingSystemFollowsTheVisitDate) {
    EXPECT_EQ(ICD10Date, 3141001);
    EXPECT_EQ(Encounter->GetICDVersion(), "10D^ICD-10-CM");
    // 1 January 2010 lies before ICD10Date, 1 October 2014, so the older system applies.
    Encounter->SetDateTime(3100101);
    EXPECT_EQ(Encounter->GetICDVersion(), "ICD^ICD-9-CM");
    // A historical visit is coded by the server's today.
    Encounter->SetVisitCategory(u'E');
    // The visit date is still the one of 2010; the category alone turns the answer back to ICD-10.
    EXPECT_EQ(Encounter->GetICDVersion(), "10D^ICD-10-CM");
}

// Delta died at 94, so his line does not move with the calendar; the server's clock is set to
// 14:30 today for the printing time.
TEST_F(SessionObjects, TheWorkCopyHeaderFills74Columns) {
    // The day is read once, so the server's clock and the expected header agree even if midnight
    // passes during the test.
    const QDate today = QDate::currentDate();
    const double printed = (today.year() - 1700) * 10000 + today.month() * 100 + today.day() + 0.143;
    // Three fixed decimals are needed: QString's default of six significant digits would round
    // away the day and the time. For 18 January 2027 the text is 3270118.143, where .143 is 14:30.
    RemoteCall("XTEST SET CLOCK", {QString::number(printed, 'f', 3)});
    TPatient delta;
    delta.SetDFN("100005");
    Patient = &delta;
    Encounter->SetLocation(2201);
    TStringList lines;
    WorkCopyHeader(lines, "Group Therapy");
    // The title's 13 characters get (74 - 13) / 2 = 30 blanks in front. The patient line is 29
    // characters, 10 blanks and 35 more; the last line is 22, 24 and 28. Both come to 74.
    EXPECT_EQ(lines.ToQStringList(),
              (QStringList{" ", QString(30, ' ') + "Group Therapy", " ",
                           "ZZPATIENT,DELTA   666-00-1005" + QString(10, ' ') + "ZZ GROUP ROOM A   Jan 18, 1930 (94)",
                           QString(74, '='),
                           "*** WORK COPY ONLY ***" + QString(24, ' ') + "Printed: " +
                               QLocale::c().toString(today, "MMM dd, yyyy") + "  14:30",
                           " ", " "}));
}

TEST_F(SessionObjects, APatientRecordTakesACopyOfTheGroupsNote) {
    TEditNoteRec header = GroupNote();
    header.GenLines = {"Shared text."};
    SelectedPatients.push_back(std::make_unique<TPatientData>());
    SelectedPatients.push_back(std::make_unique<TPatientData>());
    SelectedPatients.push_back(std::make_unique<TPatientData>());
    SelectedPatients[0]->Patient().SetDFN("100001");
    SelectedPatients[1]->Patient().SetDFN("100003");
    // The first and the third record share a patient on purpose, to show which one a search by DFN
    // returns.
    SelectedPatients[2]->Patient().SetDFN("100001");
    for (const auto& data : SelectedPatients)
        data->PtNote = header;
    SelectedPatients[0]->PtNote.PtLines = {"Alpha's own text."};
    // Lines is put together by hand, shared text first. Assigning GenLines does not fill it, which
    // is why the second record's Lines is still empty below.
    SelectedPatients[0]->PtNote.Lines = SelectedPatients[0]->PtNote.GenLines + SelectedPatients[0]->PtNote.PtLines;

    EXPECT_EQ(SelectedPatients[1]->PtNote.Lines, QStringList());
    EXPECT_EQ(header.Lines, QStringList());
    EXPECT_EQ(FindPatientData("100001"), SelectedPatients[0].get()) << "the first of the two";
    EXPECT_EQ(FindPatientData("100002"), nullptr);
    // This must be a copy: clearing the list destroys the records, and a pointer or reference from
    // FindPatientData would then dangle.
    const TEditNoteRec kept = FindPatientData("100001")->PtNote;
    SelectedPatients.clear();
    EXPECT_EQ(kept.Lines, (QStringList{"Shared text.", "Alpha's own text."}));
    EXPECT_EQ(kept.Title, kTherapyTitle);
}

// The server answers names of locations and persons only; any other file would hand out
// whatever the server keeps.
TEST_F(SessionObjects, NamesOfLocationsAndPersonsOnly) {
    EXPECT_EQ(EntryDisplayName(kTherapyClinic, 44), "ZZ GROUP THERAPY CLINIC");
    EXPECT_EQ(SafeEntryDisplayName("10002", "200"), "ZZDEMO,NURSE");
    // An unknown person and a refused file both give an empty name here, so a caller of the Safe
    // form cannot tell them apart; EntryDisplayName lets the refusal through as an exception.
    EXPECT_EQ(SafeEntryDisplayName("424242", "200"), "");
    EXPECT_EQ(SafeEntryDisplayName("1", "2"), "") << "the refusal is swallowed";
    EXPECT_THROW(EntryDisplayName(1, 2), EBrokerError);
}

TEST_F(SessionObjects, WhatStartUpAndTheVisitDialogAsk) {
    EXPECT_TRUE(IsQVUserAuthorized());
    // Both start at -1, a value the server does not answer, so 30 and 1 prove that the call wrote
    // them.
    int back = -1, ahead = -1;
    FetchDefaultDateRange(back, ahead, false);
    EXPECT_EQ(back, 30);
    EXPECT_EQ(ahead, 1);
    QString futureDays;
    EXPECT_TRUE(LoadEAFLSettings(futureDays));
    EXPECT_EQ(futureDays, "1");
    EXPECT_EQ(Piece(FetchDocumentSiteParameters(), u'^', 8), "1");
    EXPECT_EQ(FetchServerDate("T"), FetchServerToday());
    EXPECT_EQ(FetchServerDate("NO SUCH DAY"), -1) << "the server's mark of text that is no date";
}

TEST(WebAddresses, OnlyHttpAndHttpsAreOpened) {
    const struct {
        QString Url;
        bool Opened;
    } cases[] = {
        {"https://example.org/gaf", true}, {"HTTP://example.org", true},    {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},     {"ssh://example.org", false},   {"https://", false},
        {"example.org/gaf", false},         {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.Url), c.Opened) << c.Url.toStdString();
}

} // namespace
