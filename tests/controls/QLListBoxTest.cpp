/*
 * Drives a real TQLListBox in a shown window with simulated keys, clicks and wheel turns, then
 * reads back its focus row, checks, top row and item tip. The fixture builds a fresh window and
 * list for each test, and rows are added after the options the test needs or before them. Item
 * tips come from TItemTip::Shared(), so the tests ask that one tip what it shows and for which
 * list. The last test needs no widget: it feeds numbers to the layout functions and compares the
 * exact results.
 */
#include "ListFixtures.h"
#include "support/QtPrinters.h"

#include "controls/ItemTip.h"
#include "controls/ItemTipLayout.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class ListBoxWidget : public ::testing::Test {
protected:
    // The window is the list's Qt parent and deletes it, which is why `list` is a plain pointer
    // and must not be deleted here.
    ListBoxWidget() : window(std::make_unique<QWidget>()), list(new TQLListBox(window.get())) {
        window->resize(300, 200);
        // The viewport is exactly ten rows high, the frame being added on top, so paging and top
        // row can be computed.
        list->setGeometry(0, 0, 200, 10 * list->RowHeight() + 2 * list->frameWidth());
        window->show();
        list->setFocus();
        // Focus takes effect only in the active window, so the window is activated at once rather
        // than when the window system gets to it.
        QApplication::setActiveWindow(window.get());
    }
    // Records count from 1 but rows from 0: row 0 holds "1^ROW 1".
    void AddRows(int Count) {
        for (int i = 0; i < Count; ++i)
            list->Items().Add(QString::number(i + 1) + QStringLiteral("^ROW %1").arg(i + 1));
    }
    // A point inside the row area: a row wider than the list reaches past it.
    QPoint RowCenter(int Row) const { return QPoint(40, list->visualRect(list->Model().index(Row)).center().y()); }

    std::unique_ptr<QWidget> window;
    TQLListBox* list;
};

TEST_F(ListBoxWidget, KeysMoveTheFocusRowAndSelectIt) {
    list->SetPieces(QStringLiteral("2"));
    AddRows(30);
    int changes = 0;
    list->OnChange = [&](QObject* Sender) {
        EXPECT_EQ(Sender, list);
        ++changes;
    };
    // Nothing is focused at first, so the first Down goes to row 0 and the second to row 1.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 1);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->ItemIndex(), 29);
    // End scrolls just far enough to make row 29 the last one on the page: with ten rows per page
    // the top row is 20.
    EXPECT_EQ(list->TopRow(), 29 - (list->RowsPerPage() - 1));
    // One OnChange for each key, the jump over many rows included.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(list->selectionModel()->currentIndex().row(), 29);
}

TEST_F(ListBoxWidget, AClickInTheGutterTogglesTheCheckAndSpaceToo) {
    list->SetCheckBoxes(true);
    AddRows(3);
    std::vector<int> checked;
    list->OnClickCheck = [&](QObject*, int Index) { checked.push_back(Index); };
    const QPoint row1 = RowCenter(1);
    // At x = 5 the click lands on the check box; RowCenter() uses x = 40, which moves the focus
    // and leaves the check alone.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, row1.y()));
    EXPECT_TRUE(list->Checked(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(2));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_FALSE(list->Checked(2));
    // Space acts on the focus row, which the click before has set to row 2.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(list->Checked(2));
    EXPECT_EQ(checked, (std::vector<int>{1, 2}));
}

// A row grayed by code (several selections, some marked) is never grayed again by a click.
TEST_F(ListBoxWidget, AGrayedRowClicksToCheckedThenTwoStates) {
    list->SetCheckBoxes(true);
    AddRows(2);
    list->SetCheckedState(1, cbGrayed);
    std::vector<TCheckBoxState> states;
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, RowCenter(1).y()));
        states.push_back(list->CheckedState(1));
    }
    EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked}));
}

TEST_F(ListBoxWidget, ALongListPagesThroughItsOwnScrollBarAndTheWheel) {
    list->SetPieces(QStringLiteral("2"));
    list->SetLongList(true);
    FakeTable table(FakeTable::Names());
    table.Serve(*list);
    list->InitLongList(QString());
    ASSERT_NE(list->LongListScrollBar(), nullptr);
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    list->LongListScrollBar()->setSliderPosition(100);
    // setSliderPosition() does not emit sliderReleased(), so the end of the drag is signalled by
    // hand; the list makes its request on it.
    emit list->LongListScrollBar()->sliderReleased();
    EXPECT_EQ(table.Requests.back(), (FakeTable::Request{QString(), -1}));
    EXPECT_EQ(list->DisplayText(list->Count() - 1), table.Sorted().last());

    table.Requests.clear();
    const int top = list->TopRow();
    // An angle delta of 120 is one wheel notch away from the user, expected to scroll three rows
    // up.
    QWheelEvent wheel(QPointF(10, 10), list->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_EQ(list->TopRow(), top - 3);
}

TEST_F(ListBoxWidget, TheItemTipShowsTheWholeTextOfAClippedRow) {
    const QString wide = QStringLiteral("A NAME FAR TOO LONG TO FIT THE NARROW LIST <b>AT ALL</b>");
    list->Items().Add(QStringLiteral("1^") + wide);
    list->SetPieces(QStringLiteral("2"));
    QTest::mouseMove(list->viewport(), RowCenter(0));
    TItemTip* tip = TItemTip::Shared();
    ASSERT_TRUE(tip->Showing());
    // The tip text starts with a tab, and the markup in the row stays as plain characters.
    EXPECT_EQ(tip->TipText(), u'\t' + wide);
    EXPECT_GT(tip->width(), list->viewport()->width());
    EXPECT_EQ(tip->geometry().top(),
              list->viewport()->mapToGlobal(QPoint(0, list->visualRect(list->Model().index(0)).top())).y());
    // The key hides the tip at once.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_FALSE(tip->Showing());
}

TEST_F(ListBoxWidget, TheFocusRowGetsItsTipOnceTheKeyIsHandled) {
    AddRows(5);
    QTest::keyClick(list, Qt::Key_Down);
    // The new tip is put off until the event loop runs, so without this call it would not be
    // showing yet.
    QApplication::processEvents();
    TItemTip* tip = TItemTip::Shared();
    ASSERT_TRUE(tip->Showing());
    EXPECT_EQ(tip->ListItem(), 0);
    EXPECT_EQ(tip->ListBox(), list);
}

TEST_F(ListBoxWidget, CaptionIsTheAccessibleNameAndDynamicPropertyOne) {
    list->SetCaption(QStringLiteral("Clinics"));
    EXPECT_EQ(list->accessibleName(), QStringLiteral("Clinics"));
    IKWDynamicProperty* property = list;
    EXPECT_TRUE(property->SupportsDynamicProperty(1));
    EXPECT_EQ(property->GetDynamicProperty(1), QStringLiteral("Clinics"));
    EXPECT_EQ(property->GetDynamicProperty(2), QString());
}

// --- the tip's geometry ----------------------------------------------------------------------

TEST(ItemTipLayout, TextStopsAndPlacement) {
    EXPECT_EQ(ItemTipText(QString(10, u'_')), QStringLiteral(" "));
    EXPECT_EQ(ItemTipText(QStringLiteral("A\tB")), QStringLiteral("\tA\tB"));

    const QList<int> one = ItemTipTabStops({50}, 6);
    ASSERT_EQ(one.size(), 41);
    // Each stop lies one pixel before its column: 50 gives 49, and a single width repeats as 2 *
    // 50 - 1 = 99 and 3 * 50 - 1 = 149.
    EXPECT_EQ(one.mid(0, 4), (QList<int>{1, 49, 99, 149}));
    const QList<int> two = ItemTipTabStops({30, -100}, 6);
    // With several stops given, they are used as they are, less one, sign kept; from the third on,
    // multiples of 48 follow, here 143.
    EXPECT_EQ(two.mid(0, 4), (QList<int>{1, 29, -101, 3 * 48 - 1}));

    TItemTipPlacement p;
    p.Row = QRect(900, 300, 100, 16);
    p.ClientWidth = 100;
    p.CheckBoxes = true;
    p.TextWidth = 50;
    p.WorkArea = QRect(0, 0, 1024, 768);
    // The check box takes 15 pixels: left is 900 + 15, and the short text still gets the rest of
    // the row, 100 - 15 = 85.
    EXPECT_EQ(ItemTipRect(p), QRect(915, 300, 85, 16));
    p.TextWidth = 300;
    // The text needs 300 + 4 pixels and would pass the right edge at 1024, so the tip moves left
    // to 720.
    EXPECT_EQ(ItemTipRect(p), QRect(1024 - 304, 300, 304, 16));
    p.TextWidth = 2000;
    // Wider than the work area, the tip keeps its left edge at 0 and loses its right end instead.
    EXPECT_EQ(ItemTipRect(p).left(), 0);
}

} // namespace
