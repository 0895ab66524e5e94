// Every patient-list source of the selection page, and the long lists it pages, on the demo data.
#include "ClinicalSession.h"

#include "common/Pieces.h"
#include "data/rListPages.h"
#include "data/rPEK.h"
#include "data/rPatientLists.h"
#include "data/uCore.h"

namespace {

class PatientLists : public ClinicalSession {};

// Runs a loader on an empty list and returns its lines, so that one call can be compared directly
// with the expected ones.
QStringList Loaded(void (*load)(TStringList&)) {
    TStringList lines;
    load(lines);
    return lines.ToQStringList();
}

// The type of the number is deduced from both the loader and the argument, and the two must agree
// exactly. That is why the calls below write qint64(4001): a plain 4001 is an int and would not
// compile.
template <typename Ien>
QStringList Loaded(void (*load)(TStringList&, Ien), Ien Source) {
    TStringList lines;
    load(lines, Source);
    return lines.ToQStringList();
}

// Piece counts from 1, unlike QString::section, so 2 is the name in "100002^Zzpatient,Alfa".
QStringList Names(const QStringList& Lines) {
    QStringList names;
    for (const QString& line : Lines)
        names += Piece(line, u'^', 2);
    return names;
}

TEST_F(PatientLists, EachSourceListsItsPatientsByName) {
    EXPECT_EQ(Loaded(LoadProviderPatients, kProvider),
              (QStringList{"100002^Zzpatient,Alfa", "100001^Zzpatient,Alpha", "100003^Zzpatient,Bravo",
                           "100005^Zzpatient,Delta", "100008^Zzpatient,Golf"}));
    EXPECT_EQ(Loaded(LoadTeamList), (QStringList{"4001^Zz Team Alpha^Dec 20, 2026", "4002^Zz Team Beta"}))
        << "a list brought up to date says when";
    EXPECT_EQ(Names(Loaded(LoadTeamPatients, qint64(4001))),
              (QStringList{"Zzpatient,Alfa", "Zzpatient,Alpha", "Zzpatient,Delta"}));
    EXPECT_EQ(Loaded(LoadPTeamList), QStringList{"4101^Zz Care Team Red"});
    EXPECT_EQ(Names(Loaded(LoadPTeamPatients, qint64(4101))), (QStringList{"Zzpatient,Bravo", "Zzpatient,Echo"}));
    EXPECT_EQ(Loaded(LoadSpecialtyList), (QStringList{"3001^General Medicine", "3002^Psychiatry"}));
    EXPECT_EQ(Names(Loaded(LoadSpecialtyPatients, qint64(3002))),
              (QStringList{"Zzpatient,Alpha", "Zzpatient,Charlie"}));
    EXPECT_EQ(Loaded(LoadWardList), (QStringList{"2101^ZZ WARD 3 NORTH", "2102^ZZ WARD 4 SOUTH"}));
    EXPECT_EQ(Loaded(LoadWardPatients, qint64(2102)), QStringList{"100006^Zzpatient,Echo^412-B"});
}

// The provider sorts his clinic by appointment time: Alpha 09:30, Alfa 10:00, Foxtrot 10:30.
TEST_F(PatientLists, AClinicShowsTodaysAppointmentsWithTheClinicsTextLast) {
    TStringList clinic;
    // Both ends of the range are "T", so only today's appointments are listed.
    LoadClinicPatients(clinic, kTherapyClinic, "T", "T");
    ASSERT_EQ(Names(clinic.ToQStringList()), (QStringList{"Zzpatient,Alpha", "Zzpatient,Alfa", "Zzpatient,Foxtrot"}));
    // The third piece is the time as shown, the fourth the same time as a number. A number drops
    // its last zero, so 09:30 ends in .093.
    EXPECT_TRUE(Piece(clinic[0], u'^', 3).startsWith("09:30  ")) << clinic[0].toStdString();
    EXPECT_TRUE(Piece(clinic[0], u'^', 4).endsWith(".093"));
    EXPECT_EQ(Piece(clinic[0], u'^', 9), "Zz Group Therapy Clinic");
    EXPECT_EQ(Piece(clinic[0], u'^', 10), "");

    EXPECT_EQ(DefaultListSource(), "ZZ GROUP THERAPY CLINIC^Clinic");
    EXPECT_EQ(DefaultListSort(), "P");
    // The provider's default source is this very clinic, so the default list must match the one
    // loaded directly, line by line.
    EXPECT_EQ(Loaded(LoadDefaultPatientList), clinic.ToQStringList());
    TStringList ranges;
    LoadClinicDateRanges(ranges);
    EXPECT_EQ(ranges[0], "T;T^Today");
    // The range used by default is separate from the choices offered, whose first entry is today
    // alone.
    EXPECT_EQ(DefaultClinicDateRange(), "T-7^T+7") << "the site's range of the demo data";
}

TEST_F(PatientLists, TheNursesDefaultIsHerWardByRoomAndBed) {
    // Defaults belong to the signed-on user, so the sign-on has to change before any of them is
    // read.
    SignOnAs("ZZDEMO,NURSE");
    EXPECT_EQ(DefaultListSource(), "ZZ WARD 3 NORTH^Ward");
    EXPECT_EQ(Loaded(LoadDefaultPatientList), QStringList{"100003^Zzpatient,Bravo^301-A"});
}

TEST_F(PatientLists, TheTopOfAllPatientsIsWhomTheUserLastWroteFor) {
    // Writing a note makes this patient the latest one the user wrote for. The list is checked for
    // being empty before first() is called, which needs at least one entry.
    CreatedNote("100006");
    const QStringList top = Loaded(LoadTopPatients);
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(top.first(), "100006^Zzpatient,Echo");
}

TEST_F(PatientLists, PersonClinicAndGroupPlacePages) {
    // A page starts beside the given text, which need not be a name itself: 1 goes forward from
    // "ZZDEMO,N" to NURSE, -1 backward to EXPIRED and then CLERK. Only the first two lines are
    // compared, so further people in the demo data do not matter.
    EXPECT_EQ(PersonListPage("ZZDEMO,N", 1).mid(0, 2),
              (QStringList{"10002^ZZDEMO,NURSE^NURSE", "10001^ZZDEMO,PROVIDER^PHYSICIAN"}));
    EXPECT_EQ(PersonListPage("ZZDEMO,N", -1).mid(0, 2),
              (QStringList{"10003^ZZDEMO,EXPIRED^PSYCHOLOGIST", "10004^ZZDEMO,CLERK^CLERK"}));
    // Asked for a date, the page lists fewer people than the one above: the nurse is not among
    // them.
    EXPECT_EQ(ProviderListPageOnDate("", 1, "3261221"),
              (QStringList{"10001^Zzdemo,Provider^Physician", "10005^Zzdemo,Student^Resident"}));
    EXPECT_EQ(ClinicListPage("", 1), (QStringList{"2001^Zz Group Therapy Clinic", "2002^Zz Mental Health Clinic",
                                                  "2003^Zz Primary Care Clinic"}));
    // With no starting text, -1 begins at the end of the list and works back.
    EXPECT_EQ(QVLocationListPage("", -1), (QStringList{"2002^ZZ MENTAL HEALTH CLINIC", "2001^ZZ GROUP THERAPY CLINIC",
                                                       "2201^ZZ GROUP ROOM A"}))
        << "from the end, the nearest first";
}

} // namespace
