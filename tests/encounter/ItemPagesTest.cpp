// The five item pages inside the editor, against halvod's code sets: a value chosen in the
// details is set on every selected row and shown as the rows share it.
#include "EditorSession.h"
#include "PageGrid.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"

#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "controls/QLCheckBox.h"
#include "controls/QLComboBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "data/JOVItems.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// One row of the value test: which page and combo to use, what to choose, and what the fields, the
// combo and the grid must hold afterwards.
struct TItemCase {
    const char* Name;
    // The address of the global and not its value, because the table is built before any editor
    // has made its pages.
    TfrmJOVItemPage** Page;
    const TItemPageKind* Kind;
    std::vector<int> Lines; // of the first section, checked in turn
    // Used as an index both in the page's DetailCombos() and in the kind's Combos, which must
    // therefore list the combos in the same order.
    int Combo;
    QString Code;
    QString Shown; // the combo's text afterwards
    QStringList Grid;
};

// GoogleTest finds this by the type's namespace and prints the case's name instead of its raw
// bytes, so it must stay beside TItemCase.
void PrintTo(const TItemCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// Code is what the item stores and Shown is what the user sees: choosing "C" stores C, while the
// combo and the grid show COMPLETE. The two immunization cases differ only in the combo, and so in
// the grid column that is filled.
const TItemCase kItemCases[] = {
    {"immunization series", &frmImmunizations, &ImmunizationsPage, {0, 1}, 0, "C", "COMPLETE",
     {"COMPLETE^^^INFLUENZA", "COMPLETE^^^PNEUMOCOCCAL"}},
    {"immunization reaction", &frmImmunizations, &ImmunizationsPage, {0, 1}, 1, "1", "FEVER",
     {"^FEVER^^INFLUENZA", "^FEVER^^PNEUMOCOCCAL"}},
    {"skin test result", &frmSkinTests, &SkinTestsPage, {0}, 0, "P", "POSITIVE", {"POSITIVE^0^PPD"}},
    {"level of understanding", &frmPatientEd, &PatientEdPage, {0, 1}, 0, "3", "GOOD",
     {"GOOD^COPING SKILLS", "GOOD^MEDICATION ADHERENCE"}},
    {"health factor level", &frmHealthFactors, &HealthFactorsPage, {0, 1}, 0, "H", "HEAVY/SEVERE",
     {"HEAVY/SEVERE^CURRENT SMOKER", "HEAVY/SEVERE^NEVER SMOKER"}},
    {"exam result", &frmExams, &ExamsPage, {0, 1}, 0, "N", "NORMAL",
     {"NORMAL^DEPRESSION SCREENING", "NORMAL^PTSD SCREENING"}},
};

// Finds a combo line by the code in its first piece, so that tests don't depend on the order of
// the code set. Without a match it returns -1, which chooses nothing, and the expectations that
// follow fail.
int CodeLine(TQLComboBox& Combo, const QString& Code) {
    for (int i = 0; i < Combo.Items().Count(); ++i)
        if (Piece(Combo.Items().Get(i), u'^', 1) == Code)
            return i;
    return -1;
}

// The field of the case's combo on every row.
QStringList Fields(TfrmJOVItemPage& Page, const TItemPageKind& Kind, int Combo) {
    // A row whose item lacks the field gives a null pointer and is skipped. The list is then
    // shorter than the number of rows, which the comparison with the expected list shows.
    QStringList fields;
    for (int row = 0; row < Page.lstCaptionList->Count(); ++row)
        if (const QString* field = Kind.Combos[Combo].Field(*Page.GridItem(row)))
            fields += *field;
    return fields;
}

class ItemPages : public EditorSession {
protected:
    // Opens the editor for a patient of the group, runs Steps on the page, and closes with OK.
    void OnPage(TfrmJOVItemPage** Page, std::function<void(TfrmJOVItemPage&)> Steps) {
        // The patient first gets a saved encounter, which is read back from the server and copied
        // into the shared data, so the editor starts from a stored record as it would in use.
        TPatientData& alpha = AddGroupPatient(kAlpha);
        SaveEarlierEncounter(alpha, kGroupVisit, {"10001^ZZDEMO,PROVIDER"});
        UsePatient(kAlpha);
        Loaded(alpha.PtNote.NoteIEN)->CopyJOVData(EncounterData());
        // Kept for tests that load the saved encounter again after the editor has closed.
        FNote = alpha.PtNote.NoteIEN;
        // Page is dereferenced only inside the answer, when the frame has made its pages.
        // Capturing by reference is sound because EditEncounter runs the answer before OnPage
        // returns.
        TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame& Frame) {
            Frame.SwitchToPage(*Page);
            Steps(**Page);
            (*Page)->btnOK->click();
        }});
        EXPECT_TRUE(EditEncounter(EncounterData(), false));
    }
    // Each line checked in the section list adds a row to the grid, in the order of Lines.
    static void CheckLines(TfrmJOVItemPage& Page, const std::vector<int>& Lines) {
        for (const int line : Lines)
            ClickCheck(*Page.lbxSection, line);
    }
    qint64 FNote = 0;
};

// Joins the page helpers with GetParam, so that one test body serves the whole table.
class ItemPageValues : public ItemPages, public ::testing::WithParamInterface<TItemCase> {};

TEST_P(ItemPageValues, AChosenValueIsSetOnEverySelectedRowAndShownWhileTheyShareIt) {
    const TItemCase& c = GetParam();
    QStringList fields, grid;
    QString shown, shownAgain;
    bool disabledWithoutRows = false, enabledWithRows = false;
    OnPage(c.Page, [&](TfrmJOVItemPage& page) {
        TQLComboBox& combo = *page.DetailCombos()[c.Combo];
        // Read before any line is checked: with no rows there is nothing a value could be set on.
        disabledWithoutRows = !combo.isEnabled();
        CheckLines(page, c.Lines);
        // A value goes to the selected rows only, so all of them are selected before the choice.
        page.btnSelectAll->click();
        enabledWithRows = combo.isEnabled();
        // Setting the index of this combo counts as a choice and updates the items at once; no
        // signal has to be sent by hand.
        combo.SetItemIndex(CodeLine(combo, c.Code));
        fields = Fields(page, *c.Kind, c.Combo);
        grid = GridRows(page);
        shown = combo.Text();
        // Drops the selection but keeps the rows, so that choosing row 0 makes the combo read the
        // value back from a single item.
        page.ClearGrid();
        page.SetGridIndex(0);
        shownAgain = combo.Text();
    });

    EXPECT_TRUE(disabledWithoutRows);
    EXPECT_TRUE(enabledWithRows);
    // One code is expected for each checked line, so a row that was missed or skipped fails here.
    EXPECT_EQ(fields, QStringList(c.Lines.size(), c.Code));
    EXPECT_EQ(grid, c.Grid);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(shownAgain, c.Shown) << "one row shows its own value";
}

INSTANTIATE_TEST_SUITE_P(FivePages, ItemPageValues, ::testing::ValuesIn(kItemCases));

TEST_F(ItemPages, ANewItemLineHasNoValuesYet) {
    QStringList fields;
    OnPage(&frmImmunizations, [&](TfrmJOVItemPage& page) {
        CheckLines(page, {0});
        // The cast to a reference throws if the row holds another kind of item, so a wrong page
        // can't pass unnoticed.
        const auto& immunization = dynamic_cast<const TJOVImm&>(*page.GridItem(0));
        fields = QStringList{immunization.Series, immunization.Reaction,
                             immunization.Contraindicated ? "1" : "0", immunization.Refused ? "1" : "0"};
    });
    // "@" stands for no value in the two coded fields, while the two flags start as false.
    EXPECT_EQ(fields, (QStringList{"@", "@", "0", "0"}));
}

TEST_F(ItemPages, NoneSelectedChangesNoExam) {
    QStringList before, after;
    QString shownForNoValue;
    OnPage(&frmExams, [&](TfrmJOVItemPage& page) {
        TQLComboBox& results = *page.DetailCombos()[0];
        CheckLines(page, {0, 1});
        page.btnSelectAll->click();
        // Both exams are still without a result here, and the combo shows that as "(None
        // selected)".
        shownForNoValue = results.Text();
        results.SetItemIndex(CodeLine(results, "N"));
        before = Fields(page, ExamsPage, 0);
        // Looked up by its text, since it stands for the lack of a code. Choosing it leaves the N
        // that both rows already have, and does not clear them.
        results.SetItemIndex(results.Items().IndexOf("(None selected)"));
        after = Fields(page, ExamsPage, 0);
    });
    EXPECT_EQ(shownForNoValue, "(None selected)");
    EXPECT_EQ(before, (QStringList{"N", "N"}));
    EXPECT_EQ(after, before);
    // Loaded from the server after OK, to show that the kept result was also saved.
    const std::unique_ptr<TJOVData> held = Loaded(FNote);
    ASSERT_EQ(held->Exams().size(), 2u);
    EXPECT_EQ(held->Exams()[0]->Results, "N");
}

TEST_F(ItemPages, NoTakeInAnyCaseHidesTheReading) {
    bool hiddenForNoTake = false, shownForPositive = false, hiddenOnSelect = false;
    QString reading;
    OnPage(&frmSkinTests, [&](TfrmJOVItemPage& page) {
        TQLComboBox& results = *page.DetailCombos()[0];
        CheckLines(page, {0});
        // The combo and its label must both go. Choosing P then brings the reading back, so each
        // change of result decides anew.
        results.SetItemIndex(CodeLine(results, "O"));
        hiddenForNoTake = page.cboReading->isHidden() && page.lblReading->isHidden();
        results.SetItemIndex(CodeLine(results, "P"));
        shownForPositive = !page.cboReading->isHidden();
        page.cboReading->setCurrentIndex(page.cboReading->findText("12"));
        // Qt sends activated only for a user's choice and not for setCurrentIndex, so it is sent
        // by hand for the page to store the reading.
        emit page.cboReading->activated(page.cboReading->currentIndex());
        reading = dynamic_cast<const TJOVSkin&>(*page.GridItem(0)).Reading;
        // With No Take stored, the row is selected again: the reading must be hidden on selecting
        // an item too, not only on choosing a result.
        results.SetItemIndex(CodeLine(results, "O"));
        page.ClearGrid();
        page.SetGridIndex(0);
        hiddenOnSelect = page.cboReading->isHidden();
    });
    EXPECT_TRUE(hiddenForNoTake) << "the code set writes it \"No Take\"";
    EXPECT_TRUE(shownForPositive);
    EXPECT_EQ(reading, "12");
    EXPECT_TRUE(hiddenOnSelect);
    EXPECT_FALSE(frmSkinTests) << "the page went with the editor";
}

TEST_F(ItemPages, AMixedContraindicationIsGrayedAndOneClickSetsBoth) {
    TCheckBoxState mixed = cbUnchecked, clicked = cbUnchecked;
    QStringList grid;
    OnPage(&frmImmunizations, [&](TfrmJOVItemPage& page) {
        CheckLines(page, {0, 1});
        // Only the first row is selected for the first click, which leaves one item
        // contraindicated and the other not. Selecting both then gives the grayed state.
        page.SetGridIndex(0);
        page.ckbContra->click();
        page.btnSelectAll->click();
        mixed = page.ckbContra->State();
        // A click on the grayed box checks it and does not clear it, so both items end up
        // contraindicated.
        page.ckbContra->click();
        clicked = page.ckbContra->State();
        grid = GridRows(page);
    });
    EXPECT_EQ(mixed, cbGrayed);
    EXPECT_EQ(clicked, cbChecked);
    EXPECT_EQ(grid, (QStringList{"^^X^INFLUENZA", "^^X^PNEUMOCOCCAL"}));
    const std::unique_ptr<TJOVData> held = Loaded(FNote);
    ASSERT_EQ(held->Immunizations().size(), 2u);
    EXPECT_TRUE(held->Immunizations()[0]->Contraindicated);
    EXPECT_TRUE(held->Immunizations()[1]->Contraindicated);
}

} // namespace
