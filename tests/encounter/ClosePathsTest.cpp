// Every way out of the editor for one patient, against halvod.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fJOVProvider.h"

#include "common/MessageBox.h"
#include "data/rJOV.h"
#include "data/uCore.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

enum class TWayOut { CloseButton, OK, Esc };

// One way of closing the editor and what must come of it. The test sets up the two provider
// conditions, closes the window by Way and compares Result, Boxes and Saves.
struct TCloseCase {
    const char* Name;
    TWayOut Way;
    // Given only to the box titled "Save Changes?"; another box gets mrOk, so the value plays no
    // part in rows that expect no such question.
    int SaveChangesAnswer;
    // No primary provider at the start: the location has no default provider.
    bool NoPrimary;
    // A provider who is not primary is on the encounter, so it needs one.
    bool NeedsProvider;
    bool Result;
    // The boxes in the order shown, each as "title: message", compared in full.
    QStringList Boxes;
    int Saves;
};

// GoogleTest finds this by the argument's type and shows the row's name in a failure instead of
// its bytes.
void PrintTo(const TCloseCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

const QString kSaveChanges = QStringLiteral("Save Changes?: Save Changes?");
const QString kMissingPrimary = QStringLiteral(
    "Missing Primary Provider for Encounter: A primary encounter provider must be selected before encounter data "
    "can\r\nbe saved.  Select the Primary Encounter Provider on the VISIT TYPE tab.\r\nOtherwise, press <Cancel> to "
    "quit without saving data.");

const TCloseCase kCloseCases[] = {
    {"close button, No", TWayOut::CloseButton, mrNo, false, false, false, {kSaveChanges}, 0},
    {"close button, Yes", TWayOut::CloseButton, mrYes, false, false, true, {kSaveChanges}, 1},
    {"OK", TWayOut::OK, mrYes, false, false, true, {}, 1},
    {"Esc", TWayOut::Esc, mrYes, false, false, false, {}, 0},
    {"no primary and nothing that needs one", TWayOut::OK, mrYes, true, false, true, {}, 1},
    {"no primary but a provider: refused, then cancelled", TWayOut::OK, mrYes, true, true, false, {kMissingPrimary}, 0},
};

class ClosePaths : public EditorSession, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(ClosePaths, ResultQuestionsAndSaves) {
    const TCloseCase& c = GetParam();
    if (c.NoPrimary) {
        // Both places a primary could come from are emptied: the location's default and the
        // encounter's provider. TearDown gives the location its default back.
        SetLocationPrompt(kTherapyClinic, 1, false, 0);
        Encounter->SetProvider(0);
    }
    TPatientData& alpha = AddGroupPatient(kAlpha);
    UsePatient(kAlpha);
    alpha.JOVData->CopyJOVData(EncounterData());
    SetMessageDialogPresenter([this, &c](TMessageDialog& Dialog) {
        Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
        return Dialog.windowTitle() == QStringLiteral("Save Changes?") ? c.SaveChangesAnswer : int(mrOk);
    });
    // The user is asked about once he is needed, and says No.
    std::optional<TModalWindowAnswers<TfrmJOVProvider>> providerDialogs;
    // The optional keeps the answers alive past this block, until the editor has closed.
    if (c.NeedsProvider)
        providerDialogs.emplace(std::vector<TModalWindowAnswers<TfrmJOVProvider>::TAnswer>{
            [](TfrmJOVProvider& Dialog) { Dialog.btnNo->click(); }});
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&c](TfrmEncounterFrame& Frame) {
        // Added with the window already open; false makes him not primary, so OK finds a provider
        // but no primary one.
        if (c.NeedsProvider)
            EncounterProviders().AddProvider(QStringLiteral("10005"), QStringLiteral("ZZDEMO,STUDENT"), false);
        switch (c.Way) {
        case TWayOut::CloseButton:
            Frame.close();
            break;
        case TWayOut::OK:
            frmVisitType->btnOK->click();
            break;
        case TWayOut::Esc:
            // The key goes where a keyboard would send it, or to the window itself when no widget
            // has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &Frame, Qt::Key_Escape);
            break;
        }
        // A refused close leaves the window open: the user gives up.
        if (Frame.isVisible())
            frmVisitType->btnCancel->click();
    }});
    // Taken after the setup, so that only the editor's own saves are counted.
    const int mark = CallLogMark();

    EXPECT_EQ(EditEncounter(EncounterData(), false), c.Result);

    EXPECT_EQ(Boxes, c.Boxes);
    EXPECT_EQ(SaveListsSince(mark).size(), c.Saves);
    EXPECT_EQ(frmEncounterFrame, nullptr);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ClosePaths, ::testing::ValuesIn(kCloseCases));

// The fault is armed and the caches are emptied before OK, so the click has to ask the server
// again and meets the error. The exception must pass out of EditEncounter with both window
// pointers null again.
TEST_F(EditorSession, AServerErrorInsideTheWindowReachesTheCallerAndFreesTheWindow) {
    AddGroupPatient(kAlpha);
    UsePatient(kAlpha);
    SelectedPatients.front()->JOVData->CopyJOVData(EncounterData());
    TModalWindowAnswers<TfrmEncounterFrame> editor({[](TfrmEncounterFrame&) {
        FaultNext(QStringLiteral("QLWJOV ALWAYS CHECKOUT"), QStringLiteral("ERROR"));
        EncounterProviders().SetPrimaryIdx(-1);
        ResetJOVRunCaches();
        frmVisitType->btnOK->click();
    }});
    EXPECT_ANY_THROW(EditEncounter(EncounterData(), false));
    EXPECT_EQ(frmEncounterFrame, nullptr);
    EXPECT_EQ(frmVisitType, nullptr);
}

} // namespace
