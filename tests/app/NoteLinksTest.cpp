/*
 * Asks for surgery cases, flag actions, document creation and user status, and compares the
 * replies with the demo data. SetUp adds the main window to the base session. Choose sets the
 * global Patient, which LoadSurgeryCases depends on because it is given only the list to fill; the
 * flag and document calls take the patient's DFN as an argument instead.
 */
#include "MainFrameSession.h"

#include "app/PRFActions.h"
#include "app/uSurgery.h"
#include "data/oQV_PtData.h"
#include "data/rCosigner.h"
#include "data/rPEK.h"
#include "data/uCore.h"

namespace {

// What a note can be linked to, and who may not take or cosign one, as the demo data has them.
class NoteLinks : public MainFrameSession {
protected:
    void SetUp() override {
        MainFrameSession::SetUp();
        MakeMainFrame();
    }
    void TearDown() override {
        // Patient points into a record owned by SelectedPatients, so it is cleared before the base
        // class takes the session down.
        Patient = nullptr;
        MainFrameSession::TearDown();
    }
    void Choose(const QString& DFN) {
        auto data = std::make_unique<TPatientData>();
        data->Patient().SetDFN(DFN);
        // The pointer stays good after the move below, since moving a unique_ptr leaves the record
        // where it is.
        Patient = &data->Patient();
        SelectedPatients.push_back(std::move(data));
    }
};

TEST_F(NoteLinks, SurgeryCasesComeLatestFirstWithTheirDates) {
    EXPECT_TRUE(ShowSurgeryTab());
    EXPECT_TRUE(IsSurgeryTitle(5006));
    EXPECT_FALSE(IsSurgeryTitle(5001));
    EXPECT_FALSE(IsSurgeryTitle(0));
    Choose("100002");
    TStringList cases;
    // This line must be gone afterwards: loading replaces the list's content and does not add to
    // it.
    cases.Add("left over");
    LoadSurgeryCases(cases);
    EXPECT_EQ(cases.ToQStringList(), (QStringList{"7002^CARPAL TUNNEL RELEASE^Dec 04,26 13:00^ZZDEMO,PROVIDER",
                                                  "7001^KNEE ARTHROSCOPY^Nov 20,26 08:30^ZZDEMO,PROVIDER"}));
    Choose("100001");
    LoadSurgeryCases(cases);
    // A patient without cases yields one line with -1 as its number, not an empty list.
    EXPECT_EQ(cases.ToQStringList(), QStringList{"-1^No Cases Found"});
}

TEST_F(NoteLinks, FlagActionsOfThePatientAndTitle) {
    TPRFActions actions;
    actions.Load("100001", 5004);
    // An assertion, because the rows read below must exist.
    ASSERT_EQ(actions.Count(), 2);
    EXPECT_EQ(actions.RowColumns(0), (QStringList{"BEHAVIORAL", "Nov 15, 2026", "NEW ASSIGNMENT", "No"}));
    EXPECT_EQ(actions.RowColumns(1), (QStringList{"BEHAVIORAL", "Dec 01, 2026", "CONTINUE", "Yes"}));
    EXPECT_EQ(actions.GetPRF_IEN(1), 81);
    EXPECT_EQ(actions.GetActionIEN(0), "8001");
    EXPECT_FALSE(actions.SelActionHasNote(0));
    EXPECT_TRUE(actions.SelActionHasNote(1));
    // The same object is loaded again, so the two earlier rows have to go.
    actions.Load("100001", 5001);
    EXPECT_EQ(actions.Count(), 0) << "another title documents none";
    actions.Load("100002", 5004);
    EXPECT_EQ(actions.Count(), 0) << "a patient without flag actions";
}

TEST_F(NoteLinks, ARecordClosedToNotesRefusesWithItsReasonAndAnInactiveUserIsNamed) {
    TEditNoteRec note;
    note.Title = 5001;
    note.Author = User->DUZ();
    note.DateTime = 3261221.1;
    Encounter->SetLocation(2001);
    Encounter->SetDateTime(3261221.1);
    TCreatedDoc created;
    CreateDocument(created, note, "100005");
    // A refusal shows as IEN 0, with the reason in ErrorText.
    EXPECT_EQ(created.IEN, 0);
    EXPECT_EQ(created.ErrorText, "The record of this patient is closed to new notes.");
    EXPECT_TRUE(IsUserInactive("10003"));
    EXPECT_FALSE(IsUserInactive("10001"));
}

} // namespace
