// The code search against halvod's lexicon: what a search shows, the tree's sub-terms, the line
// OK returns, and the search reached from the list pages' other-diagnosis button.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fJOVBaseMain.h"
#include "encounter/fJOVLex.h"
#include "encounter/fTreeGridFrame.h"

#include "access/managers/KW508StaticText.h"
#include "controls/CaptionListView.h"
#include "data/JOVItems.h"
#include "data/rJOV.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

// Passed to PickLexiconCode as the day of the encounter. It decides the code system: searches on
// this day report ICD-10-CM, those on kICD9Day ICD-9-CM.
constexpr double kICD10Day = 3261221.1;
constexpr double kICD9Day = 3140901.1; // before halvod's ICD-10 date

// The tests hand TModalWindowAnswers a function that works inside the dialog while PickLexiconCode
// waits for it to close, so the answer object has to exist before the call. What the function sees
// goes into locals, which are checked once the dialog is gone. The helpers are static so that
// functions without a capture can use them too.
class LexiconDialog : public EditorSession {
protected:
    // Goes through the button, so the dialog's own click handler runs the search; callers read the
    // tree and status directly after this returns.
    static void Search(TfrmJOVLex& Dialog, const QString& Text) {
        Dialog.txtSearch->setText(Text);
        Dialog.cmdSearch->click();
    }
    // Reads one level only, in display order. A placeholder child counts like any other, which
    // lets a test see whether sub-terms have been loaded.
    static QStringList Texts(const QTreeWidgetItem* Parent) {
        QStringList texts;
        for (int i = 0; i < Parent->childCount(); ++i)
            texts += Parent->child(i)->text(0);
        return texts;
    }
    static QStringList TopTexts(const TfrmJOVLex& Dialog) { return Texts(Dialog.tgfLex->tv->invisibleRootItem()); }
    // The iterator walks parents before children and also enters collapsed nodes, so a placeholder
    // under an unopened term is found. The whole text must match and the first match wins. The
    // cast relies on the tree holding nothing but TLexTreeNode items.
    static TLexTreeNode* NodeNamed(const TfrmJOVLex& Dialog, const QString& Text) {
        for (QTreeWidgetItemIterator it(Dialog.tgfLex->tv); *it; ++it)
            if ((*it)->text(0) == Text)
                return static_cast<TLexTreeNode*>(*it);
        ADD_FAILURE() << "no node " << Text.toStdString();
        return nullptr;
    }
    // For an unknown text NodeNamed has already recorded a failure and returns null, which leaves
    // the tree without a current item when OK is clicked.
    static void Choose(TfrmJOVLex& Dialog, const QString& Text) {
        Dialog.tgfLex->tv->setCurrentItem(NodeNamed(Dialog, Text));
        Dialog.cmdOK->click();
    }
    // Asks isHidden rather than isVisible, so the answer depends on the button's own state and not
    // on whether its parents are on screen.
    static bool Offered(const QPushButton* Button) { return !Button->isHidden() && Button->isEnabled(); }
};

TEST_F(LexiconDialog, FiveThousandMatchesAreShownAndOneMoreAsksToRefine) {
    int shown = 0;
    QString status;
    QStringList boxes;
    TModalWindowAnswers<TfrmJOVLex> dialog({[&](TfrmJOVLex& Dialog) {
        Search(Dialog, "generated lexicon term alpha");
        shown = Dialog.tgfLex->tv->topLevelItemCount();
        status = Dialog.lblStatus->Caption();
        Search(Dialog, "generated lexicon term beta");
        // Copied before Cancel, so only boxes raised by the two searches are counted. The first,
        // with exactly 5000 matches, must raise none; the second, with 5001, raises the one
        // expected.
        boxes = Boxes;
        Dialog.cmdCancel->click();
    }});
    QString code;
    PickLexiconCode(code, kLexDiagnosis, false, false, {}, {}, kICD10Day);
    EXPECT_EQ(shown, 5000);
    EXPECT_EQ(status, "5000 matches found by ICD-10-CM Diagnoses Search.");
    // An assertion rather than an expectation, because boxes[0] below would be out of range on an
    // empty list.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Refine Search: Your search 'generated lexicon term beta' matched 5001 records, too many to "
                        "display.\r\n\r\nSuggestions:\r\n    *   Refine your search by adding more words\r\n"
                        "    *   Try different keywords");
    EXPECT_TRUE(code.isEmpty());
}

TEST_F(LexiconDialog, ADiagnosisWithoutAConceptGoesStraightToTheICDSearchAndANumberIsNotExtended) {
    QStringList calls, found;
    QString status;
    // Each flag starts as the opposite of what is expected below, so the test fails if the
    // function in the dialog never runs.
    bool extendAfterICD = true, extendForWords = false, extendForNumber = true;
    QStringList numberFound;
    TModalWindowAnswers<TfrmJOVLex> dialog({[&](TfrmJOVLex& Dialog) {
        // Marked after the dialog has opened, so calls made while opening it stay out of the list.
        const int mark = CallLogMark();
        Search(Dialog, "bereavement");
        calls = CallsSince(mark);
        found = TopTexts(Dialog);
        status = Dialog.lblStatus->Caption();
        // Has to be read before the next search, which sets the button's state anew.
        extendAfterICD = Offered(Dialog.cmdExtendedSearch);
        Search(Dialog, "diabetes");
        extendForWords = Offered(Dialog.cmdExtendedSearch);
        Search(Dialog, "2");
        numberFound = TopTexts(Dialog);
        extendForNumber = Offered(Dialog.cmdExtendedSearch);
        Dialog.cmdCancel->click();
    }});
    QString code;
    PickLexiconCode(code, kLexDiagnosis, false, false, {}, {}, kICD9Day);
    // A single click sends the same pair of calls twice; the status then names the ICD-9-CM search
    // as the one that found the match.
    EXPECT_EQ(calls, (QStringList{"QLWLEX GETFREQ", "QLWJOV4 LEX", "QLWLEX GETFREQ", "QLWJOV4 LEX"}));
    EXPECT_EQ(found, QStringList{"Bereavement, uncomplicated"});
    EXPECT_EQ(status, "1 matches found by ICD-9-CM Diagnoses Search.");
    EXPECT_FALSE(extendAfterICD);
    EXPECT_TRUE(extendForWords);
    // The bare number does find a term containing it, so the missing offer to extend is not due to
    // an empty result.
    EXPECT_EQ(numberFound, QStringList{"Type 2 diabetes mellitus"});
    EXPECT_FALSE(extendForNumber);
}

TEST_F(LexiconDialog, SubTermsComeWhenOpenedAndNeitherTheirPlaceholderNorTheirParentIsAChoice) {
    QStringList before, after, alcoholChildren, panicTops;
    bool okOnPlaceholder = true, okOnParent = true, okOnSubTerm = false;
    TModalWindowAnswers<TfrmJOVLex> dialog({[&](TfrmJOVLex& Dialog) {
        Search(Dialog, "major depressive");
        TLexTreeNode* recurrent = NodeNamed(Dialog, "Major depressive disorder, recurrent");
        // Inside the dialog's function an ASSERT returns from that function alone; the test body
        // still goes on to its expectations.
        ASSERT_TRUE(recurrent);
        before = Texts(recurrent);
        Dialog.tgfLex->tv->setCurrentItem(NodeNamed(Dialog, "Searching..."));
        okOnPlaceholder = Dialog.cmdOK->isEnabled();
        Dialog.cmdOK->click(); // no choice: the dialog stays
        Dialog.tgfLex->tv->setCurrentItem(recurrent);
        okOnParent = Dialog.cmdOK->isEnabled();
        // Opening the node replaces its children: the moderate term and the placeholder give way
        // to the mild and severe ones. The sub-term is therefore fetched only afterwards, with
        // child(0).
        recurrent->setExpanded(true);
        after = Texts(recurrent);
        Dialog.tgfLex->tv->setCurrentItem(recurrent->child(0));
        okOnSubTerm = Dialog.cmdOK->isEnabled();

        Search(Dialog, "alcohol dependence");
        TLexTreeNode* alcohol = NodeNamed(Dialog, "Alcohol dependence");
        ASSERT_TRUE(alcohol);
        // Here opening the node leaves it with no children at all, so a placeholder must not stay
        // behind when the server has nothing to add.
        alcohol->setExpanded(true);
        alcoholChildren = Texts(alcohol);

        Search(Dialog, "panic");
        panicTops = TopTexts(Dialog);
        Dialog.cmdCancel->click();
    }});
    QString code;
    PickLexiconCode(code, kLexDiagnosis, false, false, {}, {}, kICD10Day);
    EXPECT_EQ(before, (QStringList{"Major depressive disorder, recurrent, moderate", "Searching..."}));
    EXPECT_FALSE(okOnPlaceholder);
    EXPECT_FALSE(okOnParent);
    EXPECT_EQ(after, (QStringList{"Major depressive disorder, recurrent, mild",
                                  "Major depressive disorder, recurrent, severe"}));
    EXPECT_TRUE(okOnSubTerm);
    EXPECT_TRUE(alcoholChildren.isEmpty()) << "halvod knows no sub-terms of it";
    EXPECT_EQ(panicTops, QStringList{"Panic disorder"}) << "its parent line is none of the reply";
    EXPECT_TRUE(code.isEmpty());
}

TEST_F(LexiconDialog, AConceptDefaultIsSearchedByItsTermAndShownOnlyOnAChoice) {
    const QString defaultText = "Asthma (SCT 195967001)";
    QString searched;
    QStringList found;
    // One function for each opening of the dialog, used in order: the first PickLexiconCode call
    // is cancelled, the second makes a choice.
    TModalWindowAnswers<TfrmJOVLex> dialog({
        [&](TfrmJOVLex& Dialog) {
            searched = Dialog.txtSearch->text();
            found = TopTexts(Dialog);
            Dialog.cmdCancel->click();
        },
        [&](TfrmJOVLex& Dialog) { Choose(Dialog, "Asthma, uncomplicated"); },
    });
    // Starts non-empty to show that cancelling clears the caller's string instead of leaving it
    // alone.
    QString cancelled = "unset";
    PickLexiconCode(cancelled, kLexDiagnosis, false, true, {}, defaultText, kICD10Day);
    EXPECT_EQ(searched, "Asthma");
    EXPECT_EQ(found, QStringList{"Asthma, uncomplicated"}) << "the search starts as the dialog shows";
    EXPECT_EQ(cancelled, "");
    QString chosen;
    PickLexiconCode(chosen, kLexDiagnosis, false, true, {}, defaultText, kICD10Day);
    // The code and system belong to the chosen node, but the text is the default passed in,
    // concept number included, and not the node's "Asthma, uncomplicated".
    EXPECT_EQ(chosen, "J45.909^Asthma (SCT 195967001)^521777^ICD-10-CM");
}

// The demo's problems with inactive or unspecific codes: the search each revision starts from
// its narrative finds a term to choose.
TEST_F(LexiconDialog, EachDemoProblemToReviseFindsItsTerm) {
    const struct {
        int LexApp;
        const char* DefaultText;
    } cases[] = {
        {kLexDiagnosis, "Chronic pain syndrome"},
        {kLexProblem, "Chronic pain syndrome"},
        {kLexDiagnosis, "Essential hypertension (SCT 59621000)"},
        {kLexProblem, "Essential hypertension"},
        {kLexProblem, "Low back pain"},
        {kLexProblem, "Asthma"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.DefaultText);
        // Declared inside the loop, so the terms found for one case cannot make the next one pass.
        QStringList found;
        TModalWindowAnswers<TfrmJOVLex> dialog({[&found](TfrmJOVLex& Dialog) {
            // The search made at opening may have filled the tree already; the button is pressed
            // only if it is still empty, and either way a term must be there.
            if (TopTexts(Dialog).isEmpty())
                Dialog.cmdSearch->click();
            found = TopTexts(Dialog);
            Dialog.cmdCancel->click();
        }});
        QString code;
        PickLexiconCode(code, c.LexApp, false, true, {}, c.DefaultText, kICD10Day);
        EXPECT_FALSE(found.isEmpty());
    }
}

// One row per kind of lexicon. The returned line differs in shape: a diagnosis gives four pieces
// ending in the code system, a problem five with the concept's number and system last, a procedure
// just code and text.
struct OKLineCase {
    int LexApp;
    QString Search;
    QString Node;
    QString Line;
    // Whether pressing OK has to call QLWJOV LEXCODE to get the code; in these rows only the
    // procedure does.
    bool AsksCode;
};

TEST_F(LexiconDialog, OKReturnsTheDiagnosisTheConceptOrTheServersCode) {
    const OKLineCase cases[] = {
        {kLexDiagnosis, "bereavement", "Bereavement, uncomplicated",
         "Z63.4^Bereavement, uncomplicated^521775^ICD-10-CM", false},
        {kLexProblem, "post-traumatic", "Post-traumatic stress disorder",
         "F43.10^Post-traumatic stress disorder (SNOMED CT 47505003)^7101902^47505003^SNOMED CT", false},
        {kLexProcedure, "group psychotherapy", "Group psychotherapy", "90853^Group psychotherapy", true},
    };
    for (const OKLineCase& c : cases) {
        int mark = 0;
        TModalWindowAnswers<TfrmJOVLex> dialog({[&](TfrmJOVLex& Dialog) {
            Search(Dialog, c.Search);
            // Set between the search and the choice, so that CallsSince sees the calls made by
            // choosing and none made by searching.
            mark = CallLogMark();
            Choose(Dialog, c.Node);
        }});
        QString code;
        PickLexiconCode(code, c.LexApp, false, false, {}, {}, kICD10Day);
        EXPECT_EQ(code, c.Line);
        EXPECT_EQ(CallsSince(mark).contains("QLWJOV LEXCODE"), c.AsksCode) << c.Line.toStdString();
    }
}

TEST_F(LexiconDialog, TheNextSearchOpensWhereTheLastOneWasClosed) {
    const QRect moved(130, 140, 700, 520);
    QRect reopened;
    TModalWindowAnswers<TfrmJOVLex> dialog({
        [&](TfrmJOVLex& Dialog) {
            // The second opening is a separate PickLexiconCode call, so this geometry has to
            // outlive the first dialog.
            Dialog.setGeometry(moved);
            Dialog.cmdCancel->click();
        },
        [&](TfrmJOVLex& Dialog) {
            reopened = Dialog.geometry();
            Dialog.cmdCancel->click();
        },
    });
    QString code;
    PickLexiconCode(code, kLexProcedure, false, false, {}, {}, kICD10Day);
    PickLexiconCode(code, kLexProcedure, false, false, {}, {}, kICD10Day);
    EXPECT_EQ(reopened, moved);
}

TEST_F(LexiconDialog, TheKeyboardSearchesChoosesAndCancels) {
    QString focusedAfterSearch;
    TModalWindowAnswers<TfrmJOVLex> dialog({
        [&](TfrmJOVLex& Dialog) {
            QTest::keyClicks(Dialog.txtSearch, "bereavement");
            // Return in the search box must start the search and not close the dialog; focus then
            // moves to the tree, where the next two keys are sent.
            QTest::keyClick(Dialog.txtSearch, Qt::Key_Return);
            focusedAfterSearch = Dialog.focusWidget() ? Dialog.focusWidget()->objectName() : QString();
            QTest::keyClick(Dialog.tgfLex->tv, Qt::Key_Down);
            QTest::keyClick(Dialog.tgfLex->tv, Qt::Key_Return);
        },
        [](TfrmJOVLex& Dialog) { QTest::keyClick(Dialog.txtSearch, Qt::Key_Escape); },
    });
    QString code;
    PickLexiconCode(code, kLexDiagnosis, false, false, {}, {}, kICD10Day);
    EXPECT_EQ(focusedAfterSearch, "tv");
    EXPECT_EQ(code, "Z63.4^Bereavement, uncomplicated^521775^ICD-10-CM");
    // The string still holds the first choice here, so the empty result shows that Escape clears
    // it as Cancel does.
    PickLexiconCode(code, kLexDiagnosis, false, false, {}, {}, kICD10Day);
    EXPECT_EQ(code, "");
}

TEST_F(LexiconDialog, TheOtherDiagnosisButtonAddsTheChosenCode) {
    AddGroupPatient(kAlpha);
    UsePatient(kAlpha);
    SelectedPatients.front()->JOVData->CopyJOVData(EncounterData());
    QString caption, code, narrative;
    // Two modal windows are nested: this dialog opens while the editor's function is still inside
    // btnOther's click. Both answer objects must therefore exist before EditEncounter starts.
    TModalWindowAnswers<TfrmJOVLex> search({[&](TfrmJOVLex& Dialog) {
        caption = Dialog.windowTitle();
        Search(Dialog, "bereavement");
        Choose(Dialog, "Bereavement, uncomplicated");
    }});
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&](TfrmEncounterFrame&) {
        frmEncounterFrame->SwitchToPage(frmDiagnoses);
        frmDiagnoses->btnOther->click();
        // The new diagnosis is looked for in the last row. With an empty grid the strings stay
        // empty and the expectations fail, instead of an invalid row being read.
        const int rows = frmDiagnoses->lstCaptionList->Count();
        if (const TJOVItem* item = rows > 0 ? frmDiagnoses->GridItem(rows - 1) : nullptr) {
            code = item->Code;
            narrative = item->Narrative;
        }
        frmVisitType->btnCancel->click();
    }});
    EditEncounter(EncounterData(), false);
    EXPECT_EQ(search.Shown(), 1);
    EXPECT_EQ(caption, "Lookup Diagnosis");
    EXPECT_EQ(code, "Z63.4");
    EXPECT_EQ(narrative, "Bereavement, uncomplicated");
}

TEST_F(LexiconDialog, AServerErrorInTheSearchEndsItAndTheEditor) {
    AddGroupPatient(kAlpha);
    UsePatient(kAlpha);
    SelectedPatients.front()->JOVData->CopyJOVData(EncounterData());
    TModalWindowAnswers<TfrmJOVLex> search({[](TfrmJOVLex& Dialog) {
        // Armed inside the open dialog, right before the search, so the fault is waiting when the
        // search makes this call.
        FaultNext(QStringLiteral("QLWLEX GETI10DX"), QStringLiteral("ERROR"));
        Search(Dialog, "bereavement");
    }});
    TModalWindowAnswers<TfrmEncounterFrame> editor({[](TfrmEncounterFrame&) {
        frmEncounterFrame->SwitchToPage(frmDiagnoses);
        frmDiagnoses->btnOther->click();
    }});
    // Neither function closes its window. The error has to end the search dialog and the editor
    // and come out of EditEncounter, leaving the global frame pointer null.
    EXPECT_ANY_THROW(EditEncounter(EncounterData(), false));
    EXPECT_EQ(search.Shown(), 1);
    EXPECT_EQ(frmEncounterFrame, nullptr);
}

} // namespace
