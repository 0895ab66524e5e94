// The diagnoses page inside the editor, against halvod, the code search's answers scripted: the
// primary rule, problems recoded and revised on halvod, the refusals, and the problem-list marks.
#include "EditorSession.h"
#include "PageGrid.h"

#include "encounter/fDiagnoses.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fVisitType.h"

#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "controls/QLCheckBox.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "data/Encounter.h"
#include "data/JOVItems.h"
#include "data/ReplyLines.h"
#include "data/rJOVForms.h"
#include "data/rProblemEdit.h"
#include "data/uCore.h"

#include <QPushButton>
#include <QRegularExpression>

namespace {

const QString kCharlie = QStringLiteral("100004"); // problems with inactive codes

// The code search's answers in order; what it was asked.
struct TScriptedLexicon {
    // Taken from the front, one for each request. An empty answer stands for a cancelled search,
    // and so does a list that has run out.
    QStringList Answers;
    QList<TLexiconRequest> Asked;

    // The picker holds a pointer to this object, which must outlive the editor using it. The
    // request is noted before the answer is taken, so a cancelled search is counted too.
    TLexiconPicker Picker() {
        return [this](const TLexiconRequest& Request) {
            Asked += Request;
            return Answers.isEmpty() ? QString() : Answers.takeFirst();
        };
    }
    // The searches in the order asked: 14 is the SNOMED CT search and 12 the ICD search.
    QList<int> Apps() const {
        QList<int> apps;
        for (const TLexiconRequest& request : Asked)
            apps += request.LexApp;
        return apps;
    }
};

// Code, text, designation, concept and code system. After a revision the third piece is found in
// the problem's SCTDesignation and the fourth in its SCTConcept.
const QString kAsthmaConcept = QStringLiteral("J45.909^Asthma (SNOMED CT 195967001)^301485011^195967001^SNOMED CT");
// The third piece, 5217, becomes the first half of the problem's diagnosis, "5217^J45.909".
const QString kAsthmaCode = QStringLiteral("J45.909^Asthma, uncomplicated^5217^ICD-10-CM");

// Finds the section by its name, the second piece of the line, and calls the page's handler after
// setting the index. An unknown name fails the test without stopping it, and the section open
// before stays open.
void OpenSection(const QString& Name) {
    TQLListBox& sections = *frmDiagnoses->lbSection;
    for (int i = 0; i < sections.Count(); ++i)
        if (Piece(sections.Items().Get(i), u'^', 2) == Name) {
            sections.SetItemIndex(i);
            frmDiagnoses->lbSectionClick();
            return;
        }
    ADD_FAILURE() << "no section " << Name.toStdString();
}

// The first line with this code in the open section, or -1 with a failure. Look the line up again
// after a recode: J45.90 is then found only as J45.909.
int LineOf(const QString& Code) {
    TQLListBox& lines = *frmDiagnoses->lbxSection;
    for (int i = 0; i < lines.Count(); ++i)
        if (Piece(lines.Items().Get(i), u'^', 1) == Code)
            return i;
    ADD_FAILURE() << "no line " << Code.toStdString();
    return -1;
}

// Checks the line as a click does: a check set on the list reaches the page's handler.
void CheckLine(const QString& Section, const QString& Code) {
    OpenSection(Section);
    frmDiagnoses->lbxSection->SetChecked(LineOf(Code), true);
}

// Reads the marks from the diagnoses behind the rows and not from the grid's text. Each row must
// hold a TJOVDiag.
QStringList AddProbMarks() {
    QStringList marks;
    for (int row = 0; row < frmDiagnoses->lstCaptionList->Count(); ++row)
        marks += dynamic_cast<TJOVDiag*>(frmDiagnoses->GridItem(row))->AddProb ? "Add" : "-";
    return marks;
}

// Replaces the selection instead of adding to it. The detail controls are refreshed last, so that
// the check box read afterwards speaks for the whole new selection.
void SelectRows(const QList<int>& Rows) {
    frmDiagnoses->ClearGrid();
    for (int row : Rows)
        frmDiagnoses->SetGridSelected(row, true);
    frmDiagnoses->RefreshDetailControls();
}

// Every diagnosis line of the form cache, section by section.
QStringList CachedDiagnosisLines() {
    // The first piece of a section line is the number its diagnoses are asked by. Sections and
    // lines keep their order, so two snapshots can be compared position by position.
    TStringList sections;
    ListDiagnosisSections(sections);
    QStringList lines;
    for (int i = 0; i < sections.Count(); ++i) {
        TStringList items;
        ListDiagnosesOfSection(items, Piece(sections[i], u'^', 1).toInt());
        lines += items.ToQStringList();
    }
    return lines;
}

// Each test opens a patient, acts inside the editor's callback and copies what it needs into
// locals there, because the page is gone once EditEncounter returns. The checks then run on these
// copies and on what halvod holds.
class DiagnosesPage : public EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        // Every box is noted and answered with OK, so a test that expects a refusal compares Boxes
        // afterwards.
        SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
            return int(mrOk);
        });
    }
    void TearDown() override {
        // The presenter captures this fixture, so it is taken away before the fixture ends.
        SetMessageDialogPresenter({});
        EditorSession::TearDown();
    }
    // The patient's group note and encounter, his encounter in the editor's data.
    void Open(const QString& DFN) {
        TPatientData& patient = AddGroupPatient(DFN);
        // Must come before UsePatient, because it leaves Patient null when it is done.
        SaveEarlierEncounter(patient, kGroupVisit, {"10001^ZZDEMO,PROVIDER"});
        UsePatient(DFN);
        // Read back from the server, so the editor starts from the saved encounter and not from
        // the object that saved it.
        Loaded(patient.PtNote.NoteIEN)->CopyJOVData(EncounterData());
        // Kept so that a test can load the encounter again after the editor has closed.
        Note = patient.PtNote.NoteIEN;
    }
    static int Count(const QStringList& Calls, const QString& Name) {
        return static_cast<int>(Calls.count(Name));
    }
    // Asks halvod and not the page, so a comparison before and after shows whether the stored
    // problem changed. Empty when the patient has no active problem of that number.
    static QString ActiveProblem(const QString& DFN, const QString& IEN) {
        for (const QString& line : CallLines("QLWJOV ACTPROB", {DFN, kVisitTime}))
            if (Piece(line, u'^', 1) == IEN)
                return line;
        return {};
    }

    QStringList Boxes;
    TScriptedLexicon Lexicon;
    qint64 Note = 0;
};

} // namespace

// Three diagnoses are added and F32.9, the primary in row 0, is removed. F33.1 and F41.1 remain,
// and the primary mark goes to F41.1 because it is last.
TEST_F(DiagnosesPage, TheFirstDiagnosisIsPrimaryAndRemovingThePrimaryMakesTheLastRowPrimary) {
    Open(kAlpha);
    QStringList added, afterRemove;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        CheckLine("MOOD DISORDERS", "F32.9");
        CheckLine("MOOD DISORDERS", "F33.1");
        CheckLine("ANXIETY", "F41.1");
        added = GridRows(*frmDiagnoses);
        SelectRows({0});
        frmDiagnoses->btnRemove->click();
        afterRemove = GridRows(*frmDiagnoses);
        frmDiagnoses->btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(Piece(added[0], u'^', 2), "Primary");
    EXPECT_EQ(Piece(added[1], u'^', 2), "Secondary");
    ASSERT_EQ(afterRemove.size(), 2);
    EXPECT_EQ(Piece(afterRemove[0], u'^', 2), "Secondary");
    EXPECT_EQ(Piece(afterRemove[1], u'^', 2), "Primary") << "the last row, not the first";
    // Loaded afresh, which shows that the moved primary mark was saved and not only drawn in the
    // grid.
    const std::unique_ptr<TJOVData> held = Loaded(Note);
    ASSERT_EQ(held->Diagnoses().size(), 2u);
    EXPECT_EQ(held->Diagnoses()[1]->Code, "F41.1");
    EXPECT_TRUE(dynamic_cast<TJOVDiag*>(held->Diagnoses()[1].get())->Primary);
}

TEST_F(DiagnosesPage, OtherDiagnosisAddsTheChosenCodeOnceAndRefusesADuplicate) {
    Open(kAlpha);
    // The same answer twice: the first becomes the only row and so the primary one, the second
    // meets the duplicate box.
    Lexicon.Answers = {"F41.1^Generalized anxiety disorder^5001004^ICD-10-CM",
                       "F41.1^Generalized anxiety disorder^5001004^ICD-10-CM"};
    QStringList rows;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        frmDiagnoses->SetLexiconPicker(Lexicon.Picker());
        frmDiagnoses->btnOther->click();
        frmDiagnoses->btnOther->click();
        rows = GridRows(*frmDiagnoses);
        frmDiagnoses->btnCancel->click();
    }});

    EditEncounter(EncounterData(), false);

    EXPECT_EQ(Lexicon.Apps(), (QList<int>{12, 12}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(Piece(rows[0], u'^', 2), "Primary");
    EXPECT_EQ(Boxes, QStringList{"Duplicate Diagnosis: \"Generalized anxiety disorder\" is already included in the "
                                 "list of selected diagnoses for this encounter. Please select a different "
                                 "diagnosis..."});
}

TEST_F(DiagnosesPage, BothCodesInactiveAsksSnomedThenICDAndCancellingTheSecondChangesNothing) {
    Open(kCharlie);
    const QString before = ActiveProblem(kCharlie, "7103");
    // The concept is chosen, then the ICD search is cancelled. The first answer alone must not
    // reach the problem.
    Lexicon.Answers = {kAsthmaConcept, ""};
    int mark = 0;
    bool checked = true;
    QStringList rows;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        frmDiagnoses->SetLexiconPicker(Lexicon.Picker());
        // Set once the window is open, so the calls made while opening it are left out.
        mark = CallLogMark();
        CheckLine("Problem List Items", "J45.90");
        // The lookup by the old code is a check in itself: had the line been recoded, LineOf would
        // report a failure.
        checked = frmDiagnoses->lbxSection->Checked(LineOf("J45.90"));
        rows = GridRows(*frmDiagnoses);
        frmDiagnoses->btnCancel->click();
    }});

    EditEncounter(EncounterData(), false);

    EXPECT_EQ(Lexicon.Apps(), (QList<int>{14, 12})) << "SNOMED CT first, then ICD";
    EXPECT_EQ(Lexicon.Asked[0].Message, "This problem references a SNOMED CT code that is not active as of the date "
                                        "of this encounter. Please update the SNOMED CT code.");
    EXPECT_FALSE(checked);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(Count(CallsSince(mark), "QLQQPL EDIT SAVE"), 0);
    EXPECT_EQ(ActiveProblem(kCharlie, "7103"), before);
}

// Both searches are answered, and the two answers must arrive as one load and one save. The result
// is checked in four places: the list line, the stored problem, the form cache and the saved
// encounter.
TEST_F(DiagnosesPage, BothCodesAnsweredReviseTheProblemOnceAndItsReloadedLineHasNoFlag) {
    Open(kCharlie);
    Lexicon.Answers = {kAsthmaConcept, kAsthmaCode};
    int mark = 0;
    QString line;
    QStringList calls;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        frmDiagnoses->SetLexiconPicker(Lexicon.Picker());
        mark = CallLogMark();
        CheckLine("Problem List Items", "J45.90");
        // Copied before OK is clicked, so it covers the recode alone.
        calls = CallsSince(mark);
        line = frmDiagnoses->lbxSection->Items().Get(LineOf("J45.909"));
        frmDiagnoses->btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    EXPECT_EQ(Count(calls, "QLQQPL EDIT LOAD"), 1);
    EXPECT_EQ(Count(calls, "QLQQPL EDIT SAVE"), 1);
    // The fourth piece, the flag for an inactive code, is empty; the fifth is the problem's
    // number. The narrative comes from the concept answer and the code from the ICD answer.
    EXPECT_EQ(line, "J45.909^Asthma (SCT 195967001)^J45.909^^7103^10D");
    TStringList reply;
    // The problem is loaded from the server again, so the fields below are what the revision
    // stored.
    LoadProblemEdit("7103", reply);
    TProbRec problem(reply.ToQStringList());
    EXPECT_EQ(problem.Diagnosis().ZedlField(), "5217^J45.909");
    EXPECT_EQ(problem.Narrative().extern_, "Asthma (SNOMED CT 195967001)");
    EXPECT_EQ(problem.RespProvider().intern, QString::number(Encounter->Provider()));
    EXPECT_EQ(problem.SCTConcept().ZedlField(), "195967001^195967001");
    EXPECT_EQ(problem.SCTDesignation().ZedlField(), "301485011^301485011");
    // The cast drops the time of day: a visit at 3130501.1 would give 3130501.
    EXPECT_EQ(problem.Field(TProbRec::fCodeDate).intern, QString::number(static_cast<int>(VisitTime)));
    EXPECT_EQ(problem.CodeSystem().ZedlField(), "10D^ICD-10-CM");
    EXPECT_EQ(Piece(ActiveProblem(kCharlie, "7103"), u'^', 13), "") << "the flag recomputed";
    QString reloaded;
    // The cache is searched by the problem's number, since the code is what the revision changed.
    for (const QString& cached : CachedDiagnosisLines())
        if (Piece(cached, u'^', 5) == "7103")
            reloaded = cached;
    EXPECT_EQ(Piece(reloaded, u'^', 4), "") << reloaded.toStdString();
    const std::unique_ptr<TJOVData> held = Loaded(Note);
    ASSERT_EQ(held->Diagnoses().size(), 1u);
    EXPECT_EQ(held->Diagnoses()[0]->Code, "J45.909");
}

// R69 stands on the form and not on the problem list, so choosing a more specific code changes the
// cached line and must neither load nor save a problem.
TEST_F(DiagnosesPage, AnUnspecificFormLineIsRecodedWithoutAProblemCallInItsOwnCachedLineOnly) {
    Open(kAlpha);
    Lexicon.Answers = {"F41.9^Anxiety disorder, unspecified^5300^ICD-10-CM"};
    int mark = 0;
    QStringList before, after, calls;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        frmDiagnoses->SetLexiconPicker(Lexicon.Picker());
        // Taken before the line is checked, because the recode changes the cache in place.
        before = CachedDiagnosisLines();
        mark = CallLogMark();
        CheckLine("ANXIETY", "R69");
        calls = CallsSince(mark);
        after = CachedDiagnosisLines();
        frmDiagnoses->btnCancel->click();
    }});

    EditEncounter(EncounterData(), false);

    ASSERT_EQ(Lexicon.Asked.size(), 1);
    EXPECT_EQ(Lexicon.Asked[0].Message, "Please enter a more specific ICD Diagnosis for this problem.");
    EXPECT_EQ(Lexicon.Asked[0].DefaultText, "Illness, unspecified");
    EXPECT_FALSE(calls.contains("QLQQPL EDIT LOAD"));
    EXPECT_FALSE(calls.contains("QLQQPL EDIT SAVE"));
    ASSERT_EQ(after.size(), before.size());
    // The pattern has to match the whole line, hence the ".*" at its end. The position found is
    // that of the first R69 line.
    const int at = static_cast<int>(before.indexOf(QRegularExpression("^R69\\^.*")));
    ASSERT_GE(at, 0);
    // Only this one line may differ. Comparing the full lists also catches a change to a line of
    // another section.
    QStringList expected = before;
    expected[at] = "F41.9^Anxiety disorder, unspecified^F41.9^^^10D";
    EXPECT_EQ(after, expected);
}

TEST_F(DiagnosesPage, AnICD10LineOnAnEncounterBeforeICD10IsRefused) {
    // Replaces the time given by SetUp and must come before the editor opens. The next test's
    // SetUp sets its own time again.
    Encounter->SetDateTime(3130501.1);
    Open(kAlpha);
    QStringList rows;
    // Starts as the opposite of what is expected, so the check cannot pass unless the callback has
    // run.
    bool checked = true;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        CheckLine("MOOD DISORDERS", "F32.9");
        checked = frmDiagnoses->lbxSection->Checked(LineOf("F32.9"));
        rows = GridRows(*frmDiagnoses);
        frmDiagnoses->btnCancel->click();
    }});

    EditEncounter(EncounterData(), false);

    EXPECT_FALSE(checked);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(Boxes, QStringList{"Invalid Selection: The selected ICD-10-CM diagnosis cannot be added to an encounter "
                                 "prior to ICD-10 implementation.\r\n\r\nPlease select a valid ICD-9-CM diagnosis "
                                 "which best describes the diagnosis."});
}

// Rows 0 and 1 come from the form and row 2 from the problem list. Row 0 is marked alone first,
// which makes the selection of all three mixed; the next click then has only row 1 left to mark.
TEST_F(DiagnosesPage, MixedProblemListMarksShowGrayedAndOneClickMarksAllButProblems) {
    Open(kAlpha);
    // One answer for each row that can be marked. Row 0 is not asked again by the second click, so
    // two requests are made in all.
    Lexicon.Answers = {"F32.9^Depression (SNOMED CT 35489007)^111^35489007^SNOMED CT",
                       "F41.1^Anxiety (SNOMED CT 197480006)^112^197480006^SNOMED CT"};
    TCheckBoxState mixed = cbUnchecked, afterClick = cbUnchecked;
    bool problemAloneEnabled = true;
    QStringList marks, captions;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        frmDiagnoses->SetLexiconPicker(Lexicon.Picker());
        CheckLine("MOOD DISORDERS", "F32.9");
        CheckLine("ANXIETY", "F41.1");
        CheckLine("Problem List Items", "F33.1");
        // Row 2 alone, to see that the box is disabled when nothing selected can be marked.
        SelectRows({2});
        problemAloneEnabled = frmDiagnoses->ckbDiagProb->isEnabled();
        SelectRows({0});
        frmDiagnoses->ckbDiagProb->click();
        SelectRows({0, 1, 2});
        mixed = frmDiagnoses->ckbDiagProb->State();
        // From the grayed state a click marks and does not unmark: row 0 keeps its mark, row 1
        // gets one and row 2 is passed over.
        frmDiagnoses->ckbDiagProb->click();
        afterClick = frmDiagnoses->ckbDiagProb->State();
        marks = AddProbMarks();
        captions = GridRows(*frmDiagnoses);
        frmDiagnoses->btnCancel->click();
    }});

    EditEncounter(EncounterData(), false);

    EXPECT_FALSE(problemAloneEnabled) << "a problem cannot be marked for the problem list";
    EXPECT_EQ(mixed, cbGrayed);
    EXPECT_EQ(marks, (QStringList{"Add", "Add", "-"}));
    EXPECT_EQ(afterClick, cbGrayed) << "two of the three selected rows are marked";
    EXPECT_EQ(Lexicon.Apps(), (QList<int>{14, 14}));
    EXPECT_FALSE(Lexicon.Asked[0].Extend);
    EXPECT_TRUE(Lexicon.Asked[0].Message.endsWith("\r\n\r\nMajor depressive disorder, single episode (ICD-10-CM F32.9)"))
        << Lexicon.Asked[0].Message.toStdString();
    ASSERT_EQ(captions.size(), 3);
    EXPECT_EQ(Piece(captions[0], u'^', 1), "Add");
    // The chosen SNOMED CT text has taken the place of the form's narrative.
    EXPECT_TRUE(Piece(captions[0], u'^', 3).startsWith("Depression (SNOMED CT 35489007)"));
}

TEST_F(DiagnosesPage, ACancelledSnomedRequestAsksNoFurtherRowAndMarksNone) {
    Open(kAlpha);
    // The opposite of the expected state. No answers are scripted, so the first request already
    // counts as cancelled.
    TCheckBoxState state = cbChecked;
    QStringList marks;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        frmDiagnoses->SetLexiconPicker(Lexicon.Picker());
        CheckLine("MOOD DISORDERS", "F32.9");
        CheckLine("ANXIETY", "F41.1");
        SelectRows({0, 1});
        frmDiagnoses->ckbDiagProb->click();
        state = frmDiagnoses->ckbDiagProb->State();
        marks = AddProbMarks();
        frmDiagnoses->btnCancel->click();
    }});

    EditEncounter(EncounterData(), false);

    EXPECT_EQ(Lexicon.Asked.size(), 1) << "the second row is not asked";
    EXPECT_EQ(marks, (QStringList{"-", "-"}));
    EXPECT_EQ(state, cbUnchecked);
}

// The server refuses the revision: its text is shown, the problem and its line stay as they
// were, and the editor stays open with what every page holds.
TEST_F(DiagnosesPage, ARefusedRevisionKeepsTheEditorAndEveryPagesEntries) {
    Open(kCharlie);
    const QString before = ActiveProblem(kCharlie, "7102");
    // The one answer carries the recode as far as the save, where the fault stops it.
    Lexicon.Answers = {"M54.50^Low back pain (SNOMED CT 279039007)^301485012^279039007^SNOMED CT"};
    bool open = false, checked = true;
    QString line, originalLine;
    QStringList rows;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame& Frame) {
        frmDiagnoses->SetLexiconPicker(Lexicon.Picker());
        // An entry on the visit type page and one on this page before the refusal.
        frmVisitType->lstVTypeSection->SetItemIndex(1);
        // The frame's handler fills the visit list for section 1; its first line is the 99213
        // found in the saved encounter below.
        Frame.SectionClick(VisitTypeSectionTag);
        frmVisitType->lbxVisits->SetChecked(0, true);
        CheckLine("MOOD DISORDERS", "F32.9");
        OpenSection("Problem List Items");
        originalLine = frmDiagnoses->lbxSection->Items().Get(LineOf("M54.5"));
        // Armed only now, after the other entries are made and the section is open, so that the
        // fault meets the problem's revision.
        FaultNext("QLQQPL EDIT SAVE", "ERROR");
        frmDiagnoses->lbxSection->SetChecked(LineOf("M54.5"), true);
        // Read inside the callback, while the window can still be open; after EditEncounter it
        // would tell nothing about the refusal.
        open = Frame.isVisible();
        checked = frmDiagnoses->lbxSection->Checked(LineOf("M54.5"));
        line = frmDiagnoses->lbxSection->Items().Get(LineOf("M54.5"));
        rows = GridRows(*frmDiagnoses);
        // The editor must still be able to save after the refusal, with the entries made before
        // it.
        frmDiagnoses->btnOK->click();
    }});

    EXPECT_TRUE(EditEncounter(EncounterData(), false));

    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith("Problem Not Updated: ")) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[0].contains("XTEST FAULT QLQQPL EDIT SAVE")) << Boxes[0].toStdString();
    EXPECT_TRUE(open);
    EXPECT_FALSE(checked);
    EXPECT_EQ(line, originalLine);
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(ActiveProblem(kCharlie, "7102"), before);
    // Both pages are checked in what the server holds: the visit type and the single diagnosis
    // F32.9, without the refused M54.5.
    const std::unique_ptr<TJOVData> held = Loaded(Note);
    EXPECT_EQ(held->VisitType().Code, "99213");
    ASSERT_EQ(held->Diagnoses().size(), 1u);
    EXPECT_EQ(held->Diagnoses()[0]->Code, "F32.9");
}
