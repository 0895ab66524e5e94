// The visit type page inside the editor, against halvod: the visit-related answers the user
// gives on it are what the encounter saves.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fVisitRelated.h"

#include "controls/QLCheckBox.h"
#include "data/uCore.h"

#include <QPushButton>

TEST_F(EditorSession, TheQuestionsShowTheStoredAnswersAndSaveTheGivenOnes) {
    TPatientData& alpha = AddGroupPatient(kAlpha);
    alpha.JOVData->SetSCRelated(0);
    alpha.JOVData->SetAORelated(1); // the patient may not be asked this
    SaveEarlierEncounter(alpha, kGroupVisit, {"10001^ZZDEMO,PROVIDER"});
    UsePatient(kAlpha);
    Loaded(alpha.PtNote.NoteIEN)->CopyJOVData(EncounterData());
    ASSERT_EQ(EncounterData().AORelated(), 1);
    TRelatedAnswers shown{};
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&shown](TfrmEncounterFrame&) {
        TfraVisitRelated& questions = *frmVisitType->fraVisitRelated;
        shown = questions.GetRelated();
        questions.YesBox(rqMST)->click();
        frmVisitType->btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    EXPECT_EQ(shown, (TRelatedAnswers{0, -1, -1, -1, -1, -1, 1, -1, -1})) << "combat starts at yes";
    const std::unique_ptr<TJOVData> held = Loaded(alpha.PtNote.NoteIEN);
    EXPECT_EQ(held->SCRelated(), 0);
    EXPECT_EQ(held->MSTRelated(), 1);
    EXPECT_EQ(held->CVRelated(), 1);
}
