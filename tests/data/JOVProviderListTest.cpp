// The providers of an encounter: one primary, unique numbers, lines kept for deletion.
#include "ClinicalSession.h"

#include "data/JOVData.h"
#include "data/JOVProviderList.h"
#include "data/uCore.h"

namespace {

class JOVProviders : public ClinicalSession {
protected:
    void SetUp() override {
        ClinicalSession::SetUp();
        // Counts how often the list reports a change of primary. The listener holds a pointer to
        // the fixture, and Assign hands it on, so a copied list must not outlive the fixture.
        List.OnPrimaryChanged = [this](TObject*) { ++Fired; };
    }
    TJOVProviderList List;
    int Fired = 0;
};

TEST_F(JOVProviders, AddTakesNumberedLinesReplacesByNumberAndMovesThePrimaryOnce) {
    // A null character inside the number: code that stops at it would read 10 and take the line
    // for a valid provider. Every line tried below must be refused with -1 and leave the list
    // empty.
    const QString withNul = QString("PRV^10") + QChar(u'\0') + "01^^^Nobody^1";
    for (const QString& line : {QString("PRV^^^^Nobody^"), QString("PRV^0^^^Nobody^1"), QString("PRV^x^^^Nobody^1"),
                                QString("PRV^-4^^^Nobody^1"), QString("PRV^+10001^^^Nobody^1"), "PRV^" + QString(20, '0') + "99^^^Nobody^1", withNul})
        EXPECT_EQ(List.Add(line), -1) << line.toStdString();
    EXPECT_EQ(List.Count(), 0);

    EXPECT_EQ(List.AddProvider("10001", "ZZDEMO,PROVIDER", false), 0);
    // The result is the index of the line. Only this call fires the event, as the first provider
    // was added without the primary mark.
    EXPECT_EQ(List.AddProvider("10002", "ZZDEMO,NURSE", true), 1);
    EXPECT_EQ(Fired, 1);
    EXPECT_EQ(List.Strings(0), "PRV^10001^^^ZZDEMO,PROVIDER^");
    EXPECT_EQ(List.Strings(1), "PRV^10002^^^ZZDEMO,NURSE^1");

    EXPECT_EQ(List.Add("PRV^10001^^^Provider again^1"), 0) << "the same number is replaced";
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(Fired, 2) << "once for the move, not again for the mark taken from the other line";
    EXPECT_EQ(List.PrimaryIdx(), 0);
    EXPECT_EQ(List.Strings(1), "PRV^10002^^^ZZDEMO,NURSE^");
    EXPECT_EQ(List.PrimaryIEN(), 10001);

    EXPECT_EQ(List.Add("PRV^10001^^^Provider again^1"), 0);
    EXPECT_EQ(Fired, 2) << "the primary did not change";
    // An index of -1 means no primary: the mark is taken off, the number reads 0, and the event
    // fires because this too is a change.
    List.SetPrimaryIdx(-1);
    EXPECT_EQ(List.PrimaryIdx(), -1);
    EXPECT_EQ(List.PrimaryIEN(), 0);
    EXPECT_EQ(Fired, 3);
}

TEST_F(JOVProviders, MergeMarksWhatTheOtherListLacksForDeletion) {
    List.AddProvider("10001", "A", false);
    List.AddProvider("10005", "C", true);
    TJOVProviderList edited;
    edited.AddProvider("10001", "A", true);
    edited.AddProvider("10002", "B", false);
    // Provider 10001 is in both lists and takes the primary mark from the edited one. 10005 is
    // missing there, so it stays in its place with the tag PRV- and loses its mark. 10002 is new
    // and goes to the end.
    List.Merge(edited);
    EXPECT_EQ(List.ToQStringList(), QStringList({"PRV^10001^^^A^1", "PRV-^10005^^^C^", "PRV^10002^^^B^"}));
    EXPECT_TRUE(List.GetProviderData(1).Delete);
    EXPECT_EQ(List.GetProviderData(0).IEN, 10001);
    EXPECT_TRUE(List.GetProviderData(0).Primary);
    EXPECT_EQ(List.GetProviderData(2).Name, "B");
}

TEST_F(JOVProviders, ADeletedLineKeepsItsPrimaryMarkUntilAnotherTakesIt) {
    List.AddProvider("10001", "A", true);
    // Changes the tag directly, without Merge, so the primary mark is untouched and no event
    // fires. The two events counted below come from adding the line and from deleting it.
    List.SetStrPiece(0, 1, "PRV-");
    EXPECT_EQ(List.PrimaryIdx(), 0);
    List.Delete(0);
    EXPECT_EQ(Fired, 2) << "deleting the primary line tells";
}

TEST_F(JOVProviders, DiagnosesAreCreditedToTheEncountersProviderThenTheUserThenThePrimary) {
    Encounter->SetProvider(kNurse);
    // Being the encounter's provider is not enough, as only providers in the list are considered.
    // They are added in reverse order of preference, so each new one takes over from the last: the
    // primary, then the user, then the nurse.
    EXPECT_EQ(List.JOVProvider(), 0);
    List.AddProvider("10005", "ZZDEMO,STUDENT", true);
    EXPECT_EQ(List.JOVProvider(), 10005);
    List.AddProvider(QString::number(User->DUZ()), "ZZDEMO,PROVIDER", false);
    EXPECT_EQ(List.JOVProvider(), User->DUZ());
    List.AddProvider(QString::number(kNurse), "ZZDEMO,NURSE", false);
    EXPECT_EQ(List.JOVProvider(), kNurse);
    EXPECT_EQ(List.JOVProviderName(), "ZZDEMO,NURSE");
}

TEST_F(JOVProviders, AssignCarriesTheCandidatesAndTheEvent) {
    List.AddProvider("10001", "A", true);
    TJOVProviderList copy;
    copy.Assign(List);
    EXPECT_EQ(copy.ToQStringList(), List.ToQStringList());
    copy.SetPrimaryIdx(-1);
    // One event came from adding to the original and one from this change, so Assign itself fires
    // none.
    EXPECT_EQ(Fired, 2) << "the copy tells the same listener";
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
}

TEST_F(JOVProviders, TheUserWhoIsTheDefaultProviderBecomesPrimaryAtOnce) {
    TJOVData data;
    data.SetUseEncounter(true);
    // The list is still empty, so nothing stands in the way of adding the user as primary, which
    // fires the single event counted below.
    InitPendingProviders(List, data);
    EXPECT_EQ(List.PendingIEN(false), User->DUZ());
    EXPECT_EQ(List.PendingName(false), "ZZDEMO,PROVIDER");
    EXPECT_EQ(List.PendingIEN(true), 0) << "the default is the user, taken at once";
    EXPECT_EQ(List.PrimaryIEN(), User->DUZ());
    EXPECT_EQ(Fired, 1);
}

TEST_F(JOVProviders, AnEncounterWithAPrimaryProviderKeepsHimWhenTheUserIsTheDefault) {
    List.AddProvider("10001", "ZZDEMO,PROVIDER", false);
    List.AddProvider("10005", "ZZDEMO,STUDENT", true);
    // Adding the primary has already fired the event, so the count starts again to show only what
    // InitPendingProviders does.
    Fired = 0;
    TJOVData data;
    data.SetUseEncounter(true);
    InitPendingProviders(List, data);
    EXPECT_EQ(List.PrimaryIEN(), 10005);
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(Fired, 0);
    EXPECT_EQ(List.PendingIEN(false), User->DUZ()) << "still offered";
}

TEST_F(JOVProviders, AnInactiveProviderIsNoCandidate) {
    Encounter->SetLocation(2002); // its default provider, the student, is inactive
    Encounter->SetProvider(10005);
    TJOVData data;
    data.SetUseEncounter(true);
    InitPendingProviders(List, data);
    EXPECT_EQ(List.PendingIEN(false), User->DUZ()) << "the encounter's provider is inactive: the user instead";
    EXPECT_EQ(List.PendingIEN(true), 0);
    EXPECT_EQ(List.Count(), 0);
    QString reason;
    InvalidProviderReason(reason, data.PersonClassDate(), 10005);
    EXPECT_EQ(reason, " does not have an active person class.");
    InvalidProviderReason(reason, data.PersonClassDate(), User->DUZ());
    // For a valid provider the reason is overwritten with an empty string, so text from the call
    // before does not linger.
    EXPECT_EQ(reason, "");
}

} // namespace
