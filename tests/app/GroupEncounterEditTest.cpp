// The group note page's encounter actions reach the editor, as in the program.
#include "MainFrameSession.h"
#include "ModalAnswers.h"

#include "app/EncounterEditorEntry.h"
#include "app/fQV_Encounter.h"
#include "app/fQV_GroupEncounter.h"
#include "app/fQV_PtSel.h"
#include "app/frmNoteProperties.h"
#include "controls/CaptionListView.h"
#include "controls/QLComboBox.h"
#include "controls/TabSet.h"
#include "data/JOVData.h"
#include "data/oQV_PtData.h"
#include "data/uCore.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "net/QLNet.h"
#include "net/ServerDates.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Runs the group note page together with the real encounter editor. The editor has to be set up
// and connected for the whole suite before a page action can open it.
class GroupEncounterEdit : public MainFrameSession {
protected:
    static void SetUpTestSuite() {
        // The base session comes first on the way in and last on the way out, so the editor's
        // module lives entirely inside it.
        MainFrameSession::SetUpTestSuite();
        InitEncounterFrameModule();
        ConnectEncounterEditor();
    }
    static void TearDownTestSuite() {
        FinalizeEncounterFrameModule();
        MainFrameSession::TearDownTestSuite();
    }
    void SetUp() override {
        MainFrameSession::SetUp();
        // Fixes the server's clock: 326 counts the years from 1700, so this is 21 December 2026,
        // and .1 is ten o'clock. The cached time must go too, or the client could go on with the
        // earlier one.
        RemoteCall("XTEST SET CLOCK", {QStringLiteral("3261221.1")});
        ResetServerClockCache();
    }

    // The group at the group therapy clinic with its notes made.
    TfrmQVEncounter& GroupWithNotes(const QStringList& DFNs) {
        TfrmQVEncounter& page = OpenGroupAtClinic(DFNs);
        // Confirms the properties dialog, and has to be in place before the action that opens it.
        TModalWindowAnswers<TfrmNoteProperties> properties({[](TfrmNoteProperties& Dialog) { Dialog.OKClick(); }});
        page.actNewNote->trigger();
        EXPECT_TRUE(page.NotesCreated());
        return page;
    }
};

TEST_F(GroupEncounterEdit, NewEncounterForTheGroupSavesEveryPatientsEncounterAndShowsIt) {
    TfrmQVEncounter& page = GroupWithNotes({"100002", "100008"});
    TModalWindowAnswers<TfrmEncounterFrame> editor({[](TfrmEncounterFrame& Frame) {
        // The expected text is 40 characters long with its two closing blanks; what follows it in
        // the title is not compared.
        EXPECT_EQ(Frame.windowTitle().left(40), QStringLiteral("Encounter Form for Group of 2 Patients  "));
        TJOVProc visitType;
        visitType.Code = "90853";
        visitType.Category = "GROUP VISITS";
        visitType.Narrative = "GROUP PSYCHOTHERAPY";
        visitType.Quantity = 1;
        // Puts the visit type into the editor's shared data directly, then accepts the page, as if
        // the user had picked it there.
        EncounterVisitType().Assign(&visitType);
        frmVisitType->btnOK->click();
    }});
    page.actNewEncounter->trigger();
    EXPECT_EQ(editor.Shown(), 1);
    EXPECT_TRUE(page.EncountersCreated()) << Boxes.join('\n').toStdString();
    for (const auto& patient : SelectedPatients) {
        // A fresh object is filled from each patient's note, so the check doesn't lean on what the
        // page already holds.
        TJOVData held;
        held.JOVForNote(patient->PtNote.NoteIEN, nullptr);
        EXPECT_EQ(held.VisitType().Code, QStringLiteral("90853")) << patient->Patient().DFN().toStdString();
    }
    EXPECT_TRUE(page.txtJOVData->toPlainText().contains("GROUP PSYCHOTHERAPY")) << page.txtJOVData->toPlainText().toStdString();
}

TEST_F(GroupEncounterEdit, OnePatientsEncounterOpensForHimAlone) {
    TfrmQVEncounter& page = GroupWithNotes({"100002", "100008"});
    // The action switches over, and the page opened in group mode, so one trigger leads to single
    // patients.
    page.actForAllPatients->trigger();
    ASSERT_FALSE(ForAllPatients);
    // Row 1 is the second patient of the group, the one named in the caption below.
    page.lstPatients->setCurrentRow(1);
    QString caption;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&caption](TfrmEncounterFrame& Frame) {
        caption = Frame.windowTitle();
        EXPECT_EQ(Frame.TabControl->count(), 9) << "the GAF tab needs the mental health clinic";
        // Cancelling is enough to end the modal editor, since this test looks at what opens and
        // not at what is saved.
        frmVisitType->btnCancel->click();
    }});
    page.actNewEncounter->trigger();
    EXPECT_EQ(editor.Shown(), 1);
    EXPECT_TRUE(caption.startsWith("Encounter Form for ZZPATIENT,GOLF  ")) << caption.toStdString();
}

} // namespace
