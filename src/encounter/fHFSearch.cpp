/*
 * Lets the user pick a health factor from a flat list or from a tree grouped by category.
 * LoadFactors fills both from the same lines, and a selection in one is carried to the other by
 * factor ID, with FChanging stopping the echo. Choose stores the chosen line and closes the dialog
 * with mrOk. PickOtherHealthFactor keeps one dialog between calls and reloads it when the
 * encounter's location differs from the loaded one.
 */
#include "fHFSearch.h"

#include "fEncounterFrame.h"

#include "access/FormClassRegistry.h"
#include "access/managers/KW508ImageListLabeler.h"
#include "common/FontHelpers.h"
#include "common/Pieces.h"
#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "controls/QLTreeView.h"
#include "controls/fQV_Wait.h"
#include "controls/uQV_Utils.h"
#include "data/JOVData.h"
#include "data/rJOV.h"
#include "platform/AlignLayout.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const TFormClassRegistration HFSearchClass(QStringLiteral("TfrmHFSearch"),
                                           QStringLiteral("(('Component = cbxSearch' 'Status = stsDefault')"
                                                          " ('Component = tvSearch' 'Status = stsDefault'))"));

constexpr int kHealthFactors = 23;
const QString kCategory = QStringLiteral("Category: ");
// Positions in ilFolders, so they must match the order in which the constructor adds the icons.
constexpr int kClosedFolder = 0;
constexpr int kOpenFolder = 1;

TfrmHFSearch* gHFSearch = nullptr;

// Climbs to the top-level node: the category for a factor filed under one, the node itself at the
// top, null for null.
TQLTreeNode* TopAncestor(TQLTreeNode* Node) {
    while (Node && Node->Parent())
        Node = Node->Parent();
    return Node;
}

} // namespace

TfrmHFSearch::TfrmHFSearch(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Dialog(AOwner, Parent),
      lblCat(new QLabel(kCategory, pnlBaseCanvas)),
      cbxSearch(new TQLComboBox(pnlBaseCanvas)),
      tvSearch(new TQLTreeView(pnlBaseCanvas)),
      ilFolders(new TImageList(this)),
      imgLblHealthFactors(Create<TKW508ImageListLabeler>(this)) {
    SetName(QStringLiteral("frmHFSearch"));
    setWindowTitle(QStringLiteral("Other Health Factors"));
    resize(450, 500);
    lblCat->setObjectName(QStringLiteral("lblCat"));
    cbxSearch->setObjectName(QStringLiteral("cbxSearch"));
    cbxSearch->SetStyle(TQLComboStyle::qlcsSimple);
    cbxSearch->SetPieces(QStringLiteral("2"));
    cbxSearch->SetCaption(QStringLiteral("Category"));
    tvSearch->setObjectName(QStringLiteral("tvSearch"));
    tvSearch->SetNodePiece(2);
    tvSearch->SetCaption(QStringLiteral("Health Factors Category"));
    tvSearch->setHeaderHidden(true);
    tvSearch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Closed first, then open, as kClosedFolder and kOpenFolder index them.
    ilFolders->Add(QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16, 16));
    ilFolders->Add(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16));
    tvSearch->SetImages(ilFolders);
    imgLblHealthFactors->SetName(QStringLiteral("imgLblHealthFactors"));
    imgLblHealthFactors->SetImageList(ilFolders);
    imgLblHealthFactors->Labels(kClosedFolder).SetCaption(QStringLiteral("Closed Folder"));
    imgLblHealthFactors->Labels(kOpenFolder).SetCaption(QStringLiteral("Open Folder"));
    imgLblHealthFactors->AddLabeledComponent(tvSearch);
    auto* split = new QSplitter(Qt::Vertical, pnlBaseCanvas);
    split->setObjectName(QStringLiteral("splSearch"));
    split->addWidget(cbxSearch);
    split->addWidget(tvSearch);
    auto* layout = new QVBoxLayout(pnlBaseCanvas);
    layout->addWidget(lblCat);
    layout->addWidget(split, 1);
    cbxSearch->OnChange = [this](QObject*) { cbxSearchChange(); };
    cbxSearch->OnDblClick = [this](QObject*) { Choose(); };
    connect(tvSearch, &QTreeWidget::currentItemChanged, this, [this] { tvSearchChange(); });
    connect(tvSearch, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(); });
    // Opening and closing by code signals here as well, so the icons also follow the collapseAll
    // in cbxSearchChange.
    connect(tvSearch, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* Item) { ShowFolder(static_cast<TQLTreeNode*>(Item)); });
    connect(tvSearch, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* Item) { ShowFolder(static_cast<TQLTreeNode*>(Item)); });
    // Removes the connections from OK to this dialog made so far, leaving Choose to decide whether
    // it closes.
    disconnect(cmdOK, &QPushButton::clicked, this, nullptr);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Choose(); });
    cmdOK->setEnabled(false);
}

void TfrmHFSearch::SetFontSize(int NewFontSize) {
    QFont f = font();
    f.setPointSize(NewFontSize);
    setFont(f);
    SizeButtonToCaption(cmdCancel, true);
    cmdOK->resize(cmdCancel->width(), cmdOK->height());
}

// Matches the icon to the expanded state, for category nodes only. Factor nodes store just
// ID^name, so their third piece is empty and they are left alone.
void TfrmHFSearch::ShowFolder(TQLTreeNode* Node) {
    if (!Node || Piece(Node->StringData(), u'^', 3) != u"C")
        return;
    const int folder = Node->isExpanded() ? kOpenFolder : kClosedFolder;
    Node->SetImageIndex(folder);
    Node->SetSelectedIndex(folder);
}

void TfrmHFSearch::LoadFactors(qint64 Location) {
    // Remembered before the reload, because FCode is emptied below and its ID is needed to find
    // the factor again.
    const QString kept = FCode;
    TStringList lines;
    ShowWaitPopup(QStringLiteral("HF List is Loading..."), frmEncounterFrame);
    // The popup must go away on failure too. FLocation is not yet changed then, so the new
    // location does not count as loaded.
    try {
        LoadAllItemsOfKind(lines, Location, kHealthFactors);
    } catch (...) {
        HideWaitPopup();
        throw;
    }
    // Clearing and filling would otherwise run the change handlers on half-filled lists.
    const bool changing = std::exchange(FChanging, true);
    cbxSearch->Items().Clear();
    tvSearch->clear();
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines[i];
        if (Piece(line, u'^', 3) == u"F")
            cbxSearch->Items().Add(Pieces(line, u'^', 1, 2));
        else if (Piece(line, u'^', 3) == u"C") {
            TQLTreeNode* category = tvSearch->AddChild(nullptr, QString());
            category->SetStringData(line);
            // No expand signal has come for a new node, so its first icon is set directly.
            ShowFolder(category);
        }
    }
    // A second pass, because a factor may come before its category in the lines. With 7^A^F^3
    // ahead of 3^B^C, the node for 3 already exists when 7 is placed.
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines[i];
        if (Piece(line, u'^', 3) != u"F")
            continue;
        TQLTreeNode* parent = nullptr;
        for (int top = 0; top < tvSearch->topLevelItemCount() && !parent; ++top) {
            auto* node = static_cast<TQLTreeNode*>(tvSearch->topLevelItem(top));
            if (Piece(node->StringData(), u'^', 1) == Piece(line, u'^', 4))
                parent = node;
        }
        // A factor whose category is not found has a null parent and becomes a top-level node.
        tvSearch->AddChild(parent, QString())->SetStringData(Pieces(line, u'^', 1, 2));
    }
    FChanging = changing;
    HideWaitPopup();
    FLocation = Location;
    FCode.clear();
    // Set by code, then passed on by calling the handler directly, so that the tree, the OK button
    // and the caption follow even when nothing is selected.
    cbxSearch->SetItemIndex(cbxSearch->SelectByID(Piece(kept, u'^', 1)));
    cbxSearchChange();
}

void TfrmHFSearch::cbxSearchChange() {
    if (FChanging)
        return;
    const bool changing = std::exchange(FChanging, true);
    const int index = cbxSearch->ItemIndex();
    cmdOK->setEnabled(index >= 0);
    // No line chosen: the tree drops both its current item and its highlight, so the two views
    // agree.
    if (index < 0) {
        tvSearch->setCurrentItem(nullptr);
        tvSearch->clearSelection();
    } else {
        const QString id = Piece(cbxSearch->Items().Get(index), u'^', 1);
        TQLTreeNode* node = tvSearch->FindPieceNode(id, 1);
        if (node) {
            // With no current item the top ancestor is null, which counts as another category and
            // also collapses the tree.
            auto* current = static_cast<TQLTreeNode*>(tvSearch->currentItem());
            // Another category: only the new one's branch opens.
            if (TopAncestor(current) != TopAncestor(node)) {
                tvSearch->setUpdatesEnabled(false);
                tvSearch->collapseAll();
                tvSearch->setUpdatesEnabled(true);
            }
            tvSearch->setCurrentItem(node);
            node->EnsureVisible();
        }
    }
    // The flag is restored before the caption is updated. tvSearchChange returned early meanwhile,
    // so the caption has to be set from here.
    FChanging = changing;
    UpdateCategory();
}

void TfrmHFSearch::tvSearchChange() {
    if (FChanging)
        return;
    const bool changing = std::exchange(FChanging, true);
    auto* node = static_cast<TQLTreeNode*>(tvSearch->currentItem());
    cbxSearch->SetItemIndex(node ? cbxSearch->SelectByID(Piece(node->StringData(), u'^', 1)) : -1);
    // Keeps the list's line only if its ID is exactly the node's. A category is not in the list,
    // so selecting one clears the list and disables OK.
    if (node && cbxSearch->ItemIndex() >= 0
        && Piece(cbxSearch->Items().Get(cbxSearch->ItemIndex()), u'^', 1) != Piece(node->StringData(), u'^', 1))
        cbxSearch->SetItemIndex(-1);
    cmdOK->setEnabled(cbxSearch->ItemIndex() >= 0);
    FChanging = changing;
    UpdateCategory();
}

// Names the category of the current node. A category node names itself, and without a current node
// only the prefix remains. The combo's caption gets the same text.
void TfrmHFSearch::UpdateCategory() {
    const TQLTreeNode* top = TopAncestor(static_cast<TQLTreeNode*>(tvSearch->currentItem()));
    lblCat->setText(kCategory + (top ? top->Text() : QString()));
    cbxSearch->SetCaption(lblCat->text());
}

// Shared by OK and both double-clicks. A double-click on a category finds no chosen line and
// leaves the dialog open.
void TfrmHFSearch::Choose() {
    const int index = cbxSearch->ItemIndex();
    if (index < 0)
        return;
    // The line is stored as ID^name. LoadFactors later uses the ID to restore the selection.
    FCode = cbxSearch->Items().Get(index);
    SetModalResult(mrOk);
}

void PickOtherHealthFactor(QString& Code) {
    if (!gHFSearch)
        gHFSearch = CreateForm<TfrmHFSearch>(nullptr);
    gHFSearch->SetFontSize(MainFontSize());
    // The location's exclusions decide the list: another location's would offer the wrong ones.
    if (gHFSearch->LoadedLocation() != EncounterData().Location())
        gHFSearch->LoadFactors(EncounterData().Location());
    // The stored code may be from an earlier choice, so it is handed out only after mrOk.
    Code = gHFSearch->ShowModal() == mrOk ? gHFSearch->Code() : QString();
    gHFSearch->hide();
}

// The pointer is cleared as well, so a later pick makes a new dialog instead of using the freed
// one.
void FreeHealthFactorPicker() {
    if (gHFSearch)
        gHFSearch->Free();
    gHFSearch = nullptr;
}
