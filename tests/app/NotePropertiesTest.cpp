/*
 * Opens the note properties dialog through ShowNoteProperties and checks what it offers, what it
 * refuses and what it writes back. The call returns only when the dialog has closed, so a test
 * sets up its TModalWindowAnswers first and the lambda then works the dialog from inside. Refusals
 * land in Boxes and leave the dialog open, so a lambda can correct the entry and press OK again.
 * The patient and the encounter come from the globals that SetUp fills.
 */
#include "MainFrameSession.h"
#include "ModalAnswers.h"
#include "support/QtPrinters.h"

#include "app/frmNoteProperties.h"
#include "controls/CaptionListView.h"
#include "controls/QLComboBox.h"
#include "controls/QLDateBox.h"
#include "data/oQV_PtData.h"
#include "data/rServerDate.h"
#include "data/uCore.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

// The dialog on its own, for a demo patient without consults at the group visit.
class NotePropertiesDialog : public MainFrameSession {
protected:
    void SetUp() override {
        MainFrameSession::SetUp();
        MakeMainFrame();
        auto data = std::make_unique<TPatientData>();
        data->Patient().SetDFN("100002");
        // Points into the record that SelectedPatients takes over two lines down; the move does
        // not change its address.
        Patient = &data->Patient();
        SelectedPatients.push_back(std::move(data));
        Encounter->SetLocation(2001);
        Encounter->SetDateTime(FetchServerNow());
    }
    void TearDown() override {
        // Cleared first, while the record it points to still exists.
        Patient = nullptr;
        Encounter->Clear();
        MainFrameSession::TearDown();
    }
    // The note carries an old package link, number 12, so a test can see whether OK replaces or
    // clears it and whether Cancel keeps it. TitleName is left empty for the tests that want one
    // to set.
    static TEditNoteRec NewNote(qint64 Title) {
        TEditNoteRec note;
        note.DocType = 3;
        note.IsNewNote = true;
        note.Title = Title;
        note.DateTime = FetchServerNow();
        note.Author = User->DUZ();
        note.AuthorName = User->Name();
        note.PkgIEN = 12;
        note.PkgRef = "12;OLD(";
        return note;
    }
};

TEST_F(NotePropertiesDialog, ATitleWithoutCosignerOrLinkIsTakenAsItStands) {
    TEditNoteRec note = NewNote(5001);
    // A cosigner left from before, which has to be dropped because this title shows no cosigner
    // field.
    note.Cosigner = 10002;
    TModalWindowAnswers<TfrmNoteProperties> answers({[](TfrmNoteProperties& Dialog) {
        EXPECT_EQ(Dialog.windowTitle(), "Progress Note Properties");
        EXPECT_EQ(Dialog.cboAuthor->ItemIEN(), 10001);
        EXPECT_TRUE(Dialog.cboCosigner->isHidden());
        EXPECT_TRUE(Dialog.pnlConsults->isHidden());
        EXPECT_TRUE(Dialog.pnlSurgery->isHidden());
        EXPECT_TRUE(Dialog.pnlPRF->isHidden());
        EXPECT_EQ(Dialog.cboNewTitle->ItemIEN(), 5001);
        Dialog.OKClick();
    }});
    EXPECT_TRUE(ShowNoteProperties(note, 6));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
    EXPECT_EQ(note.Title, 5001);
    // The note came without a title name, so this one was filled in by the dialog.
    EXPECT_EQ(note.TitleName, "Group Therapy");
    EXPECT_FALSE(note.IsNewNote);
    EXPECT_EQ(note.Cosigner, 0) << "no cosignature needed";
    EXPECT_EQ(note.PkgIEN, 0);
    EXPECT_TRUE(note.PkgRef.isEmpty());
}

TEST_F(NotePropertiesDialog, ASurgeryTitleNeedsItsCaseAndLinksTheNoteToIt) {
    TEditNoteRec note = NewNote(5006);
    note.TitleName = "SURGERY GROUP NOTE";
    TModalWindowAnswers<TfrmNoteProperties> answers({[this](TfrmNoteProperties& Dialog) {
        // A failed ASSERT leaves only the lambda. The dialog is then still open, and TModalAnswers
        // cancels it so that ShowNoteProperties returns.
        ASSERT_FALSE(Dialog.pnlSurgery->isHidden());
        ASSERT_EQ(Dialog.lstSurgery->Count(), 2);
        // The first OK is pressed with no case selected: it must show the box and keep the dialog
        // open for the second.
        Dialog.OKClick();
        EXPECT_EQ(Boxes.join(u'\n'), QString("Required Information: \r\nThis title requires the selection of an associated "
                                     "surgery case."));
        // Cases are listed latest first, so row 0 is 7002 and the note's reference becomes
        // "7002;VXF(".
        Dialog.lstSurgery->SetItemIndex(0);
        Dialog.OKClick();
    }});
    EXPECT_TRUE(ShowNoteProperties(note, 6));
    EXPECT_EQ(note.PkgRef, "7002;VXF(");
    EXPECT_EQ(note.PkgIEN, 7002);
}

TEST_F(NotePropertiesDialog, LeavingTheTitleListShowsWhatTheNewTitleAsksFor) {
    TEditNoteRec note = NewNote(5001);
    TModalWindowAnswers<TfrmNoteProperties> answers({[](TfrmNoteProperties& Dialog) {
        // Focus changes take effect only in an active window and once events are processed. The
        // assertion below makes sure the title list really has the focus it is about to lose.
        Dialog.activateWindow();
        Dialog.cboNewTitle->EditBox().setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Dialog.cboNewTitle->EditBox().hasFocus());
        // Setting the title alone does not touch the panels, as the next check shows. They change
        // when the focus leaves the list.
        Dialog.cboNewTitle->SetExactByIEN(5006, "SURGERY GROUP NOTE");
        EXPECT_TRUE(Dialog.pnlSurgery->isHidden());
        Dialog.cboAuthor->EditBox().setFocus();
        QCoreApplication::processEvents();
        EXPECT_FALSE(Dialog.pnlSurgery->isHidden());
        // Row 1 is the older case, 7001.
        Dialog.lstSurgery->SetItemIndex(1);
        Dialog.OKClick();
    }});
    EXPECT_TRUE(ShowNoteProperties(note, 6));
    EXPECT_EQ(note.Title, 5006);
    EXPECT_EQ(note.PkgRef, "7001;VXF(");
}

TEST_F(NotePropertiesDialog, AFlagTitleWithoutLinkableActionsRefusesANewNote) {
    TEditNoteRec note = NewNote(5004);
    note.TitleName = "PATIENT FLAG GROUP NOTE";
    TModalWindowAnswers<TfrmNoteProperties> answers({[this](TfrmNoteProperties& Dialog) {
        ASSERT_FALSE(Dialog.pnlPRF->isHidden());
        EXPECT_EQ(Dialog.lblPRF->text(), "No Linkable Actions for this Patient and/or Title.");
        Dialog.OKClick();
        EXPECT_EQ(Boxes.join(u'\n'), QString("Required Information: \r\nNotes of this title require the selection of a "
                                     "patient record flag action."));
        // OK was refused, so the lambda has to end the dialog itself.
        Dialog.SetModalResult(mrCancel);
    }});
    // A copy taken before the call, to compare with after Cancel.
    const TEditNoteRec before = note;
    EXPECT_FALSE(ShowNoteProperties(note, 6));
    EXPECT_EQ(note.Title, before.Title);
    EXPECT_TRUE(note.IsNewNote) << "Cancel leaves the note as it was";
    EXPECT_EQ(note.PkgRef, before.PkgRef);
}

TEST_F(NotePropertiesDialog, APatientsUnresolvedConsultsAreOfferedWhateverTheTitle) {
    // Replaces the patient from SetUp. Clearing the group destroys that record, so Patient has to
    // be set again before the dialog opens.
    SelectedPatients.clear();
    auto data = std::make_unique<TPatientData>();
    data->Patient().SetDFN("100001");
    Patient = &data->Patient();
    SelectedPatients.push_back(std::move(data));
    TEditNoteRec note = NewNote(5001);
    TModalWindowAnswers<TfrmNoteProperties> answers({[this](TfrmNoteProperties& Dialog) {
        // The first test uses the same title, 5001, and finds this panel hidden. The difference is
        // the patient, who has an unresolved consult.
        ASSERT_FALSE(Dialog.pnlConsults->isHidden());
        ASSERT_EQ(Dialog.lstRequests->Count(), 1) << "the pending request only";
        Dialog.OKClick();
        EXPECT_EQ(Boxes.join(u'\n'), QString("Required Information: \r\nThis title requires the selection of an associated "
                                     "consult request."));
        Dialog.lstRequests->SetItemIndex(0);
        Dialog.OKClick();
    }});
    EXPECT_TRUE(ShowNoteProperties(note, 6));
    EXPECT_EQ(note.PkgRef, "6003;BLO(123,");
}

} // namespace
