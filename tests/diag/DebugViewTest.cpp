/*
 * The tests drive the debug view as a user would, through its tree, field table, memo and label,
 * and read the results back from those widgets. The fixture hands the view a provider that lists
 * the objects in watched, so a test changes what can be seen by adding to that list or by editing
 * an object's Fields. Objects outside the list enter the view when a test passes them to Open or
 * when a field of a shown object points to them. The view outlives a single Open call, so TearDown
 * has to free it before the next test starts.
 */
#include "diag/fQV_Debug.h"

#include "broker/Calvane.h"
#include "common/Inspectable.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An inspectable object whose name is fixed at construction, while Fields stays public so that a
// test can change what the object reports between two refreshes.
class TFake : public IInspectable {
public:
    explicit TFake(QString Name) : FName(std::move(Name)) {}
    QString InspectedClassName() const override { return QStringLiteral("TFake"); }
    // The list is built anew on each call with Name in front, so an object with empty Fields still
    // yields exactly one row. The test of the gone object counts on that single row.
    QList<TInspectedField> InspectedFields() const override {
        return QList<TInspectedField>{InspectedValue(QStringLiteral("Name"), FName)} + Fields;
    }
    QList<TInspectedField> Fields;

private:
    QString FName;
};

QStringList TopLevelTexts(const TfrmDebug& View) {
    QStringList texts;
    for (int i = 0; i < View.tvObjects->topLevelItemCount(); ++i)
        texts += View.tvObjects->topLevelItem(i)->text(0);
    return texts;
}

// The marker tells a cell without an item from a cell with empty text. A nil object field must
// give the latter, and a row of -1 from RowOf ends up as the marker, so a missing field fails the
// comparison.
QString Cell(const TfrmDebug& View, int Row, int Column) {
    const QTableWidgetItem* item = View.lvFields->item(Row, Column);
    return item ? item->text() : QStringLiteral("<none>");
}

// Column 0 holds the kind of entry, column 1 the name compared here and column 2 the value. The
// first match wins.
int RowOf(const TfrmDebug& View, const QString& Name) {
    for (int row = 0; row < View.lvFields->rowCount(); ++row)
        if (Cell(View, row, 1) == Name)
            return row;
    return -1;
}

class DebugViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads watched each time it is called, so objects pushed after the view was
        // opened show up at the next Open. It hands out bare pointers; the fixture keeps
        // ownership.
        SetWatchedObjectsProvider([this] {
            QList<const IInspectable*> objects;
            for (const auto& object : watched)
                objects += object.get();
            return objects;
        });
    }
    void TearDown() override {
        // The provider refers to this fixture, which is destroyed after the test, so it has to be
        // taken out. The view is freed as well, or the next test would find the nodes of this one;
        // the null check covers a test that opened none.
        SetWatchedObjectsProvider({});
        if (TfrmDebug* view = DebugView())
            view->Free();
    }
    TfrmDebug& Open(const IInspectable* Obj = nullptr) {
        ShowDebugView(Obj);
        return *DebugView();
    }
    // DisplayText gives "first (TFake)" while a root node reads "first (TFake, ...". Dropping the
    // closing bracket leaves "first (TFake", a prefix of both forms. The failed assertion leaves
    // this helper only; the calling test goes on.
    void Select(TfrmDebug& View, const IInspectable& Object, int TopLevel) {
        View.tvObjects->setCurrentItem(View.tvObjects->topLevelItem(TopLevel));
        ASSERT_TRUE(View.lblSelected->text().startsWith(TfrmDebug::DisplayText(Object).chopped(1)));
    }

    std::vector<std::unique_ptr<TFake>> watched;
};

TEST_F(DebugViewTest, ReopeningAddsOnlyObjectsNotYetShown) {
    watched.push_back(std::make_unique<TFake>(QStringLiteral("first")));
    TfrmDebug& view = Open();
    // Nothing changed since the first call, so the one object must not get a second node.
    Open();
    ASSERT_EQ(view.tvObjects->topLevelItemCount(), 1);
    EXPECT_EQ(TopLevelTexts(view)[0], TfrmDebug::RootText(*watched[0]));
    EXPECT_TRUE(TopLevelTexts(view)[0].startsWith(QLatin1String("first (TFake, ")));
    watched.push_back(std::make_unique<TFake>(QStringLiteral("second")));
    Open();
    EXPECT_EQ(view.tvObjects->topLevelItemCount(), 2);
    view.close();
    EXPECT_FALSE(view.isVisible());
    // The address is compared, so a new view with the same content would fail here.
    EXPECT_EQ(&Open(), &view) << "closing only hides it";
    EXPECT_EQ(view.tvObjects->topLevelItemCount(), 2);
}

TEST_F(DebugViewTest, FieldsBecomeRowsLinesAndChildNodes) {
    // The child is left out of watched on purpose: it can reach the tree through the parent's
    // field alone.
    TFake child(QStringLiteral("kid"));
    watched.push_back(std::make_unique<TFake>(QStringLiteral("parent")));
    TFake& parent = *watched[0];
    // The third name has 30 characters and the memo gives names 25, so it is cut after Y; "Abc" is
    // filled up to the same 25. One space then parts name and value in both lines.
    parent.Fields = {InspectedObject(QStringLiteral("Child"), &child), InspectedObject(QStringLiteral("Nothing"), nullptr),
                     InspectedValue(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"), QStringLiteral("long")),
                     InspectedValue(QStringLiteral("Abc"), QStringLiteral("short"))};
    TfrmDebug& view = Open();
    Select(view, parent, 0);
    QTreeWidgetItem* root = view.tvObjects->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1) << "no child for the nil field";
    // A child node's text is the field name followed directly by the object's display text:
    // "Child" and "kid (TFake)".
    EXPECT_EQ(root->child(0)->text(0), QLatin1String("Childkid (TFake)"));
    EXPECT_EQ(Cell(view, RowOf(view, QStringLiteral("Child")), 2), QLatin1String("kid (TFake)"));
    EXPECT_EQ(Cell(view, RowOf(view, QStringLiteral("Nothing")), 2), QString());
    EXPECT_EQ(Cell(view, RowOf(view, QStringLiteral("Nothing")), 0), QLatin1String("Field"));
    const QStringList lines = view.memText->toPlainText().split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY long")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Abc                       short")));

    // Selecting again adds no second child; asking for the child selects its node.
    Select(view, parent, 0);
    EXPECT_EQ(root->childCount(), 1);
    Open(&child);
    EXPECT_EQ(view.tvObjects->topLevelItemCount(), 1);
    EXPECT_EQ(view.tvObjects->currentItem(), root->child(0));
    EXPECT_EQ(view.lblSelected->text(), QLatin1String("Childkid (TFake)"));
}

TEST_F(DebugViewTest, AGoneObjectsNodeIsDroppedBeforeAnyRead) {
    watched.push_back(std::make_unique<TFake>(QStringLiteral("stays")));
    // This object is not in watched either, so passing it to Open is what makes it the second
    // top-level node. Through the Patient field it is also reachable below the first one.
    auto leaving = std::make_unique<TFake>(QStringLiteral("leaves"));
    watched[0]->Fields = {InspectedObject(QStringLiteral("Patient"), leaving.get())};
    TfrmDebug& view = Open(leaving.get());
    ASSERT_EQ(view.tvObjects->topLevelItemCount(), 2);
    Select(view, *watched[0], 0);
    // The object about to go is made the current one, so the refresh meets it both as the
    // selection and as a node of the tree.
    view.tvObjects->setCurrentItem(view.tvObjects->topLevelItem(1));
    leaving.reset();
    // The field is emptied along with the object, otherwise the parent would still report a
    // pointer to freed memory.
    watched[0]->Fields.clear();
    view.RefreshDetails(); // an auto-refresh tick
    EXPECT_EQ(view.tvObjects->topLevelItemCount(), 1);
    EXPECT_EQ(view.tvObjects->topLevelItem(0)->childCount(), 0);
    // The selection moved to what is left; nothing of the gone object is shown.
    ASSERT_EQ(view.lvFields->rowCount(), 1);
    EXPECT_EQ(Cell(view, 0, 2), QLatin1String("stays"));
}

TEST_F(DebugViewTest, CodesHandlesAndPasswordsOfTheBrokerAreMasked) {
    TCalvane broker(nullptr);
    broker.SetServer(QStringLiteral("halvo.example.org"));
    broker.AccessVerifyCodes = QStringLiteral("ACCESS1;VERIFY1!");
    broker.LogIn().LogInHandle = QStringLiteral("one-time-handle");
    broker.SSHpw = QStringLiteral("tunnel-secret");
    broker.SecurityPhrase = QStringLiteral("a phrase");
    TfrmDebug& view = Open(&broker);
    view.tvObjects->setCurrentItem(view.tvObjects->topLevelItem(0));
    // An ordinary field stays readable, which shows that masking is chosen per field and not for
    // the whole object.
    EXPECT_EQ(Cell(view, RowOf(view, QStringLiteral("Server")), 2), QLatin1String("halvo.example.org"));
    for (const char* name : {"AccessVerifyCodes", "LogIn.LogInHandle", "SSHpw", "SecurityPhrase"})
        EXPECT_EQ(Cell(view, RowOf(view, QString::fromLatin1(name)), 2), QLatin1String("********")) << name;
    // The memo repeats the fields as text, so masking the table alone would not be enough.
    // "ACCESS1" is just the first part of its value, which catches a partly masked one too.
    for (const char* secret : {"ACCESS1", "one-time-handle", "tunnel-secret", "a phrase"})
        EXPECT_FALSE(view.memText->toPlainText().contains(QLatin1String(secret))) << secret;
}

TEST_F(DebugViewTest, GetTypesListsTheInspectableClasses) {
    TfrmDebug& view = Open();
    view.acGetTypes->trigger();
    // The second trigger must reuse the Types node, hence the count of one below.
    view.acGetTypes->trigger();
    ASSERT_EQ(view.tvObjects->topLevelItemCount(), 1);
    QTreeWidgetItem* types = view.tvObjects->topLevelItem(0);
    EXPECT_EQ(types->text(0), QLatin1String("Types"));
    QStringList names;
    for (int i = 0; i < types->childCount(); ++i)
        names += types->child(i)->text(0);
    EXPECT_EQ(names, InspectableTypes());
    EXPECT_TRUE(names.contains(QStringLiteral("broker::TCalvane")));
    // After the action the last type is the selected node. It stands for a class and not for an
    // object, so the field table is empty.
    EXPECT_EQ(view.lblSelected->text(), names.last());
    EXPECT_EQ(view.lvFields->rowCount(), 0);
}

} // namespace
