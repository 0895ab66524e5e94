// The visit type page inside the editor, against halvod: the visit-related answers the user
// gives on it are what the encounter saves.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fVisitRelated.h"

#include "common/Pieces.h"
#include "controls/QLCheckBox.h"
#include "controls/QLComboBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "data/JOVItems.h"
#include "data/JOVProviderList.h"
#include "data/uCore.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// The pattern here is shared by the tests that follow: EditEncounter runs the modal editor, the
// lambda given to TModalWindowAnswers acts while that window is open, and what it copies into
// locals is asserted after the editor has closed.
TEST_F(EditorSession, TheQuestionsShowTheStoredAnswersAndSaveTheGivenOnes) {
    TPatientData& alpha = AddGroupPatient(kAlpha);
    alpha.JOVData->SetSCRelated(0);
    alpha.JOVData->SetAORelated(1); // the patient may not be asked this
    SaveEarlierEncounter(alpha, kGroupVisit, {"10001^ZZDEMO,PROVIDER"});
    UsePatient(kAlpha);
    Loaded(alpha.PtNote.NoteIEN)->CopyJOVData(EncounterData());
    // Guards the setup: the stored answer 1 really reached the encounter, so its absence from the
    // page's answers below comes from the page and not from the load.
    ASSERT_EQ(EncounterData().AORelated(), 1);
    TRelatedAnswers shown{};
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&shown](TfrmEncounterFrame&) {
        TfraVisitRelated& questions = *frmVisitType->fraVisitRelated;
        // Read before the click, so the array holds the opening state. MST is therefore still -1
        // here, although 1 is saved for it later.
        shown = questions.GetRelated();
        questions.YesBox(rqMST)->click();
        frmVisitType->btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    // Only the first and seventh places differ from -1: the stored 0 for SC and the yes for
    // combat. The AO answer of 1 that was stored is not among them.
    EXPECT_EQ(shown, (TRelatedAnswers{0, -1, -1, -1, -1, -1, 1, -1, -1})) << "combat starts at yes";
    // Loaded again by note after the save, so the checks look at what was stored and not at the
    // object the editor worked on.
    const std::unique_ptr<TJOVData> held = Loaded(alpha.PtNote.NoteIEN);
    EXPECT_EQ(held->SCRelated(), 0);
    EXPECT_EQ(held->MSTRelated(), 1);
    EXPECT_EQ(held->CVRelated(), 1);
}

namespace {

// SectionClick is handed just the section's tag, not a row, so the row has to be selected before
// the call.
void OpenSection(int Row) {
    frmVisitType->lstVTypeSection->SetItemIndex(Row);
    frmEncounterFrame->SectionClick(VisitTypeSectionTag);
}

// Gives the whole text of each checked row in list order, for example "102^Distinct Procedural
// Service^59". It reads the live page, so it is called from inside the editor's lambda.
QStringList CheckedModifiers() {
    QStringList checked;
    for (int i = 0; i < frmVisitType->lbMods->Count(); ++i)
        if (frmVisitType->lbMods->Checked(i))
            checked += frmVisitType->lbMods->Items().Get(i);
    return checked;
}

} // namespace

// Two lines from two sections are checked one after the other. The second must replace the first
// as the visit type and bring its own modifiers, without keeping any from the first.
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
        // Taken now because the click in the next section replaces the visit type. The joined
        // fields make one comparison cover code, category, narrative, quantity, provider and
        // modifiers.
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

    // The quantity becomes 1 and the provider is 10001, the one the encounter was saved with.
    // Modifiers are held as their numbers, each closed by a semicolon, so the row "102^Distinct
    // Procedural Service^59" appears as "102;".
    EXPECT_EQ(first, "90853^GROUP VISITS^GROUP PSYCHOTHERAPY^1^10001^102;");
    EXPECT_EQ(firstChecked, QStringList{"102^Distinct Procedural Service^59"});
    // Had the first line's modifier stayed, 102 would be in this text as well.
    EXPECT_EQ(second, "99213^101;") << "only the second line's defaults";
    EXPECT_EQ(secondChecked, QStringList{"101^Significant, Separate E/M Service^25"});
    const std::unique_ptr<TJOVData> held = Loaded(alpha.PtNote.NoteIEN);
    EXPECT_EQ(held->VisitType().Code, "99213");
    EXPECT_EQ(held->VisitType().Modifiers, "101;");
}

// Reopened, the page shows exactly what was stored: a visit type stored without modifiers
// shows none, though its line has defaults; a modifier the user checks is kept.
TEST_F(EditorSession, AStoredVisitTypeShowsExactlyItsModifiersAndKeepsTheUsersChecks) {
    // Unlike a click on a visit line, opening the page on a stored visit type must not apply the
    // line's default modifiers.
    TPatientData& alpha = AddGroupPatient(kAlpha);
    SaveEarlierEncounter(alpha, kIndividualVisit, {"10001^ZZDEMO,PROVIDER"});
    UsePatient(kAlpha);
    Loaded(alpha.PtNote.NoteIEN)->CopyJOVData(EncounterData());
    QStringList checked;
    int listed = 0;
    bool lineChecked = false;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        // The current row is the one the page chose on opening, so this shows that the stored
        // visit was both found and checked.
        lineChecked = frmVisitType->lbxVisits->Checked(frmVisitType->lbxVisits->ItemIndex());
        // One modifier listed while none is checked proves that the default is offered but not
        // applied. An empty list would prove nothing.
        listed = frmVisitType->lbMods->Count();
        checked = CheckedModifiers();
        // Row 0 is the single modifier listed, which is why the saved text below is exactly
        // "101;".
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

namespace {

QStringList ProviderLines() {
    QStringList lines;
    for (int i = 0; i < frmVisitType->lbProviders->Count(); ++i)
        lines += frmVisitType->lbProviders->Items().Get(i);
    return lines;
}

// With nothing selected the index is negative, so an empty string is returned instead of reading a
// row.
QString SelectedProvider() {
    const int index = frmVisitType->lbProviders->ItemIndex();
    return index < 0 ? QString() : Piece(frmVisitType->lbProviders->Items().Get(index), u'^', 1);
}

// Matches on the number in the first piece, so the " (Primary)" mark on a line does not matter. If
// no line matches, the selection stays as it was.
void SelectProvider(const QString& IEN) {
    for (int i = 0; i < frmVisitType->lbProviders->Count(); ++i)
        if (Piece(frmVisitType->lbProviders->Items().Get(i), u'^', 1) == IEN)
            frmVisitType->lbProviders->SetItemIndex(i);
}

} // namespace

// The page's providers are the encounter's: the combo starts at the location's default
// provider, a provider added from it is selected, Primary moves the mark, Remove takes the
// provider off; removing the primary one leaves none.
TEST_F(EditorSession, TheProvidersAreAddedMadePrimaryAndRemovedOnThePage) {
    TPatientData& alpha = AddGroupPatient(kAlpha);
    SaveEarlierEncounter(alpha, kGroupVisit, {"10001^ZZDEMO,PROVIDER"});
    UsePatient(kAlpha);
    Loaded(alpha.PtNote.NoteIEN)->CopyJOVData(EncounterData());
    qint64 start = 0;
    // The starting values here are the opposite of what is expected, so the checks fail if the
    // lambda never runs.
    bool removeAtStart = true, addAtStart = false;
    QStringList shown, added, primary, removed;
    QString selectedAdded, selectedPrimary;
    int primaryAfterRemove = 0;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        start = frmVisitType->cboPtProvider->ItemIEN();
        shown = ProviderLines();
        removeAtStart = frmVisitType->btnDelete->isEnabled();
        addAtStart = frmVisitType->btnAdd->isEnabled();
        frmVisitType->cboPtProvider->SelectByIEN(10005);
        frmVisitType->btnAdd->click();
        added = ProviderLines();
        selectedAdded = SelectedProvider();
        frmVisitType->btnPrimary->click();
        primary = ProviderLines();
        selectedPrimary = SelectedProvider();
        // Names the row to remove explicitly, so that Remove does not depend on where the Primary
        // click left the selection.
        SelectProvider("10005");
        frmVisitType->btnDelete->click();
        removed = ProviderLines();
        // Read at once, because the steps after it choose a primary provider again. Provider 10001
        // is still listed at this point, yet is not promoted: the index is -1.
        primaryAfterRemove = EncounterProviders().PrimaryIdx();
        // Back to one primary provider, so that the editor saves without asking.
        frmVisitType->cboPtProvider->SelectByIEN(10001);
        SelectProvider("10001");
        frmVisitType->btnPrimary->click();
        frmVisitType->btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    EXPECT_EQ(start, 10001) << "the location's default provider";
    EXPECT_EQ(shown, QStringList{"10001^ZZDEMO,PROVIDER (Primary)"});
    EXPECT_FALSE(removeAtStart);
    EXPECT_TRUE(addAtStart);
    // An assertion that stops the test, since added[1] is read right after it.
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(Piece(added[1], u'^', 1), "10005");
    EXPECT_FALSE(added[1].endsWith(" (Primary)"));
    EXPECT_EQ(selectedAdded, "10005");
    // The test knows only the number of the second provider, so the name is taken from the line
    // seen after Add. The mark has moved: 10001 has lost it and 10005 has gained it.
    EXPECT_EQ(primary, (QStringList{"10001^ZZDEMO,PROVIDER", Pieces(added[1], u'^', 1, 2) + " (Primary)"}));
    EXPECT_EQ(selectedPrimary, "10005");
    EXPECT_EQ(removed, QStringList{"10001^ZZDEMO,PROVIDER"});
    EXPECT_EQ(primaryAfterRemove, -1) << "removing the primary provider leaves none";
    const std::unique_ptr<TJOVData> held = Loaded(alpha.PtNote.NoteIEN);
    EXPECT_EQ(held->Providers().PrimaryIEN(), 10001);
    // A negative index means that the removed provider is not in the saved list.
    EXPECT_LT(held->Providers().IndexOfProvider("10005"), 0);
}

TEST_F(EditorSession, EveryShownVisitQuestionFitsOnThePage) {
    AddGroupPatient(kAlpha);
    UsePatient(kAlpha);
    QStringList cut;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&cut](TfrmEncounterFrame&) {
        frmVisitType->SetFontSize(12); // a larger font, as the user may choose
        // Lets the pending layout work for the new font finish, since the sizes and positions are
        // measured next.
        QApplication::processEvents();
        TfraVisitRelated& questions = *frmVisitType->fraVisitRelated;
        for (int q = 0; q < kRelatedQuestionCount; ++q) {
            QWidget* box = questions.NoBox(TRelatedQuestion(q));
            // A widget's position is relative to its own parent, so it is mapped to the panel
            // before the two rectangles are compared.
            const QRect shown(box->mapTo(frmVisitType->pnlMiddle, QPoint(0, 0)), box->size());
            // A box counts as cut if it reaches outside the panel or is squeezed below the height
            // its content needs. Questions that are not shown are passed over.
            if (box->isVisible() && (!frmVisitType->pnlMiddle->rect().contains(shown)
                                     || box->height() < box->minimumSizeHint().height()))
                cut += box->objectName();
        }
        frmVisitType->btnCancel->click();
    }});

    EditEncounter(EncounterData(), false);

    // Comparing the names instead of a count makes a failure say which boxes do not fit.
    EXPECT_EQ(cut, QStringList());
}
