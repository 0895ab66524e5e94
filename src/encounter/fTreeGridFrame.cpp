/*
 * Shows the result forest of a code search as a tree and, below it, the texts of the selected node
 * in captioned read-only rows. Fill and ReplaceChildren turn reply nodes into tree nodes that keep
 * their own copy of the data. A change of the tree's current item runs through tvChange into
 * SetSelectedNode, which fills the memos and ends in LayoutRows. Row heights depend on text, width
 * and font, so resizing and font changes come back to LayoutRows as well.
 */
#include "fTreeGridFrame.h"

#include "common/TextHelpers.h"
#include "controls/CaptionControls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// The caption column is as wide as the widest caption it is made for.
const QString kCaptionWidthText = QStringLiteral("DESCRIPTION: ");
constexpr int kTooltipMaxWidth = 250;

// Caption and Memo arrive without a parent and are owned by the row from here on. The memo needs
// no scroll bars because LayoutRow makes the row as high as the wrapped text. Tab leaves the memo
// instead of being taken by it.
QWidget* MakeRow(QWidget* Parent, const QString& Name, QLabel* Caption, TCaptionMemo* Memo) {
    auto* row = new QWidget(Parent);
    row->setObjectName(Name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    Caption->setParent(row);
    Memo->setParent(row);
    Caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setTabChangesFocus(true);
    layout->addWidget(Caption);
    layout->addWidget(Memo, 1);
    return row;
}

} // namespace

// Keeps the whole record and, beside it, the raw result line as the node's string data. Setting
// the caption here keeps it in step with FData.
void TLexTreeNode::SetData(const TLexNodeData& Value) {
    FData = Value;
    SetStringData(Value.ResultLine);
    SetText(Value.Text);
}

TLexTreeView::TLexTreeView(QWidget* Parent) : TQLTreeView(Parent) {}

// The static_casts to TLexTreeNode in AddNodes, SelectedNode and FindNode rely on this override: a
// plain TQLTreeNode in the tree would make them undefined.
TQLTreeNode* TLexTreeView::CreateNode() {
    return new TLexTreeNode;
}

// Members are initialized in the order the class declares them, so pnlHint, the captions and the
// memos must stay declared before the three rows that MakeRow builds from them.
TTreeGridFrame::TTreeGridFrame(QWidget* Parent)
    : QWidget(Parent),
      tv(new TLexTreeView(this)),
      pnlTop(new QWidget(this)),
      stTitle(new QLabel(pnlTop)),
      pnlHint(new QWidget(this)),
      pnlDescText(new QLabel(QStringLiteral("DESCRIPTION"))),
      mmoDesc(new TCaptionMemo),
      pnlCodeSys(new QLabel(QStringLiteral("CODE"))),
      mmoCode(new TCaptionMemo),
      pnlTargetCodeSys(new QLabel(QStringLiteral("TARGET"))),
      mmoTargetCode(new TCaptionMemo),
      pnlDesc(MakeRow(pnlHint, QStringLiteral("pnlDesc"), pnlDescText, mmoDesc)),
      pnlCode(MakeRow(pnlHint, QStringLiteral("pnlCode"), pnlCodeSys, mmoCode)),
      pnlTarget(MakeRow(pnlHint, QStringLiteral("pnlTarget"), pnlTargetCodeSys, mmoTargetCode)),
      lblStatus(new QLabel(this)) {
    setObjectName(QStringLiteral("tgfLex"));
    setFocusPolicy(Qt::StrongFocus);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    tv->setMouseTracking(true); // hot tracking
    tv->setIndentation(19);
    tv->setSortingEnabled(false); // the nodes come sorted
    tv->SetCaption(QStringLiteral("Search results"));
    // Tooltip events for the items go to the viewport, not to the tree itself, so the filter has
    // to sit there.
    tv->viewport()->installEventFilter(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    stTitle->setObjectName(QStringLiteral("stTitle"));
    (new QHBoxLayout(pnlTop))->addWidget(stTitle);
    // A title set through SetTitle stays out of sight until pnlTop is shown.
    pnlTop->hide();
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    pnlDescText->setObjectName(QStringLiteral("pnlDescText"));
    mmoDesc->setObjectName(QStringLiteral("mmoDesc"));
    pnlCodeSys->setObjectName(QStringLiteral("pnlCodeSys"));
    mmoCode->setObjectName(QStringLiteral("mmoCode"));
    pnlTargetCodeSys->setObjectName(QStringLiteral("pnlTargetCodeSys"));
    mmoTargetCode->setObjectName(QStringLiteral("mmoTargetCode"));
    auto* hint = new QVBoxLayout(pnlHint);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->addWidget(pnlDesc);
    hint->addWidget(pnlCode);
    hint->addWidget(pnlTarget);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFocusPolicy(Qt::TabFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlTop);
    layout->addWidget(tv, 1);
    layout->addWidget(lblStatus);
    layout->addWidget(pnlHint);
    setFocusProxy(tv);
    connect(tv, &QTreeWidget::currentItemChanged, this, [this] { tvChange(); });
    // No node is current yet; this call gives the empty rows their first heights and the memos
    // their captions.
    SetSelectedNode(nullptr);
}

// Works depth first: a node is added and filled before its children are added under it. A null
// Parent, as Fill passes, stands for the top level. The order of the reply is kept, since sorting
// is off.
void TTreeGridFrame::AddNodes(TLexTreeNode* Parent, const std::vector<TLexReplyNode>& Nodes) {
    for (const TLexReplyNode& reply : Nodes) {
        auto* node = static_cast<TLexTreeNode*>(tv->AddChild(Parent, reply.Data.Text));
        node->SetData(reply.Data);
        AddNodes(node, reply.Children);
    }
}

void TTreeGridFrame::Fill(const std::vector<TLexReplyNode>& Nodes) {
    // Painting is held back until the whole forest is in, so that the tree is not redrawn for
    // single nodes.
    tv->setUpdatesEnabled(false);
    Clear();
    AddNodes(nullptr, Nodes);
    tv->setUpdatesEnabled(true);
}

void TTreeGridFrame::ReplaceChildren(TLexTreeNode* Node, const std::vector<TLexReplyNode>& Nodes) {
    // takeChildren hands the detached items to the caller, so they must be deleted here; deleting
    // an item deletes its own descendants with it.
    for (QTreeWidgetItem* child : Node->takeChildren())
        delete child;
    AddNodes(Node, Nodes);
    tv->viewport()->update();
}

void TTreeGridFrame::Clear() {
    // The current item is dropped before the nodes are destroyed, so no change handler reads a
    // node that is going away. The closing SetSelectedNode empties the rows even when nothing was
    // current and the tree therefore signalled no change.
    tv->setCurrentItem(nullptr);
    tv->clear();
    SetSelectedNode(nullptr);
}

TLexTreeNode* TTreeGridFrame::SelectedNode() const {
    return static_cast<TLexTreeNode*>(tv->currentItem());
}

void TTreeGridFrame::tvChange() {
    SetSelectedNode(SelectedNode());
}

// Callable from code and from the tree's own change signal. In the nested call the node is already
// current, so the recursion ends after one level. Null empties the memos but leaves the tree's
// current item alone.
void TTreeGridFrame::SetSelectedNode(TLexTreeNode* Node) {
    if (Node && tv->currentItem() != Node)
        tv->setCurrentItem(Node); // comes back here through the tree's change
    if (Node) {
        lblStatus->hide();
        pnlDescText->setText(QStringLiteral("Description:  "));
        mmoDesc->setPlainText(Node->CodeDescription());
        if (fShowCode) {
            pnlCodeSys->setText(Node->CodeSys() + QStringLiteral(":  "));
            mmoCode->setPlainText(Node->Code());
        }
        if (fShowTargetCode) {
            // A node that names no target system leaves the caption as it was.
            if (!Node->TargetCodeSys().isEmpty())
                pnlTargetCodeSys->setText(Node->TargetCodeSys() + QStringLiteral(":  "));
            mmoTargetCode->setPlainText(Node->TargetCode());
        }
    } else {
        mmoDesc->clear();
        mmoCode->clear();
        mmoTargetCode->clear();
    }
    // The memos take over the captions without the padding blanks, after the branches above have
    // settled the label texts.
    mmoDesc->SetCaption(pnlDescText->text().trimmed());
    mmoCode->SetCaption(pnlCodeSys->text().trimmed());
    mmoTargetCode->SetCaption(pnlTargetCodeSys->text().trimmed());
    LayoutRows();
}

TLexTreeNode* TTreeGridFrame::FindNode(const QString& AValue) {
    // Only the searched value is raised here; the other side of the comparison comes from
    // LexMatchKey. Without a match the selection stays as it was and null is returned.
    const QString wanted = AValue.toUpper();
    for (QTreeWidgetItemIterator it(tv); *it; ++it) {
        auto* node = static_cast<TLexTreeNode*>(*it);
        if (LexMatchKey(node->Text()) == wanted) {
            node->EnsureVisible();
            SetSelectedNode(node);
            return node;
        }
    }
    return nullptr;
}

void TTreeGridFrame::SetShowDescription(bool Value) {
    fShowDesc = Value;
    LayoutRows();
}

void TTreeGridFrame::SetShowCode(bool Value) {
    fShowCode = Value;
    LayoutRows();
}

void TTreeGridFrame::SetShowTargetCode(bool Value) {
    fShowTargetCode = Value;
    LayoutRows();
}

QString TTreeGridFrame::Title() const {
    return stTitle->text();
}

void TTreeGridFrame::SetTitle(const QString& Value) {
    stTitle->setText(Value);
}

void TTreeGridFrame::SetHorizPanelSpace(int Value) {
    fHorizPanelSpace = Value;
    LayoutRows();
}

void TTreeGridFrame::SetVertPanelSpace(int Value) {
    fVertPanelSpace = Value;
    LayoutRows();
}

QString TTreeGridFrame::DescTitle() const {
    return pnlDescText->text();
}

// Lasts until a node is next selected, when SetSelectedNode writes its own caption.
void TTreeGridFrame::SetDescTitle(const QString& Value) {
    pnlDescText->setText(Value);
}

QString TTreeGridFrame::CodeTitle() const {
    return pnlCodeSys->text();
}

void TTreeGridFrame::SetCodeTitle(const QString& Value) {
    pnlCodeSys->setText(Value);
}

QString TTreeGridFrame::TargetTitle() const {
    return pnlTargetCodeSys->text();
}

void TTreeGridFrame::SetTargetTitle(const QString& Value) {
    pnlTargetCodeSys->setText(Value);
}

// The space has no field of its own: the bottom margin of pnlHint holds it.
int TTreeGridFrame::SeparatorSpace() const {
    return pnlHint->contentsMargins().bottom();
}

void TTreeGridFrame::SetSeparatorSpace(int Value) {
    QMargins margins = pnlHint->contentsMargins();
    margins.setBottom(Value);
    pnlHint->setContentsMargins(margins);
}

void TTreeGridFrame::LayoutRow(QWidget* Row, QLabel* Caption, TCaptionMemo* Memo, bool Shown) {
    Row->setVisible(Shown);
    if (!Shown)
        return;
    // The width comes from one fixed text instead of the row's own caption, so the memos line up
    // under each other when the captions share a font.
    Caption->setFixedWidth(Caption->fontMetrics().horizontalAdvance(kCaptionWidthText) + fHorizPanelSpace);
    const QFontMetrics metrics = Memo->fontMetrics();
    // The document margin lies on both sides of the text: a viewport of 300 with a margin of 4
    // leaves 292 for wrapping. The lower limit of 1 covers a memo that has no usable width yet.
    const int width = std::max(1, Memo->viewport()->width() - 2 * static_cast<int>(Memo->document()->documentMargin()));
    const int lines =
        std::max(1, WrapToWidth(Memo->toPlainText(), width, metrics, WrapBreakBefore, WrapBreakAfter)->Count());
    // The extra space goes between lines, not after the last one. Three lines of height 16 with a
    // space of 4 give 48 + 8 + 8 = 64; a single line gives 16 + 0 + 8 = 24.
    Row->setFixedHeight(lines * metrics.height() + fVertPanelSpace * (lines - 1) + 8);
}

void TTreeGridFrame::LayoutRows() {
    LayoutRow(pnlDesc, pnlDescText, mmoDesc, fShowDesc);
    LayoutRow(pnlCode, pnlCodeSys, mmoCode, fShowCode);
    LayoutRow(pnlTarget, pnlTargetCodeSys, mmoTargetCode, fShowTargetCode);
}

// The event was sent to the viewport, so its position is already in the coordinates itemAt
// expects. Returning true on each path keeps the default tooltip handling from running as well.
bool TTreeGridFrame::TreeViewTooltip(QEvent* Event) {
    auto* help = static_cast<QHelpEvent*>(Event);
    QTreeWidgetItem* item = tv->itemAt(help->pos());
    if (!item) {
        QToolTip::hideText();
        return true;
    }
    // The left edge includes the indentation, so a deep node is cut sooner: at left 57 a caption
    // 200 wide reaches 257 and gets a tooltip in a viewport of 250, while at left 19 it does not.
    const QRect rect = tv->visualItemRect(item);
    // Only a caption the tree cuts needs showing whole.
    if (rect.left() + tv->fontMetrics().horizontalAdvance(item->text(0)) < tv->viewport()->width()) {
        QToolTip::hideText();
        return true;
    }
    // The caption is escaped below because the tooltip is rich text: a "<" in a term would
    // otherwise be read as markup.
    tvHintText = item->text(0);
    QToolTip::showText(tv->viewport()->mapToGlobal(rect.topLeft()),
                       QStringLiteral("<p style='max-width:%1px'>%2</p>")
                           .arg(kTooltipMaxWidth)
                           .arg(tvHintText.toHtmlEscaped()),
                       tv->viewport(), rect);
    return true;
}

bool TTreeGridFrame::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == tv->viewport() && Event->type() == QEvent::ToolTip)
        return TreeViewTooltip(Event);
    return QWidget::eventFilter(Watched, Event);
}

void TTreeGridFrame::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    tv->setFocus();
}

void TTreeGridFrame::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // A new width can change where the texts wrap, and with it the row heights.
    LayoutRows();
}

void TTreeGridFrame::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        LayoutRows();
}
