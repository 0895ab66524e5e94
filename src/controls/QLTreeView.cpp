/*
 * Shows server records as a tree in which a node keeps the full record, displays one piece of it
 * and derives a separate caption from that text. Nodes reach their tree through TreeView() for the
 * delimiter, piece number, images and hooks, so a node has to be attached before its text or
 * record is set for those to count. Changes of delimiter, piece or short captions run back over
 * the nodes through RenameNodes. Lookups by position, id or piece walk the nodes in tree order,
 * parents before children and collapsed branches included.
 */
#include "QLTreeView.h"

#include "ShortNodeCaption.h"

#include "common/Pieces.h"
#include "platform/ImageList.h"

#include <QScrollBar>
#include <QTreeWidgetItemIterator>

namespace {

// Node ids start above every count of nodes a tree can show.
int NextNodeId() {
    static int next = 0x00010000;
    return next++;
}

} // namespace

TQLTreeNode::TQLTreeNode() : FItemId(NextNodeId()) {}

// AbsoluteIndex counts from 0 while the hook is asked with positions from 1, so the first node
// asks for 1; when the hook gives no name, the base class answers.
QVariant TQLTreeNode::data(int Column, int Role) const {
    if (Role == Qt::AccessibleTextRole && Column == 0)
        if (const TQLTreeView* tree = TreeView(); tree && tree->HasAccessibleItemNameHook())
            if (const auto name = tree->AccessibleItemName(tree->AbsoluteIndex(this) + 1))
                return *name;
    return QTreeWidgetItem::data(Column, Role);
}

void TQLTreeNode::SetImageIndex(int Value) {
    FImageIndex = Value;
    ShowImage();
}

void TQLTreeNode::SetSelectedIndex(int Value) {
    FSelectedIndex = Value;
    ShowImage();
}

void TQLTreeNode::ShowImage() {
    const TQLTreeView* tree = TreeView();
    const int index = ShownImageIndex();
    // A detached node, a tree without images or a negative index gets an empty icon, which also
    // removes an earlier picture.
    setIcon(0, tree && tree->Images() && index >= 0 ? QIcon(tree->Images()->Pixmap(index)) : QIcon());
}

TQLTreeView* TQLTreeNode::TreeView() const {
    return static_cast<TQLTreeView*>(treeWidget());
}

void TQLTreeNode::ShowText(const QString& Value) {
    setText(0, Value);
}

// With delimiter '^', NodePiece 2 and record "12^Old", the text "New" turns the record into
// "12^New"; with NodePiece 0 the record is left alone.
void TQLTreeNode::SetText(const QString& Value) {
    ShowText(Value);
    SetCaption(Value);
    if (TreeView() && TreeView()->PiecesShown())
        ::SetPiece(FStringData, TreeView()->NodeDelim(), TreeView()->NodePiece(), Value);
}

void TQLTreeNode::SetStringData(const QString& Value) {
    if (Value != FStringData) {
        FStringData = Value;
        if (TreeView() && TreeView()->PiecesShown())
            ShowText(Piece(FStringData, TreeView()->NodeDelim(), TreeView()->NodePiece()));
    }
    // Runs even for an unchanged record, because the caption also depends on the hook and on the
    // previous sibling, which may have changed since.
    SetCaption(Text());
}

void TQLTreeNode::SetPiece(int PieceNum, const QString& NewPiece) {
    const QChar delim = TreeView() ? TreeView()->NodeDelim() : QChar(u'^');
    ::SetPiece(FStringData, delim, PieceNum, NewPiece);
    if (TreeView() && PieceNum == TreeView()->NodePiece()) {
        ShowText(NewPiece);
        SetCaption(NewPiece);
    }
}

void TQLTreeNode::SetCaption(const QString& Value) {
    QString caption = Value;
    TQLTreeView* tree = TreeView();
    if (tree && tree->OnNodeCaptioning)
        tree->OnNodeCaptioning(tree, caption);
    if (tree && tree->ShortNodeCaptions()) {
        // parent() is null for a top-level node, so the invisible root stands in to give its
        // siblings.
        QTreeWidgetItem* parentItem = parent() ? parent() : tree->invisibleRootItem();
        const int index = parentItem->indexOfChild(this);
        // The first child has nothing before it and keeps its full caption; the others are
        // compared with the previous sibling's shown text, not its caption.
        if (index > 0)
            caption = ShortNodeCaption(caption, parentItem->child(index - 1)->text(0));
    }
    FCaption = caption;
}

void TQLTreeNode::SetBold(bool Value) {
    QFont bold = font(0);
    bold.setBold(Value);
    setFont(0, bold);
}

void TQLTreeNode::EnsureVisible() {
    TQLTreeView* tree = TreeView();
    if (!tree)
        return;
    // Done before measuring, since an item inside a collapsed branch has no rectangle in the view.
    for (QTreeWidgetItem* up = parent(); up; up = up->parent())
        up->setExpanded(true);
    // Above the view it becomes the top row; below it, the view scrolls by whole rows until
    // its bottom shows.
    if (tree->visualItemRect(this).top() < 0)
        tree->scrollToItem(this, QAbstractItemView::PositionAtTop);
    else
        tree->scrollToItem(this, QAbstractItemView::EnsureVisible);
}

TCaptionTreeView::TCaptionTreeView(QWidget* Parent) : TCaptioned(Parent) {
    setHeaderHidden(true);
    setColumnCount(1);
}

TQLTreeView::TQLTreeView(QWidget* Parent) : TCaptionTreeView(Parent) {
    // Scrolled by whole rows, as the scroll positions count them.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The selected image follows the selection.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TQLTreeView::ShowImages);
}

TQLTreeNode* TQLTreeView::CreateNode() {
    return new TQLTreeNode;
}

TQLTreeNode* TQLTreeView::AddChild(TQLTreeNode* Parent, const QString& Text) {
    TQLTreeNode* node = CreateNode();
    if (Parent)
        Parent->addChild(node);
    else
        addTopLevelItem(node);
    // Set only once the node is in the tree, because SetText needs the tree's piece settings,
    // caption hook and previous sibling; OnAddition then sees the finished text and caption.
    node->SetText(Text);
    if (OnAddition)
        OnAddition(this, node);
    return node;
}

int TQLTreeView::NodeCount() const {
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<TQLTreeView*>(this)); *it; ++it)
        ++count;
    return count;
}

int TQLTreeView::AbsoluteIndex(const TQLTreeNode* Node) const {
    int index = 0;
    for (QTreeWidgetItemIterator it(const_cast<TQLTreeView*>(this)); *it; ++it, ++index)
        if (*it == Node)
            return index;
    return -1;
}

TQLTreeNode* TQLTreeView::NodeById(int ItemId) const {
    for (QTreeWidgetItemIterator it(const_cast<TQLTreeView*>(this)); *it; ++it)
        if (static_cast<TQLTreeNode*>(*it)->ItemId() == ItemId)
            return static_cast<TQLTreeNode*>(*it);
    return nullptr;
}

void TQLTreeView::SetImages(TImageList* Value) {
    // Cuts the old list's signals so that it no longer redraws this tree; setting the same list
    // again leaves one connection, not two.
    if (FImages)
        disconnect(FImages, nullptr, this, nullptr);
    FImages = Value;
    if (FImages)
        connect(FImages, &TImageList::Changed, this, &TQLTreeView::ShowImages);
    ShowImages();
}

void TQLTreeView::ShowImages() {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        static_cast<TQLTreeNode*>(*it)->ShowImage();
}

TQLTreeNode* TQLTreeView::Node(int Index) const {
    // Index counts down to 0 at the wanted node: with 2, two nodes pass and the third is returned.
    for (QTreeWidgetItemIterator it(const_cast<TQLTreeView*>(this)); *it; ++it)
        if (Index-- == 0)
            return static_cast<TQLTreeNode*>(*it);
    return nullptr;
}

void TQLTreeView::SetNodeDelim(QChar Value) {
    if (Value != FDelim) {
        FDelim = Value;
        RenameNodes();
    }
}

void TQLTreeView::SetNodePiece(int Value) {
    if (Value != FPiece) {
        FPiece = Value;
        RenameNodes();
    }
}

void TQLTreeView::SetShortNodeCaptions(bool Value) {
    if (Value != FShortNodeCaptions) {
        FShortNodeCaptions = Value;
        RenameNodes();
    }
}

QString TQLTreeView::GetNodeID(const TQLTreeNode* Node, int APiece, QChar ParentDelim) const {
    if (!Node)
        return {};
    QString id = Piece(Node->StringData(), FDelim, APiece);
    // The node's own piece comes first, then its ancestors': for "5^B" under "2^A", piece 1 and
    // ';' give "5;2". NodeDelim does not work as ParentDelim, since it separates whole identifiers
    // in the expanded text.
    if (!ParentDelim.isNull() && ParentDelim != FDelim && Node->Parent())
        id += ParentDelim + GetNodeID(Node->Parent(), APiece, ParentDelim);
    return id;
}

TQLTreeNode* TQLTreeView::FindPieceNode(const QString& Value, int APiece, QChar ParentDelim,
                                        TQLTreeNode* StartNode) const {
    QTreeWidgetItemIterator it(const_cast<TQLTreeView*>(this));
    if (StartNode) {
        // Passing the last hit as StartNode finds the next node with the same identifier; a
        // StartNode from another tree runs to the end and gives nullptr.
        while (*it && *it != StartNode)
            ++it;
        if (*it)
            ++it;
    }
    for (; *it; ++it) {
        auto* node = static_cast<TQLTreeNode*>(*it);
        if (GetNodeID(node, APiece, ParentDelim) == Value)
            return node;
    }
    return nullptr;
}

QString TQLTreeView::GetExpandedIDStr(int APiece, QChar ParentDelim) const {
    QStringList ids;
    for (QTreeWidgetItemIterator it(const_cast<TQLTreeView*>(this)); *it; ++it)
        if ((*it)->isExpanded())
            ids += GetNodeID(static_cast<TQLTreeNode*>(*it), APiece, ParentDelim);
    return ids.join(FDelim);
}

void TQLTreeView::SetExpandedIDStr(int APiece, const QString& Value) {
    SetExpandedIDStr(APiece, QChar(), Value);
}

void TQLTreeView::SetExpandedIDStr(int APiece, QChar ParentDelim, const QString& Value) {
    setUpdatesEnabled(false);
    QTreeWidgetItem* top = itemAt(0, 0);
    QTreeWidgetItem* selected = currentItem();
    collapseAll();
    if (selected)
        setCurrentItem(selected);
    for (const QString& id : Value.split(FDelim))
        if (TQLTreeNode* node = FindPieceNode(id, APiece, ParentDelim, nullptr))
            node->setExpanded(true);
    if (top)
        scrollToItem(top, QAbstractItemView::PositionAtTop);
    if (selected)
        setCurrentItem(selected);
    setUpdatesEnabled(true);
}

void TQLTreeView::RenameNodes() {
    if (!PiecesShown())
        return;
    // Tree order puts a previous sibling first, so short captions are made against text already
    // renewed.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        auto* node = static_cast<TQLTreeNode*>(*it);
        node->ShowText(Piece(node->StringData(), FDelim, FPiece));
        node->SetCaption(node->Text());
    }
}

int TQLTreeView::HorzScrollPos() const {
    return horizontalScrollBar()->value();
}

void TQLTreeView::SetHorzScrollPos(int Value) {
    horizontalScrollBar()->setValue(std::max(0, Value));
}

int TQLTreeView::VertScrollPos() const {
    return verticalScrollBar()->value();
}

void TQLTreeView::SetVertScrollPos(int Value) {
    verticalScrollBar()->setValue(std::max(0, Value));
}

void TQLTreeView::startDrag(Qt::DropActions SupportedActions) {
    auto* node = static_cast<TQLTreeNode*>(currentItem());
    if (OnDragging && node) {
        // Stays true unless the handler clears it, in which case the node is kept current and no
        // drag begins.
        bool canDrag = true;
        OnDragging(this, node, canDrag);
        if (!canDrag) {
            setCurrentItem(node);
            return;
        }
    }
    TCaptionTreeView::startDrag(SupportedActions);
}
