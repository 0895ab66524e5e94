// The visit type page inside the editor, against halvod: the visit-related answers the user
// gives on it are what the encounter saves.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fVisitRelated.h"

#include "controls/QLCheckBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "data/JOVItems.h"
#include "data/uCore.h"

#include <QPushButton>
#include <QTest>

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

namespace {

void OpenSection(int Row) {
    frmVisitType->lstVTypeSection->SetItemIndex(Row);
    frmEncounterFrame->SectionClick(VisitTypeSectionTag);
}

QStringList CheckedModifiers() {
    QStringList checked;
    for (int i = 0; i < frmVisitType->lbMods->Count(); ++i)
        if (frmVisitType->lbMods->Checked(i))
            checked += frmVisitType->lbMods->Items().Get(i);
    return checked;
}

} // namespace

TEST_F(EditorSession, AVisitLineBecomesTheVisitTypeWithItsDefaultModifiers) {
    TPatientData& alpha = AddGroupPatient(kAlpha);
    SaveEarlierEncounter(alpha, QString(), {"10001^ZZDEMO,PROVIDER"});
    UsePatient(kAlpha);
    Loaded(alpha.PtNote.NoteIEN)->CopyJOVData(EncounterData());
    QString first, second;
    QStringList firstChecked, secondChecked;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        TQLListBox& visits = *frmVisitType->lbxVisits;
        // From the section list, so that no visit line is current before the click.
        frmVisitType->lstVTypeSection->setFocus();
        OpenSection(0);
        ASSERT_EQ(visits.Count(), 2);
        EXPECT_FALSE(visits.Checked(0));
        ClickCheck(visits, 0);
        EXPECT_TRUE(visits.Checked(0));
        first = EncounterVisitType().Code + u'^' + EncounterVisitType().Category + u'^' +
                EncounterVisitType().Narrative + u'^' + QString::number(EncounterVisitType().Quantity) + u'^' +
                QString::number(EncounterVisitType().ProcProvider) + u'^' + EncounterVisitType().Modifiers;
        firstChecked = CheckedModifiers();
        OpenSection(1);
        ClickCheck(visits, 0);
        second = EncounterVisitType().Code + u'^' + EncounterVisitType().Modifiers;
        secondChecked = CheckedModifiers();
        frmVisitType->btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    EXPECT_EQ(first, "90853^GROUP VISITS^GROUP PSYCHOTHERAPY^1^10001^102;");
    EXPECT_EQ(firstChecked, QStringList{"102^Distinct Procedural Service^59"});
    EXPECT_EQ(second, "99213^101;") << "only the second line's defaults";
    EXPECT_EQ(secondChecked, QStringList{"101^Significant, Separate E/M Service^25"});
    const std::unique_ptr<TJOVData> held = Loaded(alpha.PtNote.NoteIEN);
    EXPECT_EQ(held->VisitType().Code, "99213");
    EXPECT_EQ(held->VisitType().Modifiers, "101;");
}

// Reopened, the page shows exactly what was stored: a visit type stored without modifiers
// shows none, though its line has defaults; a modifier the user checks is kept.
TEST_F(EditorSession, AStoredVisitTypeShowsExactlyItsModifiersAndKeepsTheUsersChecks) {
    TPatientData& alpha = AddGroupPatient(kAlpha);
    SaveEarlierEncounter(alpha, kIndividualVisit, {"10001^ZZDEMO,PROVIDER"});
    UsePatient(kAlpha);
    Loaded(alpha.PtNote.NoteIEN)->CopyJOVData(EncounterData());
    QStringList checked;
    int listed = 0;
    bool lineChecked = false;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        lineChecked = frmVisitType->lbxVisits->Checked(frmVisitType->lbxVisits->ItemIndex());
        listed = frmVisitType->lbMods->Count();
        checked = CheckedModifiers();
        ClickCheck(*frmVisitType->lbMods, 0);
        frmVisitType->btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    EXPECT_TRUE(lineChecked);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(checked, QStringList());
    const std::unique_ptr<TJOVData> held = Loaded(alpha.PtNote.NoteIEN);
    EXPECT_EQ(held->VisitType().Code, "99213");
    EXPECT_EQ(held->VisitType().Modifiers, "101;") << "the modifier the user checked";
}
