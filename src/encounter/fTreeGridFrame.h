#pragma once

#include "uLexSearch.h"

#include "controls/QLTreeView.h"

#include <QWidget>
#include <vector>

class QLabel;
class TCaptionMemo;

// A node of the code search's result tree.
class TLexTreeNode : public TQLTreeNode {
public:
    using TQLTreeNode::TQLTreeNode;

    const TLexNodeData& Data() const { return FData; }
    // The caption follows the data's text.
    void SetData(const TLexNodeData& Value);

    QString VUID() const { return FData.VUID; }
    QString Code() const { return FData.Code; }
    QString CodeSys() const { return FData.CodeSys; }
    QString CodeIEN() const { return FData.CodeIEN; }
    QString CodeDescription() const { return FData.CodeDescription; }
    QString DesignationID() const { return FData.DesignationID; }
    QString TargetCodeSys() const { return FData.TargetCodeSys; }
    QString TargetCode() const { return FData.TargetCode; }
    QString TargetCodeIEN() const { return FData.TargetCodeIEN; }
    QString TargetCodeDescription() const { return FData.TargetCodeDescription; }
    QString ParentIndex() const { return FData.ParentIndex; }
    QString ResultLine() const { return FData.ResultLine; }

private:
    TLexNodeData FData;
};

// The result tree's view: its nodes are lexicon nodes.
class TLexTreeView : public TQLTreeView {
    Q_OBJECT
public:
    explicit TLexTreeView(QWidget* Parent = nullptr);

protected:
    TQLTreeNode* CreateNode() override;
};

// The result tree with, below it, the selected node's description, code and target code, each
// row as high as its wrapped text; a node's whole caption shows as a tooltip where the tree cuts it.
class TTreeGridFrame : public QWidget {
    Q_OBJECT
public:
    explicit TTreeGridFrame(QWidget* Parent = nullptr);

    TLexTreeView* const tv;
    QWidget* const pnlTop;
    QLabel* const stTitle;
    QWidget* const pnlHint;
    QLabel* const pnlDescText;
    TCaptionMemo* const mmoDesc;
    QLabel* const pnlCodeSys;
    TCaptionMemo* const mmoCode;
    QLabel* const pnlTargetCodeSys;
    TCaptionMemo* const mmoTargetCode;
    // The three rows of captions and memos.
    QWidget* const pnlDesc;
    QWidget* const pnlCode;
    QWidget* const pnlTarget;
    QLabel* const lblStatus;

    // The tree becomes the forest; a node's sub-terms replace its children.
    void Fill(const std::vector<TLexReplyNode>& Nodes);
    void ReplaceChildren(TLexTreeNode* Node, const std::vector<TLexReplyNode>& Nodes);
    void Clear();

    TLexTreeNode* SelectedNode() const;
    // Shows the node's texts in the rows (empties them without one).
    void SetSelectedNode(TLexTreeNode* Node);
    // The first node in tree order whose caption up to " *" is Value, both in capitals; it is
    // made visible and selected.
    TLexTreeNode* FindNode(const QString& AValue);

    bool ShowDescription() const { return fShowDesc; }
    void SetShowDescription(bool Value);
    bool ShowCode() const { return fShowCode; }
    void SetShowCode(bool Value);
    bool ShowTargetCode() const { return fShowTargetCode; }
    void SetShowTargetCode(bool Value);
    QString Title() const;
    void SetTitle(const QString& Value);
    int HorizPanelSpace() const { return fHorizPanelSpace; }
    void SetHorizPanelSpace(int Value);
    int VertPanelSpace() const { return fVertPanelSpace; }
    void SetVertPanelSpace(int Value);
    QString DescTitle() const;
    void SetDescTitle(const QString& Value);
    QString CodeTitle() const;
    void SetCodeTitle(const QString& Value);
    QString TargetTitle() const;
    void SetTargetTitle(const QString& Value);
    int SeparatorSpace() const;
    void SetSeparatorSpace(int Value);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void tvChange();
    void LayoutRows();
    void LayoutRow(QWidget* Row, QLabel* Caption, TCaptionMemo* Memo, bool Shown);
    void AddNodes(TLexTreeNode* Parent, const std::vector<TLexReplyNode>& Nodes);
    bool TreeViewTooltip(QEvent* Event);

    int fHorizPanelSpace = 8;
    int fVertPanelSpace = 4;
    bool fShowDesc = true;
    bool fShowCode = true;
    bool fShowTargetCode = true;
    QString tvHintText;
};
