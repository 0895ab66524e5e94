/*
 * Checks the controls that carry a caption for assistive software, then the behaviour of the list
 * box and the numbering of grid cells. One template runs the same caption checks on each control
 * type. The list box tests share a fixture that shows a filled list in a window and counts
 * OnChange, and they mix calls from code with real mouse and key events to see that both lead to
 * the same state. The grid test needs no window, since it only calculates.
 */
#include "controls/CaptionControls.h"
#include "controls/CaptionListView.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Works for any control that can be built without arguments. The property number 2 stands for one
// that is not supported: it is denied when asked about and reads as empty even after a caption is
// set. The caption must also arrive in accessibleName, which is where Qt's accessibility layer
// reads a widget's name.
template <class TControl>
void ExpectCaption() {
    TControl control;
    EXPECT_TRUE(control.SupportsDynamicProperty(DynaPropAccesibilityCaption));
    EXPECT_FALSE(control.SupportsDynamicProperty(2));
    EXPECT_EQ(control.GetDynamicProperty(DynaPropAccesibilityCaption), "");
    control.SetCaption("Patient name");
    EXPECT_EQ(control.GetDynamicProperty(DynaPropAccesibilityCaption), "Patient name");
    EXPECT_EQ(control.GetDynamicProperty(2), "");
    EXPECT_EQ(control.accessibleName(), "Patient name");
    EXPECT_EQ(control.Caption(), "Patient name");
}

TEST(CaptionControls, EveryControlAnswersItsCaption) {
    ExpectCaption<TCaptionEdit>();
    ExpectCaption<TCaptionMemo>();
    ExpectCaption<TCaptionComboBox>();
    ExpectCaption<TCaptionListBox>();
    ExpectCaption<TCaptionCheckListBox>();
    ExpectCaption<TCaptionRichEdit>();
    ExpectCaption<TCaptionStringGrid>();
    ExpectCaption<TCaptionListView>();
}

class CaptionListBoxTest : public ::testing::Test {
protected:
    // The rows are added before OnChange is set, so filling the list is not counted. The fourth
    // row holds markup for the hint test.
    CaptionListBoxTest() : window(std::make_unique<QWidget>()), list(new TCaptionListBox(window.get())) {
        window->resize(300, 300);
        list->setGeometry(0, 0, 300, 300);
        list->addItems({"ALPHA", "BRAVO", "CHARLIE", "<b>DELTA</b>"});
        list->OnChange = [this](QObject*) { ++changes; };
        window->show();
        QApplication::setActiveWindow(window.get());
        list->setFocus();
    }
    // The rectangle is in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the list.
    QPoint RowCenter(int Row) const { return list->visualItemRect(list->item(Row)).center(); }

    std::unique_ptr<QWidget> window;
    // Owned by the window, which deletes it as its child.
    TCaptionListBox* list;
    int changes = 0;
};

// The count goes 1 for row 1, 2 for the click on row 2, 3 for Up back to row 1 and 4 for clearing.
// Setting or clicking the row that is already current adds nothing, whether it comes from code or
// from the mouse.
TEST_F(CaptionListBoxTest, OnChangeOncePerChange) {
    list->SetItemIndex(1);
    EXPECT_EQ(changes, 1);
    list->SetItemIndex(1);
    EXPECT_EQ(changes, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(2));
    EXPECT_EQ(changes, 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(2));
    EXPECT_EQ(changes, 2);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(changes, 3);
    list->SetItemIndex(-1);
    EXPECT_EQ(changes, 4);
}

TEST_F(CaptionListBoxTest, CtrlMovesTheCaretAndSpaceTogglesInAMultiSelectList) {
    list->SetMultiSelect(true);
    list->SetItemIndex(0);
    list->item(0)->setSelected(true);
    // Down and Right each move the caret one row, from 0 to 2, while row 0 stays the only one
    // selected. Space then adds row 2 without dropping row 0, and on row 1 it selects and
    // deselects in turn.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->selectedItems().size(), 1);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(list->item(2)->isSelected());
    EXPECT_TRUE(list->item(0)->isSelected());
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(list->item(1)->isSelected());
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(list->item(1)->isSelected());
}

TEST_F(CaptionListBoxTest, ARightClickSelectsTheRowUnderTheMouse) {
    list->SetMultiSelect(true);
    list->SetRightClickSelect(true);
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, RowCenter(1)); // selected already: kept
    EXPECT_EQ(list->selectedItems().size(), 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    // Row 2 is not part of the selection, so the click replaces rows 0 and 1 with it.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, RowCenter(2));
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first(), list->item(2));
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(CaptionListBoxTest, TheRowUnderTheMouseIsTheHintAndAHandlerMayChangeIt) {
    list->SetHintOnItem(true);
    QString seen;
    list->OnHintShow = [&](QObject*, QString& HintText, bool& CanShow) {
        // Keeps the text as it arrived, before the handler adds to it, so both the offered and the
        // shown hint can be checked.
        seen = HintText;
        HintText += " (ward)";
        CanShow = true;
    };
    // The move sets the hint to the row's text, so it has to come before the tool tip event. That
    // event is sent by hand to save waiting for Qt's delay.
    QTest::mouseMove(list->viewport(), RowCenter(3));
    EXPECT_EQ(list->Hint(), "<b>DELTA</b>");
    QHelpEvent help(QEvent::ToolTip, RowCenter(3), list->viewport()->mapToGlobal(RowCenter(3)));
    QApplication::sendEvent(list, &help);
    EXPECT_EQ(seen, "<b>DELTA</b>");
    // Shown as the text it is, never as markup.
    EXPECT_TRUE(QToolTip::text().contains("&lt;b&gt;DELTA&lt;/b&gt; (ward)")) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

TEST(CaptionStringGrid, CellNumbersRunOverTheCellsThatAreNotFixed) {
    TCaptionStringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(3);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    // One fixed row and column leave 4 columns by 2 rows, numbered from 1 along each row. Cell (1,
    // 2) is the first of the second row, so 4 + 1 = 5, and (4, 2) is the last, 4 + 4 = 8.
    EXPECT_EQ(grid.ColRowToIndex(1, 1), 1);
    EXPECT_EQ(grid.ColRowToIndex(4, 1), 4);
    EXPECT_EQ(grid.ColRowToIndex(1, 2), 5);
    EXPECT_EQ(grid.ColRowToIndex(4, 2), 8);
    for (int row = 1; row < 3; ++row)
        for (int col = 1; col < 5; ++col) {
            int backCol = 0, backRow = 0;
            grid.IndexToColRow(grid.ColRowToIndex(col, row), backCol, backRow);
            EXPECT_EQ(backCol, col);
            EXPECT_EQ(backRow, row);
        }

    // With all five columns fixed no cell is left to number, and both results must be written as
    // -1. They start at 0 so that a call which leaves them alone fails.
    grid.SetFixedCols(5);
    int col = 0, row = 0;
    grid.IndexToColRow(3, col, row);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
}

} // namespace
