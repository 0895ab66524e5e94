/*
 * Tests a list view whose rows are records split at "^", with a setting that says which piece each
 * column shows. The fixture builds four columns in a window that stays hidden, and only the tests
 * on dragging and focus show it, as those need real geometry and an active window. Rows are
 * written and read through the view, its string list and its model, which must all agree. The last
 * test takes the related TQLListView alone and checks its width limits.
 */
#include "controls/CaptionListView.h"

#include "platform/Component.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Only the addresses of these objects matter: the tests check that the same pointer comes back.
class Tagged : public TObject {};

class CaptionListViewTest : public ::testing::Test {
protected:
    CaptionListViewTest() : window(std::make_unique<QWidget>()), view(new TCaptionListView(window.get())) {
        window->resize(400, 300);
        view->setGeometry(0, 0, 400, 300);
        // Pieces count from 1 and columns from 0, so column 0 shows piece 2 and column 1 piece 3.
        // Of "7^SMITH^3 WEST^12", column 1 shows "3 WEST"; piece 1 is in no column.
        view->SetPieces("2,3,4,5");
        view->AddColumn("Name", 100);
        view->AddColumn("Ward", 80);
        view->AddColumn("Room", 60);
        view->AddColumn("Bed", 60);
    }

    std::unique_ptr<QWidget> window;
    TCaptionListView* view;
};

TEST_F(CaptionListViewTest, ReadsOutsideTheRowsAreEmptyAndWritesDoNothing) {
    Tagged tag;
    view->Add("7^SMITH^3 WEST^12", &tag);
    view->Add("8^JONES"); // shorter than Pieces asks
    struct Case {
        int index;
        QString record;
        // The first and last cases lie just outside the two rows, at -1 and 2, and must read as an
        // empty record with no object.
        TObject* object;
    } const cases[] = {{-1, "", nullptr}, {0, "7^SMITH^3 WEST^12", &tag}, {1, "8^JONES", nullptr}, {2, "", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(view->Get(c.index), c.record);
        EXPECT_EQ(view->GetObj(c.index), c.object);
    }
    EXPECT_EQ(view->Model().CellText(0, 1), "3 WEST");
    EXPECT_EQ(view->Model().CellText(1, 0), "JONES");
    EXPECT_EQ(view->Model().CellText(1, 1), "");
    EXPECT_EQ(view->Model().CellText(1, 2), "");

    // Row 2 is one past the end. Writing there must not append a row, so the count stays 2.
    view->Put(2, "9^NOBODY");
    view->PutObj(-1, &tag);
    EXPECT_EQ(view->Count(), 2);
    view->Put(1, "8^JONES^2 EAST");
    EXPECT_EQ(view->Model().data(view->Model().index(1, 1), Qt::DisplayRole).toString(), "2 EAST");
}

TEST_F(CaptionListViewTest, ItemsStringsCarryTheObjectsBothWays) {
    Tagged a, b;
    TStringList lines;
    lines.AddObject("1^ADAMS^A^1", &a);
    lines.Add("2^BAKER^B^2");
    lines.AddObject("3^CLARK^C^3", &b);
    view->SetItemsStrings(lines);
    ASSERT_EQ(view->Count(), 3);
    EXPECT_EQ(view->Model().CellText(2, 0), "CLARK");

    // A reference to the view's own list, so what is read here is what the view holds. The row
    // added without an object must give null and not its neighbour's object.
    TCaptionListStringList& read = view->ItemsStrings();
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read.Strings(1), "2^BAKER^B^2");
    EXPECT_EQ(read.Objects(0), &a);
    EXPECT_EQ(read.Objects(1), nullptr);
    EXPECT_EQ(read.Objects(2), &b);

    // Assign on the list handed out refills the view.
    TStringList other;
    other.AddObject("4^DAVIS", &b);
    view->ItemsStrings().Assign(other);
    ASSERT_EQ(view->Count(), 1);
    EXPECT_EQ(view->Get(0), "4^DAVIS");
    EXPECT_EQ(view->GetObj(0), &b);
}

TEST_F(CaptionListViewTest, SelectionByInternalEntryNumber) {
    view->Add("12^ONE");
    view->Add("X^NOT A NUMBER");
    // Greater than 2147483647, the largest signed 32-bit number, so the value has to be kept in 64
    // bits all the way.
    view->Add("4000000000^BIG");
    EXPECT_EQ(view->ItemIEN(), 0);
    EXPECT_EQ(view->ItemID().toString(), "");
    EXPECT_EQ(view->SelectByIEN(4000000000LL), 2);
    EXPECT_EQ(view->ItemIndex(), 2);
    EXPECT_EQ(view->ItemIEN(), 4000000000LL);
    EXPECT_EQ(view->SelectByIEN(99), -1);
    view->SetItemIndex(1);
    // The selected row's first piece is "X", which is no number and gives 0, just as no selection
    // does. ItemID tells the two apart.
    EXPECT_EQ(view->ItemIEN(), 0);
    EXPECT_EQ(view->ItemID().toString(), "X");
}

TEST_F(CaptionListViewTest, AutoSizeOnlyGrowsToTheLastRow) {
    view->SetAutoSize(true);
    const QString record = "1^A NAME FAR LONGER THAN ONE HUNDRED PIXELS CAN HOLD^W^1";
    view->Add(record);
    // The starting width is 100 and the long name pushes it beyond. The same record again changes
    // nothing, and a shorter one does not shrink the column.
    const int grown = view->columnWidth(0);
    EXPECT_GT(grown, 100);
    EXPECT_EQ(view->columnWidth(2), 60); // "1" + 20 fits
    view->Add(record);
    EXPECT_EQ(view->columnWidth(0), grown);
    view->Add("2^SHORT^W^1");
    EXPECT_EQ(view->columnWidth(0), grown);
}

TEST_F(CaptionListViewTest, ATinyColumnCannotBeDraggedOpen) {
    // The two widths lie on either side of the limit: 2 counts as tiny and 3 does not. TinyColumns
    // gives the column numbers between carets, and a single caret when there are none.
    view->setColumnWidth(1, 2);
    view->setColumnWidth(2, 3);
    view->SetHideTinyColumns(true);
    EXPECT_EQ(view->TinyColumns(), "^1^");
    // The header has to be laid out on the screen before the positions of its sections can be used
    // for the mouse.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QHeaderView* header = view->header();
    // The divider after a column is taken hold of just inside the next column.
    const auto dragRightEdge = [&](int Column) {
        // Reads the position of the next column, so Column can't be the last one. One pixel in
        // still falls inside column 1, although that is only 2 wide.
        const int edge = header->sectionViewportPosition(Column + 1) + 1;
        const QPoint from(edge, header->height() / 2);
        const QPoint to = from + QPoint(40, 0);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
        // Built by hand so that it carries the pressed left button; without it the header would
        // see a plain move and not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), header->viewport()->mapToGlobal(QPointF(to)), Qt::LeftButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(header->viewport(), &move);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    };
    dragRightEdge(0); // a column beside a tiny one can still be widened
    EXPECT_GT(view->columnWidth(0), 100);
    dragRightEdge(1);
    EXPECT_EQ(view->columnWidth(1), 2);
    dragRightEdge(2);
    EXPECT_GT(view->columnWidth(2), 3);

    view->SetHideTinyColumns(false);
    EXPECT_EQ(view->TinyColumns(), "^");
}

TEST_F(CaptionListViewTest, TheFocusFindsTheFirstRowWithoutSelectingIt) {
    view->Add("1^A");
    view->Add("2^B");
    window->show();
    QApplication::setActiveWindow(window.get());
    view->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(view->hasFocus());
    // The current row and the selected row are two things here: the focus sets the first to 0,
    // while ItemIndex still reports no selection.
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(view->ItemIndex(), -1);
}

TEST(QLListViewTest, WidthsSetByCodeStayWithinTheLimits) {
    TQLListView view;
    // After the starting width come the minimum and an optional maximum. The first column asks for
    // 10 and gets 40, and a later 300 becomes 120.
    view.AddColumn("Limited", 10, 40, 120);
    view.AddColumn("Open", 500, 30);
    EXPECT_EQ(view.ColumnWidth(0), 40);
    EXPECT_EQ(view.ColumnWidth(1), 500); // no maximum: kept
    view.SetColumnWidth(0, 300);
    EXPECT_EQ(view.ColumnWidth(0), 120);
    view.SetColumnWidth(0, 80);
    EXPECT_EQ(view.ColumnWidth(0), 80);
    view.SetColumnWidth(1, 5);
    EXPECT_EQ(view.ColumnWidth(1), 30);
    // A maximum can be given later too; the next width of 900 is then cut to 50.
    view.SetMaxWidth(1, 50);
    view.SetColumnWidth(1, 900);
    EXPECT_EQ(view.ColumnWidth(1), 50);
}

} // namespace
