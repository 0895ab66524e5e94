/*
 * Checks the servers that supply accessible names for tree nodes, list view items and other
 * controls from attached sources: image label events, list procedures and query procedures. Tests
 * attach sources to a view and then read the name through Qt's accessibility, as a client would,
 * or ask the view's server directly. A server appears with the first source, is shared by further
 * ones, and goes with the last detach or with its view. Servers outlive a single test, so the
 * fixture resets them before and after each one.
 */
#include "access/managers/AccessibilityException.h"
#include "access/managers/KW508MSAASupport.h"
#include "access/managers/ListViewItemText.h"
#include "controls/CaptionListView.h"
#include "controls/QLTreeView.h"
#include "platform/ImageList.h"

#include "support/QtPrinters.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Width also carries special values: 0 hides the column and -2 sizes it to its header.
struct TColumn {
    QString Caption;
    int Width;
};

// Names of images 0 and 1, as an image-list labeler gives them.
const QStringList kImageNames{QStringLiteral("Unsigned"), QStringLiteral("Signed")};

// Pairs the function with the instance it is attached for; the instance is not used by the
// function itself. An index outside the two names, such as -1, gives an empty text.
TKW508OnImageIndexQueryEvent ImageNames(const void* Instance) {
    return {Instance, [](QWidget*, int ImageIndex, TKW508ImageListType, QString& Text) {
                Text = kImageNames.value(ImageIndex);
            }};
}

// Appends to the text, where the image event above assigns it. Being a plain function, it can be
// named again to detach it.
void RowNumbers(QWidget*, int ItemIndex, QString& Text) {
    Text += QStringLiteral("row %1").arg(ItemIndex);
}

void ControlName(QWidget*, QString& Text) {
    Text += QStringLiteral("Requests");
}

// Qt's name of a view's child Child.
QString QtName(QWidget* View, int Child) {
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(View);
    QAccessibleInterface* cell = view ? view->child(Child) : nullptr;
    // The child's number goes into the result, so a wrong index shows up in the failure message
    // and is not taken for an empty name.
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no child %1>").arg(Child);
}

class NamesServer : public ::testing::Test {
protected:
    NamesServer() {
        ResetMSAAServers();
        form.resize(400, 300);
        // Two images, to match the two entries of kImageNames.
        images.Add(QPixmap(16, 16));
        images.Add(QPixmap(16, 16));
    }
    // Runs before the members are destroyed, so the servers go while the form and its views still
    // exist.
    ~NamesServer() override { ResetMSAAServers(); }

    // Maps piece i of a record to column i: three columns give the pieces "1,2,3", so
    // "Smith^123^1960" fills them from left to right. The form owns the list.
    TCaptionListView* NewList(const std::vector<TColumn>& Columns) {
        auto* list = new TCaptionListView(&form);
        QStringList pieces{QStringLiteral("1")};
        for (int i = 2; i <= static_cast<int>(Columns.size()); ++i)
            pieces += QString::number(i);
        list->SetPieces(pieces.join(u','));
        for (const TColumn& column : Columns)
            list->AddColumn(column.Caption, column.Width);
        return list;
    }

    QWidget form;
    TImageList images;
};

// ImageIndex -1 means no image. The cases run under numbers and not names, so Name may hold spaces
// and is put into the failure message.
struct TListCase {
    const char* Name;
    std::vector<TColumn> Columns;
    QString Record;
    int ImageIndex;
    bool ListProc;
    QString Expected;
};

const TColumn kName{QStringLiteral("Name"), 100};
const TColumn kDOB{QStringLiteral("DOB"), 80};

// Every case has at least two columns, because the test also reads the second cell of the row.
const TListCase ListCases[] = {
    {"report view: each column's header, each further cell with a comma", {kName, kDOB}, "Smith^1960", -1, false,
     "Name Smith DOB 1960,"},
    {"a column sized to its header is left out", {kName, {"SSN", -2}, kDOB}, "Smith^123^1960", -1, false,
     "Name Smith DOB 1960,"},
    {"a hidden column is read", {kName, {"SSN", 0}}, "Smith^123", -1, false, "Name Smith SSN 123,"},
    {"empty cells read blank", {kName, kDOB}, "^", -1, false, "Name blank DOB blank,"},
    {"a header without caption says nothing", {{"", 100}, kDOB}, "Smith^1960", -1, false, "Smith DOB 1960,"},
    {"the image label comes first", {kName, kDOB}, "Smith^1960", 1, false, "Signed Name Smith DOB 1960,"},
    {"a list procedure alone names the item", {kName, kDOB}, "Smith^1960", 1, true, "row 1"},
};

class ListItemNames : public NamesServer, public ::testing::WithParamInterface<TListCase> {};

TEST_P(ListItemNames, ReachQtAsTheFirstCellsNameOfTheItemsRow) {
    const TListCase& c = GetParam();
    TCaptionListView* list = NewList(c.Columns);
    list->SetSmallImages(&images);
    // Fills row 0 with another record, so that a name taken from the wrong row cannot pass.
    list->Add(QStringLiteral("Jones^1950^x"));
    list->Add(c.Record);
    list->SetItemImageIndex(1, c.ImageIndex);
    form.show();
    AttachMSAAImageEvent(list, {TKW508ImageListType::iltSmallImages}, ImageNames(this));
    if (c.ListProc)
        AttachMSAAListProc(list, RowNumbers);

    // Item r is child (r + h) x n: n cells a row, after the header's n cells (h = 1).
    const int n = list->model()->columnCount();
    const int r = 1;
    // For two columns the item in row 1 starts at child (1 + 1) * 2 = 4, after two header cells
    // and the two cells of row 0. Columns that are left out of the name still count in n.
    EXPECT_EQ(QtName(list, (r + 1) * n), c.Expected) << c.Name;
    EXPECT_EQ(QtName(list, (r + 1) * n + 1), list->Model().CellText(r, 1)) << "other cells keep their text";
}

INSTANTIATE_TEST_SUITE_P(Cases, ListItemNames, ::testing::ValuesIn(ListCases));

} // namespace

namespace {

TEST_F(NamesServer, AListViewsSpokenItemTextSaysItsImageLabelAndSkipsAColumnSizedToItsHeader) {
    InitMSAASupport();
    TCaptionListView* list = NewList({kName, {"SSN", -2}, kDOB});
    list->SetSmallImages(&images);
    list->Add(QStringLiteral("Smith^123^1960"));
    list->SetItemImageIndex(0, 1);
    form.show();
    AttachMSAAImageEvent(list, {TKW508ImageListType::iltSmallImages}, ImageNames(this));
    AttachMSAAListProc(list, GetListViewItemText);
    // Row 0 starts at child 3, after three header cells. The image label goes inside the first
    // cell's text, after the header "Name", where the server's own item name puts it in front of
    // everything.
    EXPECT_EQ(QtName(list, list->model()->columnCount()), QStringLiteral("Name, Signed Smith, DOB, 1960,"));
}

TEST_F(NamesServer, AViewAttachedWhileHiddenAnswersFromItsFirstShowing) {
    TCaptionListView* list = NewList({kName});
    list->Add(QStringLiteral("Smith"));
    AttachMSAAListProc(list, RowNumbers);
    const int firstItem = list->model()->columnCount(); // after the header's cells
    // The server exists from the moment of attaching, but it hooks into the view only when the
    // view is shown.
    EXPECT_FALSE(FindMSAAServer(list)->Attached());
    EXPECT_FALSE(list->HasAccessibleItemNameHook());
    form.show();
    EXPECT_TRUE(FindMSAAServer(list)->Attached());
    EXPECT_EQ(QtName(list, firstItem), QStringLiteral("row 0"));
}

class TreeNodeNames : public NamesServer {
protected:
    // Shown before the event is attached, so the server can answer at once. The folder starts
    // collapsed, and only the folder is given image indexes.
    TreeNodeNames() : tree(new TQLTreeView(&form)) {
        tree->SetImages(&images);
        folder = tree->AddChild(nullptr, QStringLiteral("Vitals"));
        folder->SetImageIndex(0);
        folder->SetSelectedIndex(1);
        tree->AddChild(folder, QStringLiteral("Pulse"));
        tree->AddChild(folder, QStringLiteral("Weight"));
        last = tree->AddChild(nullptr, QStringLiteral("Exams"));
        form.show();
        AttachMSAAImageEvent(tree, {TKW508ImageListType::iltImages}, ImageNames(this));
    }

    TQLTreeView* tree;
    TQLTreeNode* folder;
    TQLTreeNode* last;
};

TEST_F(TreeNodeNames, AreTheImageLabelThenTheTextOfTheShownNode) {
    // The r-th shown node is child (r + h) x n: one column, and Qt counts the tree's header cell
    // even while the header is hidden (h = 1).
    EXPECT_EQ(QtName(tree, 1), QStringLiteral("Unsigned Vitals"));
    EXPECT_EQ(QtName(tree, 2), QStringLiteral("Exams")) << "collapsed, the folder hides its nodes";
    // Expanding shifts the later nodes: Vitals 1, Pulse 2, Weight 3, Exams 4. Before it, Exams was
    // child 2.
    folder->setExpanded(true);
    tree->setCurrentItem(folder);
    EXPECT_EQ(QtName(tree, 1), QStringLiteral("Signed Vitals")) << "a selected node shows its selected image";
    EXPECT_EQ(QtName(tree, 3), QStringLiteral("Weight"));
    EXPECT_EQ(QtName(tree, 4), QStringLiteral("Exams"));
}

TEST_F(TreeNodeNames, AreFoundByPositionAmongAllNodesOrByTheNodesId) {
    const TMSAAServer* server = FindMSAAServer(tree);
    // The server counts collapsed nodes too, so Exams is number 4 here although Qt shows it as
    // child 2.
    EXPECT_EQ(server->GetPropValue(4), QStringLiteral("Exams"));
    EXPECT_EQ(server->GetPropValue(last->ItemId()), QStringLiteral("Exams"));
    EXPECT_EQ(server->GetPropValue(folder->ItemId()), QStringLiteral("Unsigned Vitals"));
    EXPECT_EQ(server->GetPropValue(0), std::nullopt) << "the tree's own name is left to Qt without query procedures";
    AttachMSAAQueryProc(tree, ControlName);
    // The pointer fetched at the start still answers, because the new source joined the existing
    // server.
    EXPECT_EQ(server->GetPropValue(0), QStringLiteral("Requests"));
}

TEST_F(NamesServer, ImageLabelsGoOnlyToTreesAndListViews) {
    auto* button = new QPushButton(&form);
    try {
        AttachMSAAImageEvent(button, {TKW508ImageListType::iltImages}, ImageNames(this));
        FAIL() << "attached";
    } catch (const EKW508AccessibilityException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unsupported Image List MSAA Label Component"));
    }
    // The refused attach must not leave a server without sources behind.
    EXPECT_EQ(FindMSAAServer(button), nullptr);
    AttachMSAAQueryProc(button, ControlName);
    EXPECT_NE(FindMSAAServer(button), nullptr) << "the other sources go to any control";
}

TEST_F(NamesServer, AServerWithSourcesLeftStillLearnsItsViewIsFreed) {
    TCaptionListView* list = NewList({kName});
    list->Add(QStringLiteral("Smith"));
    form.show();
    AttachMSAAImageEvent(list, {TKW508ImageListType::iltSmallImages}, ImageNames(this));
    AttachMSAAListProc(list, RowNumbers);
    DetachMSAAListProc(list, RowNumbers);
    ASSERT_EQ(MSAAServerCount(), 1);
    // Detaching the list procedure removes only its own type; the image labels keep the server
    // alive until the view is deleted below.
    EXPECT_EQ(FindMSAAServer(list)->GetServerType(), TServerTypes{TServerType::stImageList});
    delete list;
    EXPECT_EQ(MSAAServerCount(), 0);
}

TEST_F(NamesServer, TheLastDetachFreesTheServerAndQtReadsTheTextAgain) {
    TCaptionListView* list = NewList({kName});
    list->Add(QStringLiteral("Smith"));
    form.show();
    AttachMSAAListProc(list, RowNumbers);
    AttachMSAAListProc(list, RowNumbers);
    // The second attach of the same procedure added nothing, so one detach removes the last source
    // and frees the server.
    DetachMSAAListProc(list, RowNumbers);
    EXPECT_EQ(MSAAServerCount(), 0) << "a procedure is attached once";
    EXPECT_EQ(QtName(list, list->model()->columnCount()), QStringLiteral("Smith"));
}

TEST_F(NamesServer, ListViewImageLabelAsksOnlyAListViewsImageLabels) {
    TCaptionListView* list = NewList({kName});
    form.show();
    EXPECT_EQ(ListViewImageLabel(list, TKW508ImageListType::iltSmallImages, 1), QString()) << "no server";
    AttachMSAAListProc(list, RowNumbers);
    EXPECT_EQ(ListViewImageLabel(list, TKW508ImageListType::iltSmallImages, 1), QString()) << "no image labels";
    AttachMSAAImageEvent(list, {TKW508ImageListType::iltSmallImages}, ImageNames(this));
    EXPECT_EQ(ListViewImageLabel(list, TKW508ImageListType::iltSmallImages, 1), QStringLiteral("Signed"));
    // The event was attached for small images only, so a question about state images finds no
    // label even with the same index.
    EXPECT_EQ(ListViewImageLabel(list, TKW508ImageListType::iltStateImages, 1), QString()) << "another image type";
}

TEST_F(NamesServer, NothingIsAttachedOnceTheServersAreShutDown) {
    TCaptionListView* list = NewList({kName});
    form.show();
    AttachMSAAListProc(list, RowNumbers);
    ShutDownMSAAServers();
    EXPECT_EQ(MSAAServerCount(), 0);
    // Attaching after the shutdown does nothing and raises no error: no server is made and the
    // view gets no name hook.
    AttachMSAAListProc(list, RowNumbers);
    EXPECT_EQ(MSAAServerCount(), 0);
    EXPECT_FALSE(list->HasAccessibleItemNameHook());
}

} // namespace
