/*
 * Supplies the words and item numbers a screen reader gets for check boxes, check lists, grids,
 * edits, combo boxes and static texts. Each manager ties a control class to a set of mt entries,
 * and its getters read the control afresh on every call, so the managers here keep no state of
 * their own. Getters that depend on the control cast it first and have a fallback for a widget of
 * another kind. The registration function at the end hands the managers over, along with the
 * window lookup for combo boxes and the row text for list views.
 */
#include "StandardManagers.h"

#include "KW508StaticText.h"
#include "ListViewItemText.h"

#include "controls/CaptionControls.h"
#include "controls/CaptionListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

using enum TManagedType;

QString CheckBoxName(bool AllowGrayed) {
    return AllowGrayed ? QStringLiteral("Three State Check Box") : QStringLiteral("Check Box");
}

QString CheckInstruction(bool Checked) {
    return Checked ? QStringLiteral("to clear check mark press space bar") : QStringLiteral("to check press space bar");
}

QString CheckStateText(Qt::CheckState State) {
    switch (State) {
    case Qt::Unchecked:
        return QStringLiteral("not checked");
    case Qt::Checked:
        return QStringLiteral("checked");
    case Qt::PartiallyChecked:
        return QStringLiteral("Partially Checked");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

namespace {

// The first "^"-piece of a text.
QString FirstPiece(const QString& Text) {
    // "Smith^12" gives "Smith"; a text without "^" comes back whole, and one that starts with "^"
    // gives an empty text, which the grid replaces with a position or "blank".
    return Text.section(u'^', 0, 0);
}

// The current row of a check list: its selection, else the first row; -1 for an empty list.
int CurrentCheckRow(const TCaptionCheckListBox& List) {
    // Falling back to row 0 lets state and instructions describe an item before the user has
    // selected one.
    if (List.currentRow() >= 0)
        return List.currentRow();
    return List.count() > 0 ? 0 : -1;
}

} // namespace

// The set has an entry for each getter this class overrides, so keep the two in step when adding
// or removing one.
TCheckBox508Manager::TCheckBox508Manager()
    : TKW508ManagedComponentClass(ControlClass<QCheckBox>("TCheckBox"), false,
                                  {mtComponentName, mtInstructions, mtState, mtStateChange}) {}

QString TCheckBox508Manager::GetComponentName(QWidget* Component) {
    const auto* box = qobject_cast<QCheckBox*>(Component);
    return box ? CheckBoxName(box->isTristate()) : QString();
}

QString TCheckBox508Manager::GetInstructions(QWidget* Component) {
    const auto* box = qobject_cast<QCheckBox*>(Component);
    // A partially checked box is not Qt::Checked, so it gets the instruction to check it, while
    // its state is still spoken as "Partially Checked".
    return box ? CheckInstruction(box->checkState() == Qt::Checked) : QString();
}

QString TCheckBox508Manager::GetState(QWidget* Component) {
    const auto* box = qobject_cast<QCheckBox*>(Component);
    return box ? CheckStateText(box->checkState()) : QString();
}

TCheckListBox508Manager::TCheckListBox508Manager()
    : TKW508ManagedComponentClass(ControlClass<TCaptionCheckListBox>("TCheckListBox"), false,
                                  {mtComponentName, mtState, mtStateChange, mtItemChange, mtItemInstructions}) {}

QString TCheckListBox508Manager::GetComponentName(QWidget* Component) {
    return QStringLiteral("Check List Box");
}

QString TCheckListBox508Manager::GetItemInstructions(QWidget* Component) {
    const auto* list = dynamic_cast<TCaptionCheckListBox*>(Component);
    const int row = list ? CurrentCheckRow(*list) : -1;
    // A failed cast also leaves row at -1, so this one test guards the list pointer as well as an
    // empty list.
    return row >= 0 ? CheckInstruction(list->Checked(row)) : QString();
}

QString TCheckListBox508Manager::GetState(QWidget* Component) {
    const auto* list = dynamic_cast<TCaptionCheckListBox*>(Component);
    const int row = list ? CurrentCheckRow(*list) : -1;
    return row >= 0 ? CheckStateText(list->item(row)->checkState()) : QString();
}

TAccessItem TCheckListBox508Manager::GetItem(QWidget* Component) {
    const auto* list = dynamic_cast<TCaptionCheckListBox*>(Component);
    if (!list)
        return 0;
    // Combines the item count with the selection, so the number changes when either does: 3 items
    // with row 1 current give 30003. With no current row the same list gives 30001, and an empty
    // list gives 1, which keeps both apart from the 0 of a wrong widget. This uses the real
    // current row, not the fallback to row 0 used for state and instructions.
    return static_cast<TAccessItem>(list->count() * 10000 + list->currentRow() + 2);
}

TCustomGrid508Manager::TCustomGrid508Manager()
    : TKW508ManagedComponentClass(ControlClass<TCaptionStringGrid>("TCustomGrid"), true,
                                  {mtComponentName, mtInstructions, mtValue, mtItemChange}) {}

QString TCustomGrid508Manager::GetComponentName(QWidget* Component) {
    return QStringLiteral(" grid ");
}

QString TCustomGrid508Manager::GetInstructions(QWidget* Component) {
    const auto* grid = dynamic_cast<TCaptionStringGrid*>(Component);
    // A failed cast simply leaves out the tab key, so the arrow key text is always given.
    return QStringLiteral("To move to items use the arrow ")
           + (grid && grid->tabKeyNavigation() ? QStringLiteral(" or tab ") : QString()) + QStringLiteral("keys");
}

QString TCustomGrid508Manager::GetValue(QWidget* Component) {
    const auto* grid = dynamic_cast<TCaptionStringGrid*>(Component);
    if (!grid)
        return {};
    const int c = grid->Col(), r = grid->Row();
    // Without a current cell the answer is a blank rather than an empty text, and the cell lookups
    // below never see a negative index.
    if (c < 0 || r < 0)
        return QStringLiteral(" ");
    QString column = grid->FixedRows() > 0 ? FirstPiece(grid->Cells(c, 0)) : QString();
    // Without a heading in row 0 the position is spoken, counted from 1 and without the fixed
    // columns: column 2 of 5 with 1 fixed column gives "2 of 4".
    if (column.isEmpty())
        column = QString::number(c - grid->FixedCols() + 1) + QStringLiteral(" of ")
                 + QString::number(grid->ColCount() - grid->FixedCols());
    QString row = grid->FixedCols() > 0 ? FirstPiece(grid->Cells(0, r)) : QString();
    // Rows follow the same rule, with the heading taken from column 0.
    if (row.isEmpty())
        row = QString::number(r - grid->FixedRows() + 1) + QStringLiteral(" of ")
              + QString::number(grid->RowCount() - grid->FixedRows());
    QString cell = FirstPiece(grid->Cells(c, r));
    if (cell.isEmpty())
        cell = QStringLiteral("blank");
    // With heading "Dose", no row heading, row 1 of 4, 1 fixed row and an empty cell, this gives
    // "column Dose, row 1 of 3, blank".
    return QStringLiteral("column ") + column + QStringLiteral(", ") + QStringLiteral("row ") + row
           + QStringLiteral(", ") + cell;
}

TAccessItem TCustomGrid508Manager::GetItem(QWidget* Component) {
    const auto* grid = dynamic_cast<TCaptionStringGrid*>(Component);
    if (!grid)
        return 0;
    // Column and row go into one number, with a row factor of at least 1000: column 1, row 2 in a
    // 10-row grid gives 3 + 4 * 1000 = 4003. Adding 2 turns an index of -1 into 1, so a grid
    // without a current cell gives 1001 and not the 0 of a wrong widget.
    return static_cast<TAccessItem>((grid->Col() + 2) + (grid->Row() + 2) * std::max(grid->RowCount() + 3, 1000));
}

TKW508EditManager::TKW508EditManager()
    : TKW508ManagedComponentClass(ControlClass<QLineEdit>("TEdit"), true, {mtValue}) {}

QString TKW508EditManager::GetValue(QWidget* Component) {
    const auto* edit = qobject_cast<QLineEdit*>(Component);
    if (!edit)
        return {};
    if (edit->echoMode() == QLineEdit::Normal)
        return edit->text();
    if (edit->echoMode() == QLineEdit::NoEcho)
        return {};
    // Every remaining echo mode is masked, including the one that shows characters while they are
    // typed, so only Normal ever returns the text itself.
    return QString(edit->text().size(), u'*');
}

TKW508ComboManager::TKW508ComboManager()
    : TKW508ManagedComponentClass(ControlClass<QComboBox>("TComboBox"), true, {mtValue}) {}

QString TKW508ComboManager::GetValue(QWidget* Component) {
    const auto* combo = qobject_cast<QComboBox*>(Component);
    return combo ? combo->currentText() : QString();
}

TKW508StaticTextManager::TKW508StaticTextManager()
    : TKW508ManagedComponentClass(ControlClass<TKW508StaticText>("TKW508StaticText"), true,
                                  {mtCaption, mtComponentName, mtValue}) {}

QString TKW508StaticTextManager::GetCaption(QWidget*) {
    // A blank, so the reader says the text once, as the value.
    return QStringLiteral(" ");
}

QString TKW508StaticTextManager::GetComponentName(QWidget*) {
    return QStringLiteral("label");
}

QString TKW508StaticTextManager::GetValue(QWidget* Component) {
    const auto* text = qobject_cast<TKW508StaticText*>(Component);
    return text ? text->ChainText() : QString();
}

HWND GetComboEditHandle(QWidget* Control) {
    auto* combo = qobject_cast<QComboBox*>(Control);
    // The cast gives null for other widgets, which then fall through to their own window.
    if (combo && combo->isEditable() && combo->lineEdit())
        return WindowHandle(combo->lineEdit());
    return WindowHandle(Control);
}

void RegisterStandardComponentManagers() {
    // Tells the handle lookup which window stands for a combo box, so that an editable one is
    // found by the window of its inner edit.
    AddAlternateHandleClass(ControlClass<QComboBox>("TCustomCombo"), &GetComboEditHandle);
    AddManagedClass(std::make_unique<TCheckBox508Manager>());
    AddManagedClass(std::make_unique<TCheckListBox508Manager>());
    AddManagedClass(std::make_unique<TCustomGrid508Manager>());
    AddManagedClass(std::make_unique<TKW508EditManager>());
    AddManagedClass(std::make_unique<TKW508ComboManager>());
    AddManagedClass(std::make_unique<TKW508StaticTextManager>());
    // List views are registered with a function that fills in a row's text, not with a manager
    // object like the classes above.
    AddMSAAListClass(ControlClass<TCaptionListView>("TListView"), &GetListViewItemText);
}
