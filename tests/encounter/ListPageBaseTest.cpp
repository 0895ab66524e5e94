/*
 * Tests the list page shared by the encounter form's sections without a server: a page is built
 * from fixture settings and filled with five items through InitTab. The check list of the open
 * section and the grid of items must stay in step, so the tests act on one side and read the other
 * through Checks and GridLines. Message boxes are answered by a presenter that records their text,
 * and TearDown puts the former presenter back.
 */
#include "encounter/fJOVBaseMain.h"

#include "common/MessageBox.h"
#include "controls/CaptionListView.h"
#include "controls/QLListBox.h"
#include "data/JOVData.h"
#include "data/JOVItemSink.h"

#include "support/TempSettings.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two sections of the encounter form: a screening section whose check list has a second line
// of another code and a line without a narrative, and the problem list with an inactive code.
void FixtureSections(TStringList& Dest) {
    Dest.Add(QStringLiteral("0^Screening^Screening"));
    Dest.Add(QStringLiteral("4^Problem List Items^Problem List Items"));
}

// SectionIndex is the position in the list filled by FixtureSections, not the number that starts
// its lines: the problem list has index 1 there.
void FixtureCodes(TStringList& Dest, int SectionIndex) {
    if (SectionIndex == 0) {
        Dest.Add(QStringLiteral("X1^Depression"));
        Dest.Add(QStringLiteral("X2^Anxiety"));
        // The empty narrative is deliberate: this line gets checked by its code but finds no item
        // to remove when it is unchecked.
        Dest.Add(QStringLiteral("X3^"));
    } else {
        Dest.Add(QStringLiteral("P9^Old problem^P9^#^55^ICD"));
    }
}

const TJOVListPageSettings kFixturePage{QStringLiteral("GFIND"), 24, QStringLiteral("Other Finding..."), 0,
                                        QStringLiteral("&Findings"), QStringLiteral("Findings"), "frmFindings", 1,
                                        nullptr, &FixtureCodes};

// The encounter's items: the screening item twice, the same one added from outside the form
// (no section), a second screening item, and an item of the problem list.
const QStringList kEncounterItems{
    QStringLiteral("GFIND^X1^Screening^Depression"), QStringLiteral("GFIND^X1^Screening^Depression"),
    QStringLiteral("GFIND^X1^^Depression"),          QStringLiteral("GFIND^X3^Screening^Sleep"),
    QStringLiteral("GFIND^P9^Problem List Items^Old problem"),
};

class ListPageBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Returns OK at once, so no box blocks a test. The former presenter is kept because this
        // one captures the fixture and must not outlive it.
        previous = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
            return static_cast<int>(mrOk);
        });
        page = CreateForm<TfrmJOVBaseMain>(nullptr, kFixturePage);
        page->InitTab(
            [](IJOVItemSink& Dest) {
                for (const QString& line : kEncounterItems) {
                    std::unique_ptr<TJOVItem> item = TJOVItemClass::ForTag(QStringLiteral("GFIND")).Create();
                    item->SetFromString(line);
                    // Taken before the item is handed over: within one call the arguments may be
                    // evaluated in either order, so the item could already have been moved from.
                    const QString caption = item->ItemStr();
                    Dest.AddItem(caption, std::move(item));
                }
            },
            &FixtureSections);
    }
    void TearDown() override {
        page->Free();
        SetMessageDialogPresenter(previous);
    }

    // Gives code, category and narrative of each row, so an item from outside the form shows an
    // empty middle piece, as in "X1^^Depression".
    QStringList GridLines() const {
        QStringList lines;
        for (int row = 0; row < page->lstCaptionList->Count(); ++row) {
            const TJOVItem* item = page->GridItem(row);
            lines << item->Code + u'^' + item->Category + u'^' + item->Narrative;
        }
        return lines;
    }
    QList<bool> Checks() const {
        QList<bool> checks;
        for (int line = 0; line < page->lbxSection->Count(); ++line)
            checks << page->lbxSection->Checked(line);
        return checks;
    }
    // The click handler takes no index, so the selection has to be set before it is called.
    void OpenSection(int Index) {
        page->lbSection->SetItemIndex(Index);
        page->lbSectionClick();
    }

    TempSettings settings;
    TMessageDialogPresenter previous;
    TfrmJOVBaseMain* page = nullptr;
    QStringList Boxes;
};

TEST_F(ListPageBaseTest, TheFirstSectionOpensWithTheLinesOfItsItemsChecked) {
    EXPECT_EQ(page->CurrentSectionName(), QStringLiteral("Screening"));
    // X1 and X3 have items and X2 has none. The third line is checked although its narrative is
    // empty and its item's is "Sleep".
    EXPECT_EQ(Checks(), (QList<bool>{true, false, true}));
    EXPECT_EQ(page->lstCaptionList->Count(), 5);
}

TEST_F(ListPageBaseTest, UncheckingALineRemovesTheItemsItMatchesAndALineWithoutNarrativeMatchesNone) {
    // The line without a narrative matches no item, so unchecking it keeps the one of its code.
    page->lbxSection->SetChecked(2, false);
    EXPECT_EQ(GridLines().size(), 5);
    EXPECT_TRUE(GridLines().contains("X3^Screening^Sleep"));
    // Both copies of the screening item go; the one from outside the form stays.
    page->lbxSection->SetChecked(0, false);
    // Five rows less the two X1 copies of this section leave three; the code alone is not enough
    // to match, since the X1 item without a category stays.
    EXPECT_EQ(GridLines(), (QStringList{"X1^^Depression", "X3^Screening^Sleep", "P9^Problem List Items^Old problem"}));
}

TEST_F(ListPageBaseTest, CheckingALineWithoutItsItemAddsItAsTheOnlySelectedRow) {
    page->lbxSection->SetChecked(2, false);
    page->lbxSection->SetChecked(1, true);
    // Unchecking the X3 line removed nothing, so the five rows grow to six and the new item has
    // index 5.
    ASSERT_EQ(page->lstCaptionList->Count(), 6);
    EXPECT_EQ(GridLines().last(), QStringLiteral("X2^Screening^Anxiety"));
    EXPECT_EQ(page->GridIndex(), 5);
    EXPECT_EQ(page->GridSelCount(), 1);
}

TEST_F(ListPageBaseTest, ReturningToASectionChecksTheLinesOfItsItemsAgain) {
    page->lbxSection->SetChecked(2, false);
    page->lbxSection->SetChecked(1, true);
    OpenSection(1);
    OpenSection(0);
    // Marks are worked out again from the items: X3 was unchecked by hand, but its item is still
    // in the grid, so its mark returns.
    EXPECT_EQ(Checks(), (QList<bool>{true, true, true}));
}

TEST_F(ListPageBaseTest, AProblemWithAnInactiveCodeIsShownAndDropped) {
    OpenSection(1);
    EXPECT_EQ(Boxes, QStringList{"Diagnosis Contains Inactive Code: The diagnosis of \"Old problem\" entered for this "
                                 "encounter contains an inactive ICD code of \"P9 as of the encounter date, and will be "
                                 "removed.\r\n\r\nPlease select another diagnosis."});
    EXPECT_FALSE(GridLines().contains("P9^Problem List Items^Old problem"));
    EXPECT_EQ(Checks(), QList<bool>{false});
}

TEST_F(ListPageBaseTest, RemoveTakesTheSelectedRowsAndUnchecksTheirLines) {
    page->SetGridIndex(0);
    page->btnRemoveClick();
    // Only the selected copy goes, yet the line loses its mark even though the other copy remains.
    EXPECT_EQ(GridLines().count("X1^Screening^Depression"), 1);
    EXPECT_EQ(Checks(), (QList<bool>{false, false, true}));
    // An item from outside the form touches no check mark.
    page->SetGridIndex(1);
    // After the first removal row 1 is the X1 item without a category, the one added from outside
    // the form.
    page->btnRemoveClick();
    EXPECT_EQ(GridLines(), (QStringList{"X1^Screening^Depression", "X3^Screening^Sleep",
                                        "P9^Problem List Items^Old problem"}));
    EXPECT_EQ(Checks(), (QList<bool>{false, false, true}));
}

TEST_F(ListPageBaseTest, ACommentNeverBeginsWithAQuestionMarkAndNeedsExactlyOneRow) {
    // The comment box can take the focus and typed keys only in a shown window.
    page->show();
    page->SetGridIndex(0);
    ASSERT_TRUE(page->edtComment->isEnabled());
    page->edtComment->setFocus();
    // The first question mark is refused because the text is still empty; the second follows a
    // letter and is kept.
    QTest::keyClicks(page->edtComment, "?a?");
    EXPECT_EQ(page->edtComment->text(), QStringLiteral("a?"));
    bool allow = true;
    // Leaving the page is what stores the typed text, so the item's comment is read after this
    // call.
    page->AllowTabChange(allow);
    EXPECT_EQ(page->GridItem(0)->Comment(), QStringLiteral("a?"));
    page->btnSelectAllClick();
    EXPECT_FALSE(page->edtComment->isEnabled());
    EXPECT_TRUE(page->edtComment->text().isEmpty());
}

} // namespace
