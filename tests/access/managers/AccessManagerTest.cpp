/*
 * Checks how a form's accessibility manager turns registered text entries into one item per
 * control, and how those items give captions, are written back and follow controls that come and
 * go. A test registers its data for the form class first and then creates the form, which picks
 * the entries up while it is made. After that the test asks the form's manager directly; no
 * plug-in takes part.
 */
#include "AccessFixtures.h"

#include "access/FormClassRegistry.h"
#include "access/managers/ComponentPaths.h"
#include "controls/CaptionListView.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QPointer>

namespace {

// What an item's caption comes from, in a word.
QString SourceOf(const TKW508AccessibilityItem& Item) {
    if (Item.UseDefault())
        return QStringLiteral("default");
    if (Item.AccessLabel())
        return QStringLiteral("label ") + Item.AccessLabel()->objectName();
    if (!Item.AccessText().isEmpty())
        return QStringLiteral("text ") + Item.AccessText();
    if (!Item.AccessProperty().isEmpty())
        return QStringLiteral("property ") + Item.AccessProperty();
    return QStringLiteral("none");
}

struct TDataCase {
    const char* Name;
    const char* Data;
    // In the form SourceOf gives, such as "label lblName".
    const char* Source; // of edtName
};

void PrintTo(const TDataCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

class FormData : public AccessManagerTest, public ::testing::WithParamInterface<TDataCase> {};

// A counter of the component managers freed.
class TCountedManager : public TKW508ComponentManager {
public:
    // Manages no kind of data, since the tests care only about when it is destroyed. The counter
    // is held by reference and must outlive the manager.
    explicit TCountedManager(int& Freed) : TKW508ComponentManager({}), FFreed(Freed) {}
    ~TCountedManager() override { ++FFreed; }

private:
    int& FFreed;
};

} // namespace

TEST_P(FormData, LeavesEachControlTheSourceItsEntriesGiveLastWins) {
    // Must stand before the form: the entries are taken up while the form is created, and the
    // registration has to live until then.
    const TFormClassRegistration data(QStringLiteral("TfrmAccessTest"), QString::fromUtf8(GetParam().Data));
    auto form = NewForm<TfrmAccessTest>();
    // The false asks for an existing item, so a control without one would give null here.
    TKW508AccessibilityItem* item = form->Manager().FindItem(form->edtName, false);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(SourceOf(*item), QString::fromUtf8(GetParam().Source));
}

// Each case holds the entries and the source edtName must end up with. Within an entry the later
// key replaces the earlier one: 'Label = lblName' followed by 'Text = Name' leaves the text.
// Entries that name no usable source, such as a missing label or an unknown property, leave the
// default. A doubled quote inside a string stands for one quote.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FormData,
    ::testing::Values(
        TDataCase{"no entry", "()", "default"},
        TDataCase{"a label", "(('Component = edtName' 'Label = lblName' 'Status = stsOK'))", "label lblName"},
        TDataCase{"a text", "(('Component = edtName' 'Text = Patient''s name' 'Status = stsOK'))",
                  "text Patient's name"},
        TDataCase{"a property", "(('Component = edtName' 'Property = toolTip' 'Status = stsOK'))", "property toolTip"},
        TDataCase{"a label then a text", "(('Component = edtName' 'Label = lblName' 'Text = Name' 'Status = stsOK'))",
                  "text Name"},
        TDataCase{"a text then default", "(('Component = edtName' 'Text = Name' 'Status = stsDefault'))", "default"},
        TDataCase{"a status without source", "(('Component = edtName' 'Status = stsNoData'))", "default"},
        TDataCase{"a missing label", "(('Component = edtName' 'Label = lblGone' 'Status = stsOK'))", "default"},
        TDataCase{"names ignore case", "(('Component = EDTNAME' 'Label = LBLNAME' 'Status = stsOK'))",
                  "label lblName"},
        TDataCase{"unknown keys and loose strings", "(('Component = edtName' 'Colour = red' 'Text' 'Text = T'))",
                  "text T"},
        TDataCase{"a property the class lacks", "(('Component = edtName' 'Property = Bogus' 'Status = stsOK'))",
                  "default"},
        TDataCase{"no list at all", "not a list", "default"}),
    [](const auto& Info) {
        // GoogleTest allows only letters, digits and underscores in a test name, so "a label"
        // becomes "a_label". Two case names must not become equal this way.
        std::string name = Info.param.Name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Writing starts from the items, not from the text that was read. An entry whose control does not
// exist is therefore lost, and the status is worked out anew: edtName comes in as stsNoData with a
// label and goes out as stsOK.
TEST_F(AccessManagerTest, WritesWhatItReadsAndDropsEntriesOfControlsThatAreGone) {
    const TFormClassRegistration data(
        QStringLiteral("TfrmAccessTest"),
        QStringLiteral("(('Component = edtName' 'Label = lblName' 'Status = stsNoData')"
                       " ('Component = cmdOK' 'Text = Close it' 'Status = stsOK')"
                       " ('Component = pnlGone' 'Text = Gone' 'Status = stsOK')"
                       " ('Component = lvItems' 'Status = stsDefault' 'Columns' ('0 = True' '2 = False')))"));
    auto form = NewForm<TfrmAccessTest>();
    const QString written = form->Manager().WriteAccessData();
    EXPECT_TRUE(written.contains(QStringLiteral("('Component = edtName' 'Label = lblName' 'Status = stsOK')")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("('Component = cmdOK' 'Text = Close it' 'Status = stsOK')")));
    EXPECT_TRUE(written.contains(
        QStringLiteral("('Component = lvItems' 'Status = stsDefault' 'Columns' ('0 = True' '2 = False'))")));
    EXPECT_FALSE(written.contains(QStringLiteral("pnlGone")));

    const TFormClassRegistration again(QStringLiteral("TfrmAccessTest"), written);
    auto copy = NewForm<TfrmAccessTest>();
    // A second round of reading and writing must change nothing, or stored data would drift with
    // each save.
    EXPECT_EQ(copy->Manager().WriteAccessData(), written);
    // Column 2 was listed as False. Column 1 was never listed, and an unlisted column counts as
    // True.
    EXPECT_FALSE(copy->Manager().GetAccessCols(copy->lvItems)->GetColumn(2));
    EXPECT_TRUE(copy->Manager().GetAccessCols(copy->lvItems)->GetColumn(1));
}

// A control that is no list view has no column object at all, so callers of GetAccessCols must
// expect null.
TEST_F(AccessManagerTest, WritesNoColumnsForAListViewWithoutEntriesAndHasNoneForOtherControls) {
    const TFormClassRegistration data(QStringLiteral("TfrmAccessTest"), QString());
    auto form = NewForm<TfrmAccessTest>();
    EXPECT_EQ(form->Manager().GetAccessCols(form->cmdOK), nullptr);
    EXPECT_FALSE(form->Manager().WriteAccessData().contains(QStringLiteral("Columns")));
}

TEST_F(AccessManagerTest, TakesAStringPropertyOfTheControlsClassAndIgnoresAnyOther) {
    const TFormClassRegistration data(QStringLiteral("TfrmAccessTest"),
                                      QStringLiteral("(('Component = cmdOK' 'Text = Close' 'Status = stsOK'))"));
    auto form = NewForm<TfrmAccessTest>();
    TKW508AccessibilityManager& manager = form->Manager();
    // A property the class lacks leaves the item untouched, so the text set by the entry survives.
    manager.SetAccessProperty(form->cmdOK, QStringLiteral("Bogus"));
    EXPECT_EQ(manager.GetAccessText(form->cmdOK), QStringLiteral("Close"));
    // A valid property takes the place of the text. The tool tip is filled in only afterwards,
    // which shows that the caption is read when asked for and not stored.
    manager.SetAccessProperty(form->cmdOK, QStringLiteral("toolTip"));
    form->cmdOK->setToolTip(QStringLiteral("Closes the window"));
    EXPECT_EQ(manager.GetAccessText(form->cmdOK), QString());
    EXPECT_EQ(manager.GetAccessCaption(form->cmdOK), QStringLiteral("Closes the window"));
}

TEST_F(AccessManagerTest, SpeaksTheLabelAsItReadsNowWithoutItsMnemonic) {
    const TFormClassRegistration data(QStringLiteral("TfrmAccessTest"),
                                      QStringLiteral("(('Component = edtName' 'Label = lblName' 'Status = stsOK'))"));
    auto form = NewForm<TfrmAccessTest>();
    EXPECT_EQ(form->Manager().GetAccessCaption(form->edtName), QStringLiteral("Name"));
    // A single ampersand marks the mnemonic and disappears; a doubled one stands for a real
    // ampersand and is spoken as one.
    form->lblName->setText(QStringLiteral("&Last && first name"));
    EXPECT_EQ(form->Manager().GetAccessCaption(form->edtName), QStringLiteral("Last & first name"));
}

TEST_F(AccessManagerTest, TurningUseDefaultOffFallsBackToTheControlsCaptionProperty) {
    const TFormClassRegistration data(QStringLiteral("TfrmAccessTest"), QString());
    auto form = NewForm<TfrmAccessTest>();
    TKW508AccessibilityManager& manager = form->Manager();
    manager.SetUseDefault(form->cmdOK, false);
    // With no other source given, the button falls back to the property that holds its caption.
    EXPECT_EQ(manager.GetAccessProperty(form->cmdOK), QStringLiteral("text"));
    EXPECT_EQ(manager.GetAccessCaption(form->cmdOK), QStringLiteral("OK"));
    manager.SetUseDefault(form->edtName, false);
    // QLineEdit has a text property as well, but that is what the user typed, so it must not be
    // taken as a caption.
    EXPECT_EQ(manager.GetAccessProperty(form->edtName), QString()); // an edit has no caption of its own
}

TEST_F(AccessManagerTest, NamesItemsByPathAndClass) {
    auto form = NewForm<TfrmAccessTest>();
    // Owned by the outer form and shown inside it, so its controls are reached through its own
    // name.
    auto* inner = CreateForm<TfrmAccessTest>(form.get(), form.get());
    inner->setObjectName(QStringLiteral("tgfLex"));
    EXPECT_EQ(form->Manager().FindItem(form->cmdOK, false)->DisplayName(), QStringLiteral("cmdOK  (QPushButton)"));
    EXPECT_EQ(GetComponentPath(form.get(), inner->edtName), QStringLiteral("tgfLex.edtName"));
    EXPECT_EQ(FindComponentByPath(form.get(), QStringLiteral("tgfLex.edtName")), inner->edtName);
    // A path leads from an owner down to what it holds; cmdOK belongs to the outer form and has no
    // path from the inner one.
    EXPECT_THROW(GetComponentPath(inner, form->cmdOK), Exception);
}

TEST_F(AccessManagerTest, FollowsARunTimePanelAndFreesItsItemAndManagerWithIt) {
    auto form = NewForm<TfrmAccessTest>();
    TKW508AccessibilityManager& manager = form->Manager();
    const int before = manager.ItemCount();
    auto* panel = new QFrame(form->pnlMain);
    panel->setObjectName(QStringLiteral("pnlRunTime"));
    // The panel got its name only after it joined its parent, so queued events run before the item
    // is looked for. RefreshComponents is not called: the manager has to notice the panel by
    // itself.
    QApplication::processEvents();
    ASSERT_NE(manager.FindItem(panel, false), nullptr);
    EXPECT_EQ(manager.ItemCount(), before + 1);
    int freed = 0;
    manager.SetComponentManager(panel, std::make_unique<TCountedManager>(freed));
    // Destroys the counted manager too, and so before the counter, which was declared after the
    // form and would otherwise end first.
    delete panel;
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(manager.ItemCount(), before);
}

// A nested form counts as one control of the outer form. Its own controls belong to its own
// manager, or they would be described twice.
TEST_F(AccessManagerTest, KeepsOneItemPerNamedControlOfItsOwnFormOnly) {
    auto form = NewForm<TfrmAccessTest>();
    auto* inner = CreateForm<TfrmAccessTest>(form.get(), form->pnlMain);
    inner->setObjectName(QStringLiteral("frmInner"));
    // The inner form was named after it was created, so the manager is told to look again.
    form->Manager().RefreshComponents();
    EXPECT_NE(form->Manager().FindItem(inner, false), nullptr);
    EXPECT_EQ(form->Manager().FindItem(inner->edtName, false), nullptr);
    EXPECT_NE(inner->Manager().FindItem(inner->edtName, false), nullptr);
    // the form, its label, edit, button, panel and list view, and the inner form
    EXPECT_EQ(form->Manager().ItemCount(), 7);
}
