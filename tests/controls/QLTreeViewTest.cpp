/*
 * Checks how tree nodes built from '^'-delimited records get their text, caption and identifier,
 * and how the tree uses these to find nodes and restore expansion. A node's record is its data;
 * the tree's node piece picks the part shown as text, and the caption is made from that text,
 * optionally shortened against the previous sibling or changed by a handler. Most tests set the
 * node piece first and then add nodes through the fixture. The tests of dragging and scrolling
 * also show the window, since they depend on real item positions.
 */
#include "controls/QLTreeView.h"
#include "controls/ShortNodeCaption.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Leading words shared with the previous text move behind the rest in parentheses: after "BONE
// MARROW BIOPSY", "BONE MARROW ASPIRATE" becomes "ASPIRATE (BONE MARROW)". Without a shared first
// word, or without a previous text, the text stays whole.
TEST(ShortNodeCaptionTest, SiblingsShareTheirLeadingWords) {
    struct Case {
        QString text, prev, caption;
    } const cases[] = {
        {"BONE MARROW ASPIRATE", "BONE MARROW BIOPSY", "ASPIRATE (BONE MARROW)"},
        {"BONE MARROW BIOPSY", "BONE MARROW BIOPSY", "Same as above (BONE MARROW BIOPSY)"},
        {"AB C", "AB D", "Same as above (AB C)"},
        {"A", "A", "A"},
        {"CHEST X-RAY", "BONE SCAN", "CHEST X-RAY"},
        {"BONE", "BONE SCAN", "BONE"},
        {"BONE SCAN", "", "BONE SCAN"},
        {"", "BONE", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortNodeCaption(c.text, c.prev), c.caption)
            << c.text.toStdString() << " after " << c.prev.toStdString();
}

class TreeTest : public ::testing::Test {
protected:
    // The window owns the tree as its Qt parent; `tree` is only a view of it.
    TreeTest() : window(std::make_unique<QWidget>()), tree(new TQLTreeView(window.get())) {
        window->resize(300, 300);
        tree->setGeometry(0, 0, 300, 300);
    }
    // The node is created with an empty text and takes its real one from the record, so the tree's
    // node piece should be set before the call.
    TQLTreeNode* Add(TQLTreeNode* Parent, const QString& Record) {
        TQLTreeNode* node = tree->AddChild(Parent, QString());
        node->SetStringData(Record);
        return node;
    }

    std::unique_ptr<QWidget> window;
    TQLTreeView* tree;
};

TEST_F(TreeTest, TheShownPieceAndTheRecordFollowEachOther) {
    tree->SetNodePiece(2);
    TQLTreeNode* node = Add(nullptr, "A");
    // The record "A" has no second piece, so the text is empty rather than an error.
    EXPECT_EQ(node->Text(), "");
    node->SetText("LABS");
    // Writing the text writes the shown piece back, adding the missing delimiter: "A" becomes
    // "A^LABS".
    EXPECT_EQ(node->StringData(), "A^LABS");
    node->SetStringData("7^RADIOLOGY^X");
    EXPECT_EQ(node->Text(), "RADIOLOGY");
    EXPECT_EQ(node->Caption(), "RADIOLOGY");
    node->SetPiece(3, "Y");
    // Piece 3 is not shown, so only the record changes; setting piece 2 below changes the text
    // too.
    EXPECT_EQ(node->StringData(), "7^RADIOLOGY^Y");
    node->SetPiece(2, "IMAGING");
    EXPECT_EQ(node->Text(), "IMAGING");

    int captionings = 0;
    // The handler gets the caption by reference and changes that alone; the record keeps its
    // capitals, as the last check shows.
    tree->OnNodeCaptioning = [&](QObject*, QString& Caption) {
        ++captionings;
        Caption = Caption.toLower();
    };
    node->SetStringData(node->StringData()); // the same record still recaptions
    EXPECT_EQ(captionings, 1);
    EXPECT_EQ(node->Caption(), "imaging");

    // Another piece shown: texts are renamed, records kept.
    tree->OnNodeCaptioning = nullptr;
    tree->SetNodePiece(1);
    EXPECT_EQ(node->Text(), "7");
    EXPECT_EQ(node->StringData(), "7^IMAGING^Y");
}

TEST_F(TreeTest, ShortCaptionsAgainstThePreviousSibling) {
    tree->SetNodePiece(2);
    Add(nullptr, "1^BONE MARROW BIOPSY");
    TQLTreeNode* second = Add(nullptr, "2^BONE MARROW ASPIRATE");
    EXPECT_EQ(second->Caption(), "BONE MARROW ASPIRATE");
    // Switching the option on recaptions nodes that exist already, while their text stays whole.
    tree->SetShortNodeCaptions(true);
    EXPECT_EQ(second->Caption(), "ASPIRATE (BONE MARROW)");
    EXPECT_EQ(second->Text(), "BONE MARROW ASPIRATE");
}

TEST_F(TreeTest, IdentifiersWithTheirParents) {
    tree->SetNodePiece(2);
    TQLTreeNode* root = Add(nullptr, "1^ROOT");
    TQLTreeNode* kid = Add(root, "2^KID");
    TQLTreeNode* other = Add(nullptr, "3^KID");
    // The node's own piece comes first, then its parent's: kid "2" under root "1" gives "2|1".
    EXPECT_EQ(tree->GetNodeID(kid, 1, u'|'), "2|1");
    EXPECT_EQ(tree->GetNodeID(kid, tree->NodePiece(), u'|'), "KID|ROOT");
    EXPECT_EQ(tree->GetNodeID(kid, 1, u'^'), "2"); // the node delimiter cannot join parents
    EXPECT_EQ(tree->GetNodeID(nullptr, 1, u'|'), "");
    EXPECT_EQ(tree->FindPieceNode("KID", 2), kid);
    // The search goes on after the node given, so the second "KID" is found and not the first
    // again.
    EXPECT_EQ(tree->FindPieceNode("KID", 2, QChar(), kid), other);
    // With a delimiter, the whole path is compared, which tells the two "KID" nodes apart.
    EXPECT_EQ(tree->FindPieceNode("KID|ROOT", 2, u'|'), kid);
    EXPECT_EQ(tree->FindPieceNode("NONE", 2), nullptr);
}

TEST_F(TreeTest, TheExpandedSetIsRestoredAndTheSelectionKept) {
    tree->SetNodePiece(2);
    TQLTreeNode* parents[3];
    for (int i = 0; i < 3; ++i) {
        parents[i] = Add(nullptr, QStringLiteral("%1^P%1").arg(i));
        for (int j = 0; j < 3; ++j)
            Add(parents[i], QStringLiteral("%1%2^C%1%2").arg(i).arg(j));
    }
    parents[0]->setExpanded(true);
    parents[2]->setExpanded(true);
    // Piece 1 of each expanded node, joined by '^': parents 0 and 2 are open, hence "0^2".
    const QString saved = tree->GetExpandedIDStr(1);
    EXPECT_EQ(saved, "0^2");

    parents[0]->setExpanded(false);
    parents[1]->setExpanded(true);
    // The current item lies under parents[1], which the restore is about to collapse; it must stay
    // current all the same.
    tree->setCurrentItem(parents[1]->child(1));
    // No node has the identifier 99, and it must not disturb the others. Nodes not named are
    // collapsed, so this sets the whole state rather than adding to it.
    tree->SetExpandedIDStr(1, saved + "^99");
    EXPECT_TRUE(parents[0]->isExpanded());
    EXPECT_FALSE(parents[1]->isExpanded());
    EXPECT_TRUE(parents[2]->isExpanded());
    EXPECT_EQ(tree->currentItem(), parents[1]->child(1));
}

TEST_F(TreeTest, AVetoedDragSelectsTheNode) {
    tree->SetNodePiece(2);
    Add(nullptr, "1^FIRST");
    TQLTreeNode* second = Add(nullptr, "2^SECOND");
    tree->setDragEnabled(true);
    // Another node is made current first, so that the final check can see the selection move to
    // the second.
    tree->setCurrentItem(tree->Node(0));
    TQLTreeNode* asked = nullptr;
    tree->OnDragging = [&](QObject*, TQLTreeNode* Node, bool& CanDrag) {
        asked = Node;
        CanDrag = false;
    };
    window->show();
    // The item rectangle and the global positions used below need a window that is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QPoint from = tree->visualItemRect(second).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
    // Three times the drag distance is well past the threshold at which Qt starts a drag.
    const QPoint to = from + QPoint(QApplication::startDragDistance() * 3, 0);
    // The first move takes hold of the node, the next one starts the drag.
    for (const QPoint& at : {from + QPoint(1, 0), to}) {
        // The move is built by hand so that it carries the left button as held down; without it no
        // drag would begin.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), tree->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &move);
    }
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(asked, second);
    EXPECT_EQ(tree->currentItem(), second);
    EXPECT_TRUE(second->isSelected());
}

TEST_F(TreeTest, EnsureVisibleOpensTheParentsAndScrolls) {
    tree->SetNodePiece(2);
    TQLTreeNode* parent = nullptr;
    // After the loop `parent` is the last of the 60 top nodes, so the child added to it starts out
    // hidden under a collapsed node at the far end.
    for (int i = 0; i < 60; ++i)
        parent = Add(nullptr, QStringLiteral("%1^ROW %1").arg(i));
    TQLTreeNode* deep = Add(parent, "X^DEEP");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    deep->EnsureVisible();
    EXPECT_TRUE(parent->isExpanded());
    const QRect rect = tree->visualItemRect(deep);
    EXPECT_GE(rect.top(), 0);
    EXPECT_LE(rect.bottom(), tree->viewport()->height());
    // Scrolling back up shows that the call works in both directions; the first node brings the
    // position to exactly 0.
    tree->Node(0)->EnsureVisible();
    EXPECT_EQ(tree->VertScrollPos(), 0);
}

} // namespace
