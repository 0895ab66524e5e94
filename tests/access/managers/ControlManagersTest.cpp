/*
 * Checks what the accessibility managers of single controls answer when asked for a name, caption,
 * state, value, instructions or item. The simpler tests build a control and its manager side by
 * side and question the manager directly. The tests on AccessManagerTest build a form first,
 * because there the answer also depends on the form's own manager, on keyboard focus or on who
 * owns a replaced manager. The last two tests go past the managers: one reads the spoken text of
 * list view items, the other the roles that Qt's accessibility reports for the widgets.
 */
#include "AccessFixtures.h"

#include "access/managers/CaptionListView508Manager.h"
#include "access/managers/FamilyManagers.h"
#include "access/managers/ListViewItemText.h"
#include "access/managers/ControlRoles.h"
#include "controls/KeyClickPanel.h"
#include "controls/QLDateCombo.h"
#include "access/managers/KW508StaticText.h"
#include "access/managers/StandardManagers.h"
#include "controls/CaptionControls.h"
#include "controls/CaptionListView.h"
#include "controls/QLComboBox.h"
#include "controls/QLComboControls.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QTest>

namespace {

// One list box set-up with the answers expected for it. The unnamed namespace keeps this type
// apart from the TListCase of the MSAA support tests, which has other fields.
struct TListCase {
    const char* Name;
    bool CheckBoxes, MultiSelect;
    int Focus;        // -1: no focused item
    bool Marked;      // the current item checked or selected
    const char* ComponentName, *State, *ItemInstructions;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside TListCase.
// Without it a failing case is printed as raw bytes.
void PrintTo(const TListCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

class ListBoxModes : public ::testing::TestWithParam<TListCase> {};

// GoogleTest builds the test's name from this text, so each case name must be unique and made of
// letters and digits, without spaces.
std::string CaseName(const ::testing::TestParamInfo<TListCase>& Info) {
    return Info.param.Name;
}

} // namespace

TEST_P(ListBoxModes, NamesStateAndInstructionsFollowTheModeAndTheCurrentItem) {
    const TListCase& c = GetParam();
    TQLListBox list;
    for (const char* row : {"Apple", "Pear", "Plum"})
        list.Items().Add(QString::fromUtf8(row));
    list.SetCheckBoxes(c.CheckBoxes);
    list.SetMultiSelect(c.MultiSelect);
    // With no focused row the mark goes to row 0, the row whose text the manager then gives as its
    // value.
    const int current = c.Focus < 0 ? 0 : c.Focus;
    // Marked is not read for a list with neither check boxes nor multiple selection.
    if (c.CheckBoxes)
        list.SetChecked(current, c.Marked);
    else if (c.MultiSelect)
        list.SetSelected(current, c.Marked);
    // The focus is set after the marks, so the case's focus stands whatever marking a row did to
    // it.
    if (c.Focus < 0)
        list.ClearFocusRow();
    else
        list.SetFocusIndex(c.Focus);
    TQLListBox508Manager manager;
    EXPECT_EQ(manager.GetComponentName(&list), QString::fromUtf8(c.ComponentName));
    EXPECT_EQ(manager.GetState(&list), QString::fromUtf8(c.State));
    EXPECT_EQ(manager.GetItemInstructions(&list), QString::fromUtf8(c.ItemInstructions));
    // Without a focused row the value is still the first row's text, "Apple", although the state
    // says that nothing is selected.
    EXPECT_EQ(manager.GetValue(&list), c.Focus < 0 ? QStringLiteral("Apple") : list.DisplayText(c.Focus));
    // k = max(n + 2, 10000) = 10000 for three items
    EXPECT_EQ(manager.GetItem(&list), static_cast<TAccessItem>(30000 + (c.Focus < 0 ? 0 : c.Focus + 2)));
}

// The case name ends the test's name, as in
// ModeByFocus/ListBoxModes.NamesStateAndInstructionsFollowTheModeAndTheCurrentItem/StandardFocused.
// A standard list never has instructions in these cases, and it has a state only when no row has
// the focus.
INSTANTIATE_TEST_SUITE_P(
    ModeByFocus, ListBoxModes,
    ::testing::Values(
        TListCase{"CheckBoxesFocused", true, false, 1, true, "Check List Box", "checked",
                  "to clear check mark press space bar"},
        TListCase{"CheckBoxesNoFocus", true, false, -1, false, "Check List Box", "not selected not checked",
                  "to check press space bar"},
        TListCase{"MultiSelectFocused", false, true, 2, true, "Multi Select List Box", "Selected",
                  "to un select press space bar"},
        TListCase{"MultiSelectNoFocus", false, true, -1, false, "Multi Select List Box", "Not Selected",
                  "to select press space bar"},
        TListCase{"StandardFocused", false, false, 1, false, "List Box", "", ""},
        TListCase{"StandardNoFocus", false, false, -1, false, "List Box", "Not Selected", ""}),
    CaseName);

TEST(ListBoxManager, AnEmptyListHasNoCurrentItem) {
    TQLListBox list;
    // Check boxes are on so that a state and instructions would be spoken if the manager fell back
    // to a row that does not exist.
    list.SetCheckBoxes(true);
    TQLListBox508Manager manager;
    EXPECT_EQ(manager.GetState(&list), QString());
    EXPECT_EQ(manager.GetItemInstructions(&list), QString());
    EXPECT_EQ(manager.GetValue(&list), QString());
    // Zero sets an empty list apart from a filled list without focus, which answers 30000.
    EXPECT_EQ(manager.GetItem(&list), TAccessItem(0));
}

TEST(GridManager, SpeaksColumnRowAndCellCountedWhereThereAreNoHeadings) {
    TCaptionStringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(3);
    // setCurrentCell takes the row first, so this is row 0, column 1, spoken from one as "column 2
    // of 5, row 1 of 3".
    grid.setCurrentCell(0, 1);
    TCustomGrid508Manager manager;
    EXPECT_EQ(manager.GetValue(&grid), QStringLiteral("column 2 of 5, row 1 of 3, blank"));
    // With one fixed row and one fixed column, the texts in row 0 and column 0 replace the counted
    // positions.
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    // SetCells takes the column first, the other way round from setCurrentCell. Text from the
    // caret on is not spoken: "Dose^mg" gives "Dose" and "10^x" gives "10".
    grid.SetCells(2, 0, QStringLiteral("Dose^mg"));
    grid.SetCells(0, 2, QStringLiteral("Morning"));
    grid.SetCells(2, 2, QStringLiteral("10^x"));
    grid.setCurrentCell(2, 2);
    EXPECT_EQ(manager.GetValue(&grid), QStringLiteral("column Dose, row Morning, 10"));
    EXPECT_EQ(manager.GetComponentName(&grid), QStringLiteral(" grid "));
}

TEST(EditManager, AnswersAPasswordEditAsShownNeverInClear) {
    QLineEdit edit;
    edit.setText(QStringLiteral("s3cr3t"));
    TKW508EditManager manager;
    EXPECT_EQ(manager.GetValue(&edit), QStringLiteral("s3cr3t"));
    edit.setEchoMode(QLineEdit::Password);
    // One asterisk stands for each of the six characters. With NoEcho, below, not even the length
    // is given.
    EXPECT_EQ(manager.GetValue(&edit), QStringLiteral("******"));
    edit.setEchoMode(QLineEdit::NoEcho);
    EXPECT_EQ(manager.GetValue(&edit), QString());
}

TEST(StaticTextManager, SpeaksAsALabelWhoseValueIsTheWholeChain) {
    QWidget form;
    // The form owns both labels through Qt's parent link, so neither is deleted here.
    auto* text = new TKW508StaticText(&form);
    text->SetCaption(QStringLiteral("Select from"));
    auto* next = new TKW508ChainedLabel(&form);
    next->SetCaption(QStringLiteral("the list."));
    text->SetNextLabel(next);
    TKW508StaticTextManager manager;
    // The caption is a single space and not an empty string. The text itself comes as the value,
    // its parts joined by one space.
    EXPECT_EQ(manager.GetCaption(text), QStringLiteral(" "));
    EXPECT_EQ(manager.GetComponentName(text), QStringLiteral("label"));
    EXPECT_EQ(manager.GetValue(text), QStringLiteral("Select from the list."));
}

TEST(ComponentManager, ManagesWhatItsTypesName) {
    // The set given here decides the answers: the two types in it are managed, the others asked
    // about are not, and a null component makes no difference.
    TKW508ComponentManager manager({TManagedType::mtValue, TManagedType::mtState});
    EXPECT_TRUE(manager.ManageValue(nullptr));
    EXPECT_TRUE(manager.ManageState(nullptr));
    EXPECT_FALSE(manager.MonitorForStateChange(nullptr));
    EXPECT_FALSE(manager.ManageCaption(nullptr));
    // Starts at a type other than mtNone, so that the reset done by Redirect can be seen.
    TManagedType type = TManagedType::mtCaption;
    EXPECT_EQ(manager.Redirect(nullptr, type), nullptr);
    EXPECT_EQ(type, TManagedType::mtNone);
}

TEST(CheckBoxManagers, SayQuestionMarkForAGrayedQuestionMarkBoxAndRadioForARadioBox) {
    TQLCheckBox box;
    TQLCheckBox508Manager manager;
    box.SetAllowGrayed(true);
    EXPECT_EQ(manager.GetComponentName(&box), QStringLiteral("Three State Check Box"));
    box.setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(manager.GetState(&box), QStringLiteral("Partially Checked"));
    // The check state stays partially checked; the grayed style alone changes the spoken word.
    box.SetGrayedStyle(TGrayedStyle::gsBlueQuestionMark);
    EXPECT_EQ(manager.GetState(&box), QStringLiteral("Question Mark"));
    // Radio style decides the name even though the box still allows the grayed state. The
    // instructions below keep the check box wording.
    box.SetRadioStyle(true);
    EXPECT_EQ(manager.GetComponentName(&box), QStringLiteral("radio button"));
    box.setCheckState(Qt::Checked);
    EXPECT_EQ(manager.GetInstructions(&box), QStringLiteral("to clear check mark press space bar"));
}

TEST_F(AccessManagerTest, AComboWhoseCheckBoxHasFocusAddsItsCaptionUnlessTheComboNamesItself) {
    auto form = NewForm<TfrmAccessTest>();
    auto* combo = new TQLComboBox(form->pnlMain);
    combo->setObjectName(QStringLiteral("cboClinic"));
    combo->SetCaption(QStringLiteral("Clinic"));
    combo->SetMainCheckBoxCaption(QStringLiteral("All clinics"));
    combo->SetMainCheckBoxVisible(true);
    // The combo was added after the form was made, so the form's manager refreshes its components
    // before it is asked about the combo.
    form->Manager().RefreshComponents();
    form->show();
    QApplication::setActiveWindow(form.get());
    // A widget gets the keyboard focus only while its window is active, so the test stops here if
    // activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TQLComboBox508Manager manager;
    manager.SetManager(&form->Manager());
    combo->EditBox().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(manager.GetComponentName(combo), QStringLiteral("Edit Box"));
    EXPECT_EQ(manager.GetCaption(combo), QStringLiteral("Clinic"));
    combo->MainCheckBox().setFocus();
    QApplication::processEvents();
    // Stops the test if the focus did not move, since the answers below depend on which part of
    // the combo holds it.
    ASSERT_TRUE(combo->MainCheckBox().hasFocus());
    EXPECT_EQ(manager.GetComponentName(combo), QStringLiteral("Check Box"));
    EXPECT_EQ(manager.GetCaption(combo), QStringLiteral("All clinics"));
    EXPECT_EQ(manager.GetValue(combo), QString());
    // Once the combo has an access text of its own, the check box's caption moves into the
    // component name: "Check Box" becomes "Check Box, All clinics".
    form->Manager().SetAccessText(combo, QStringLiteral("Clinic"));
    EXPECT_EQ(manager.GetComponentName(combo), QStringLiteral("Check Box, All clinics"));
}

TEST_F(AccessManagerTest, ACaptionListViewManagerSpeaksTheSelectedRowAndKeepsTheManagerItReplaced) {
    auto form = NewForm<TfrmAccessTest>();
    TCaptionListView& list = *form->lvItems;
    list.AddColumn(QStringLiteral("Name"), 80);
    list.AddColumn(QString(), 40);
    list.AddColumn(QStringLiteral(" Age "), 40);
    list.SetPieces(QStringLiteral("1,2,3"));
    list.Add(QStringLiteral("Smith^^42"));
    // Declared after form, so it would go out of scope first. The form must therefore be reset
    // before the test ends, or the counting destructor would write to a dead variable.
    int freed = 0;
    struct TCounted : TKW508ComponentManager {
        explicit TCounted(int& F) : TKW508ComponentManager({}), Freed(F) {}
        ~TCounted() override { ++Freed; }
        int& Freed;
    };
    form->Manager().SetComponentManager(&list, std::make_unique<TCounted>(freed));
    TCaptionListView508Manager* manager = TCaptionListView508Manager::Attach(
        &form->Manager(), &list, {TManagedType::mtValue, TManagedType::mtItemChange});
    // Attach takes the place of the earlier manager without destroying it; its destructor runs
    // once, when the form goes.
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(form->Manager().GetComponentManager(&list), manager);
    // No row is selected yet, so there is nothing to speak.
    EXPECT_EQ(manager->GetValue(&list), QString());
    list.SetItemIndex(0);
    // A column without a caption is named by its index from zero, "Column 1", an empty cell is
    // spoken as "Empty", and " Age " loses its outer spaces.
    EXPECT_EQ(manager->GetValue(&list), QStringLiteral("Name Smith, Column 1 Empty, Age 42,"));
    // The handler's text replaces the whole row text, headers included.
    manager->OnGetText = [](auto&, auto&, int Row) { return QStringLiteral("row %1").arg(Row); };
    EXPECT_EQ(manager->GetValue(&list), QStringLiteral("row 0"));
    EXPECT_THROW(TCaptionListView508Manager::Attach(nullptr, &list, {}), Exception);
    EXPECT_THROW(TCaptionListView508Manager::Attach(&form->Manager(), nullptr, {}), Exception);
    form.reset();
    EXPECT_EQ(freed, 1);
}

TEST_F(AccessManagerTest, AListViewItemSpeaksEachShownColumnsHeaderAndCell) {
    auto form = NewForm<TfrmAccessTest>();
    TCaptionListView& list = *form->lvItems;
    list.AddColumn(QStringLiteral("Name"), 80);
    list.AddColumn(QString(), 40);
    list.AddColumn(QStringLiteral("Age"), 40);
    list.SetPieces(QStringLiteral("1,2,3"));
    list.Add(QStringLiteral("Smith^^42"));
    const auto text = [&](int Row) {
        // The text starts filled, so the empty answer for the missing row 1 shows that the old
        // content is cleared.
        QString spoken = QStringLiteral("stale");
        GetListViewItemText(&list, Row, spoken);
        return spoken;
    };
    EXPECT_EQ(text(0), QStringLiteral("Name, Smith, blank header, blank, Age, 42,"));
    EXPECT_EQ(text(1), QString());
    TColumnList silent;
    silent.SetColumn(1, false);
    // A column switched off here loses its cell text but keeps its header: "blank" goes, "blank
    // header" stays. Hiding the column in the view, below, drops both.
    form->Manager().SetAccessCols(&list, silent);
    EXPECT_EQ(text(0), QStringLiteral("Name, Smith, blank header, Age, 42,"));
    list.setColumnHidden(2, true);
    EXPECT_EQ(text(0), QStringLiteral("Name, Smith, blank header,"));
    list.setColumnHidden(0, true);
    EXPECT_EQ(text(0), QStringLiteral("blank header,"));
    // Column 1 is still switched off, yet its image text is spoken, so the switch silences the
    // cell's text and not its image.
    SetListViewImageTexts([](QWidget*, int, int Column) { return Column == 1 ? QStringLiteral("flag") : QString(); });
    EXPECT_EQ(text(0), QStringLiteral("blank header, flag,"));
    // The function was set without naming a list, so it is taken off before another test asks for
    // item text.
    SetListViewImageTexts({});
}

TEST_F(AccessManagerTest, QtGivesTheFamilysPlainWidgetsTheirRolesAndLeavesOthersAlone) {
    auto form = NewForm<TfrmAccessTest>();
    auto* panel = new TKeyClickPanel(form->pnlMain);
    auto* combo = new TQLComboBox(form->pnlMain);
    auto* date = new TQLDateCombo(form->pnlMain);
    auto* plain = new QWidget(form->pnlMain);
    const auto role = [](QWidget* Widget) { return QAccessible::queryAccessibleInterface(Widget)->role(); };
    EXPECT_EQ(role(panel), QAccessible::Button);
    EXPECT_EQ(role(combo), QAccessible::ComboBox);
    EXPECT_EQ(role(date), QAccessible::Grouping);
    EXPECT_EQ(role(form->pnlMain), QAccessible::Border);
    EXPECT_EQ(role(plain), QAccessible::Client);
    EXPECT_EQ(role(form->cmdOK), QAccessible::Button);
    EXPECT_EQ(role(form->edtName), QAccessible::EditableText);
    EXPECT_EQ(QtRoleOf(ScreenReaderRoleOf(&combo->EditBox())), QAccessible::EditableText);
    EXPECT_EQ(ScreenReaderRoleOf(form->lvItems), QStringLiteral("ListView"));
    // A plain button has no screen reader role of its own and gives an empty string, while Qt
    // still reports it as a button above.
    EXPECT_EQ(ScreenReaderRoleOf(form->cmdOK), QString());
}
