#pragma once

#include "AccessibleCaption.h"
#include "AccessibleItemNames.h"

#include "platform/ImageList.h"

#include <QChar>
#include <QPointer>
#include <QTreeWidget>
#include <functional>

class TQLTreeView;

// A node of a tree of server data: it carries a raw '^' record and shows one of its pieces;
// beside the text shown it keeps a caption, which may be shortened against the previous sibling.
// It shows the image of its tree's Images at ImageIndex, or at SelectedIndex while selected.
class TQLTreeNode : public QTreeWidgetItem {
public:
    TQLTreeNode();

    QString Text() const { return text(0); }
    // Also writes piece NodePiece of the record.
    void SetText(const QString& Value);
    QString StringData() const { return FStringData; }
    // The text shown becomes piece NodePiece; the caption follows in every case.
    void SetStringData(const QString& Value);
    void SetPiece(int PieceNum, const QString& NewPiece);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    bool Bold() const { return font(0).bold(); }
    void SetBold(bool Value);
    // Opens the parents and scrolls the node into the view.
    void EnsureVisible();

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int Value);
    // The image shown now: SelectedIndex while selected, else ImageIndex.
    int ShownImageIndex() const { return isSelected() ? FSelectedIndex : FImageIndex; }
    // A number that names the node for its life, never that of another node; above 65535, so
    // never a node's position in a tree.
    int ItemId() const { return FItemId; }

    // Column 0's accessible text is the name the tree's hook gives, when it gives one.
    QVariant data(int Column, int Role) const override;

    TQLTreeView* TreeView() const;
    TQLTreeNode* Parent() const { return static_cast<TQLTreeNode*>(parent()); }

private:
    friend class TQLTreeView;
    // The shown text without touching the record.
    void ShowText(const QString& Value);

    void ShowImage();

    int FTag = 0;
    QString FStringData;
    QString FCaption;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    int FItemId;
};

// A tree with an accessible caption.
class TCaptionTreeView : public TCaptioned<QTreeWidget> {
    Q_OBJECT
public:
    explicit TCaptionTreeView(QWidget* Parent = nullptr);
};

// The tree of server data. Nodes are found by an identifier made of a piece of their record,
// optionally followed by their parents' identifiers; the expanded nodes can be kept as a text
// and restored; a handler can refuse to let a node be dragged.
class TQLTreeView : public TCaptionTreeView, public TAccessibleItemNames {
    Q_OBJECT
public:
    using TQLDraggingEvent = std::function<void(QObject* Sender, TQLTreeNode* Node, bool& CanDrag)>;
    using TNodeEvent = std::function<void(QObject* Sender, TQLTreeNode* Node)>;
    using TNodeCaptioningEvent = std::function<void(QObject* Sender, QString& Caption)>;

    explicit TQLTreeView(QWidget* Parent = nullptr);

    // A new node under Parent (at the top without one), showing Text.
    TQLTreeNode* AddChild(TQLTreeNode* Parent, const QString& Text);
    TQLTreeNode* Node(int Index) const; // in absolute order
    int NodeCount() const;
    // Node's position in absolute order; -1 for a node of another tree.
    int AbsoluteIndex(const TQLTreeNode* Node) const;
    TQLTreeNode* NodeById(int ItemId) const;

    // The pictures of the nodes' images; none shows without it.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);

    QChar NodeDelim() const { return FDelim; }
    void SetNodeDelim(QChar Value);
    int NodePiece() const { return FPiece; }
    void SetNodePiece(int Value);
    bool ShortNodeCaptions() const { return FShortNodeCaptions; }
    void SetShortNodeCaptions(bool Value);

    // Piece APiece of the node's record, then with ParentDelim (when it is no null character and
    // not NodeDelim) its parent's identifier. A piece given as a character would be read as a
    // number, so there is no form without the piece.
    QString GetNodeID(const TQLTreeNode* Node, int APiece, QChar ParentDelim = QChar()) const;
    // The first node after StartNode (from the first without one) whose identifier is Value.
    TQLTreeNode* FindPieceNode(const QString& Value, int APiece, QChar ParentDelim = QChar(),
                               TQLTreeNode* StartNode = nullptr) const;
    QString GetExpandedIDStr(int APiece, QChar ParentDelim = QChar()) const;
    // Only the nodes named in Value stay expanded; the selection and the top node are kept.
    void SetExpandedIDStr(int APiece, const QString& Value);
    void SetExpandedIDStr(int APiece, QChar ParentDelim, const QString& Value);
    // Every node shows piece NodePiece of its record again.
    void RenameNodes();

    int HorzScrollPos() const;
    void SetHorzScrollPos(int Value);
    int VertScrollPos() const;
    void SetVertScrollPos(int Value);

    TQLDraggingEvent OnDragging;
    TNodeEvent OnAddition;
    TNodeCaptioningEvent OnNodeCaptioning;

protected:
    virtual TQLTreeNode* CreateNode();
    void startDrag(Qt::DropActions SupportedActions) override;

private:
    friend class TQLTreeNode;
    bool PiecesShown() const { return !FDelim.isNull() && FPiece > 0; }

    void ShowImages();

    QChar FDelim = u'^';
    int FPiece = 0;
    bool FShortNodeCaptions = false;
    QPointer<TImageList> FImages;
};
