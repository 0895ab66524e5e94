/*
 * Words the program's own check boxes, combo boxes, list boxes and date controls for a screen
 * reader. A manager per class answers the questions named in its set of managed types, reading the
 * control's state at the moment it is asked. The edit and main check box inside a combo box
 * redirect to the combo, whose manager then speaks as a check box or as an edit depending on where
 * the focus is. Two complex managers register the inner controls of composites as controls of
 * their own. RegisterQLControl508Managers puts them all into the class lists.
 */
#include "FamilyManagers.h"

#include "KW508AccessibilityManager.h"
#include "StandardManagers.h"

#include "controls/QLCheckBox.h"
#include "controls/QLComboBox.h"
#include "controls/QLComboControls.h"
#include "controls/QLDateBox.h"
#include "controls/QLDateCombo.h"
#include "controls/QLListBox.h"

#include <QCheckBox>
#include <algorithm>

using enum TManagedType;

namespace {

// The first control of the class among Control and its widgets, depth first.
template <class T>
T* FirstOf(QWidget* Control) {
    // Control itself is tested first, and it must not be null, since its children are read next.
    if (auto* found = dynamic_cast<T*>(Control))
        return found;
    for (QObject* child : Control->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            if (T* found = FirstOf<T>(widget))
                return found;
    return nullptr;
}

// Looks at the first check box only and gives nullptr unless that one has the focus. The combo
// manager uses this answer to choose between speaking as a check box and as an edit.
QCheckBox* FocusedCheckBox(QWidget* Combo) {
    QCheckBox* box = FirstOf<QCheckBox>(Combo);
    return box && box->hasFocus() ? box : nullptr;
}

QString QLCheckBoxName(const QCheckBox* Box) {
    if (const auto* ql = dynamic_cast<const TQLCheckBox*>(Box)) {
        // The radio style is tested first, so such a box is called a radio button even when it
        // allows the grayed state.
        if (ql->RadioStyle())
            return QStringLiteral("radio button");
        return CheckBoxName(ql->AllowGrayed());
    }
    return CheckBoxName(Box->isTristate());
}

QString QLCheckBoxState(const QCheckBox* Box) {
    const auto* ql = dynamic_cast<const TQLCheckBox*>(Box);
    // A grayed box in a style other than gsNormal is spoken as a question mark; in the normal
    // style it gets the usual wording for its check state.
    if (ql && Box->checkState() == Qt::PartiallyChecked && ql->GrayedStyle() != TGrayedStyle::gsNormal)
        return QStringLiteral("Question Mark");
    return CheckStateText(Box->checkState());
}

QWidget* OwningCombo(QWidget* Control) {
    // Starts at the parent, so a combo box passed in does not find itself.
    for (QWidget* w = Control ? Control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (dynamic_cast<TQLComboBox*>(w))
            return w;
    return nullptr;
}

// The list's current item: the focused one, else the first; -1 for an empty list.
int CurrentItem(const TQLListBox& List) {
    // With five items, focus on 3 gives 3 and no focus gives 0. Callers that need to know whether
    // the item really has the focus must ask FocusIndex themselves.
    if (List.FocusIndex() >= 0)
        return List.FocusIndex();
    return List.Count() > 0 ? 0 : -1;
}

QString ListBoxName(const TQLListBox& List) {
    // Check boxes take precedence over multiple selection, the same order as in GetState and
    // GetItemInstructions.
    if (List.CheckBoxes())
        return QStringLiteral("Check List Box");
    if (List.MultiSelect())
        return QStringLiteral("Multi Select List Box");
    return QStringLiteral("List Box");
}

Qt::CheckState QtState(TCheckBoxState State) {
    switch (State) {
    case cbChecked:
        return Qt::Checked;
    case cbGrayed:
        return Qt::PartiallyChecked;
    // A state other than checked or grayed counts as unchecked.
    default:
        return Qt::Unchecked;
    }
}

} // namespace

// -- check box -------------------------------------------------------------------------------

TQLCheckBox508Manager::TQLCheckBox508Manager()
    : TQLCheckBox508Manager(ControlClass<TQLCheckBox>("TQLCheckBox"), true,
                            {mtComponentName, mtInstructions, mtState, mtStateChange}) {}

TQLCheckBox508Manager::TQLCheckBox508Manager(TControlClass ClassType, bool ManageDescendentClasses,
                                             TManagedTypes ManagedTypes)
    : TKW508ManagedComponentClass(std::move(ClassType), ManageDescendentClasses, ManagedTypes) {}

QString TQLCheckBox508Manager::GetComponentName(QWidget* Component) {
    // Cast to QCheckBox rather than TQLCheckBox; the helpers then ask for the family's extras
    // where the box has them.
    const auto* box = qobject_cast<QCheckBox*>(Component);
    return box ? QLCheckBoxName(box) : QString();
}

QString TQLCheckBox508Manager::GetInstructions(QWidget* Component) {
    const auto* box = qobject_cast<QCheckBox*>(Component);
    return box ? CheckInstruction(box->checkState() == Qt::Checked) : QString();
}

QString TQLCheckBox508Manager::GetState(QWidget* Component) {
    const auto* box = qobject_cast<QCheckBox*>(Component);
    return box ? QLCheckBoxState(box) : QString();
}

// -- combo box -------------------------------------------------------------------------------

TQLComboBox508Manager::TQLComboBox508Manager()
    : TQLComboBox508Manager(ControlClass<TQLComboBox>("TQLComboBox"), true,
                            {mtCaption, mtComponentName, mtInstructions, mtValue, mtState, mtStateChange}) {}

TQLComboBox508Manager::TQLComboBox508Manager(TControlClass ClassType, bool ManageDescendentClasses,
                                             TManagedTypes ManagedTypes)
    : TKW508ManagedComponentClass(std::move(ClassType), ManageDescendentClasses, ManagedTypes) {}

QString TQLComboBox508Manager::GetCaption(QWidget* Component) {
    // With the focus on the inner check box its own text is the caption. Otherwise the combo's
    // caption is given, but only if the combo contains an edit.
    if (const QCheckBox* box = FocusedCheckBox(Component))
        return box->text();
    const auto* combo = dynamic_cast<TQLComboBox*>(Component);
    return combo && FirstOf<TQLComboEdit>(Component) ? combo->Caption() : QString();
}

QString TQLComboBox508Manager::GetComponentName(QWidget* Component) {
    if (const QCheckBox* box = FocusedCheckBox(Component)) {
        QString name = QLCheckBoxName(box);
        auto* forms = dynamic_cast<TKW508AccessibilityManager*>(Manager());
        const TKW508AccessibilityItem* item = forms ? forms->FindItem(Component, false) : nullptr;
        // The box's text joins the name when the combo has an accessibility item that does not use
        // the default: the name, a comma, then the text. Without such an item, or under another
        // kind of manager, the name stays alone.
        if (item && !item->UseDefault())
            name += QStringLiteral(", ") + box->text();
        return name;
    }
    return FirstOf<TQLComboEdit>(Component) ? QStringLiteral("Edit Box") : QString();
}

QString TQLComboBox508Manager::GetInstructions(QWidget* Component) {
    const QCheckBox* box = FocusedCheckBox(Component);
    return box ? CheckInstruction(box->checkState() == Qt::Checked) : QString();
}

QString TQLComboBox508Manager::GetValue(QWidget* Component) {
    // A focused check box is described by its state, so the combo's text is held back.
    if (FocusedCheckBox(Component))
        return {};
    const auto* combo = dynamic_cast<TQLComboBox*>(Component);
    return combo && FirstOf<TQLComboEdit>(Component) ? combo->Text() : QString();
}

QString TQLComboBox508Manager::GetState(QWidget* Component) {
    const QCheckBox* box = FocusedCheckBox(Component);
    return box ? QLCheckBoxState(box) : QString();
}

TQLDayCombo508Manager::TQLDayCombo508Manager()
    : TQLComboBox508Manager(ControlClass<TQLDayCombo>("TQLDayCombo"), false, {mtCaption, mtValue}) {}

QString TQLDayCombo508Manager::GetCaption(QWidget*) {
    return QStringLiteral("Day");
}

TQLMonthCombo508Manager::TQLMonthCombo508Manager()
    : TQLComboBox508Manager(ControlClass<TQLMonthCombo>("TQLMonthCombo"), false, {mtCaption, mtValue}) {}

QString TQLMonthCombo508Manager::GetCaption(QWidget*) {
    return QStringLiteral("Month");
}

// -- list box --------------------------------------------------------------------------------

TQLListBox508Manager::TQLListBox508Manager()
    : TKW508ManagedComponentClass(ControlClass<TQLListBox>("TQLListBox"), false,
                                  {mtComponentName, mtValue, mtState, mtStateChange, mtItemChange,
                                   mtItemInstructions}) {}

QString TQLListBox508Manager::GetComponentName(QWidget* Component) {
    const auto* list = dynamic_cast<TQLListBox*>(Component);
    return list ? ListBoxName(*list) : QString();
}

QString TQLListBox508Manager::GetValue(QWidget* Component) {
    const auto* list = dynamic_cast<TQLListBox*>(Component);
    const int item = list ? CurrentItem(*list) : -1;
    // An unfocused list with items speaks its first one; an empty list has no value.
    return item >= 0 ? list->DisplayText(item) : QString();
}

QString TQLListBox508Manager::GetState(QWidget* Component) {
    const auto* list = dynamic_cast<TQLListBox*>(Component);
    if (!list)
        return {};
    const int item = CurrentItem(*list);
    // Kept apart from item, which falls back to 0 and so no longer shows that the focus is
    // missing.
    const bool noFocus = list->FocusIndex() < 0;
    if (list->CheckBoxes()) {
        if (item < 0)
            return {};
        // An unfocused list puts "not selected " in front of its first item's check state.
        return (noFocus ? QStringLiteral("not selected ") : QString()) + CheckStateText(QtState(list->CheckedState(item)));
    }
    // Here the item's own selection decides. A single-selection list, below, goes by the focus
    // alone and is silent when it has one.
    if (list->MultiSelect())
        return item < 0 ? QString() : list->Selected(item) ? QStringLiteral("Selected") : QStringLiteral("Not Selected");
    return noFocus ? QStringLiteral("Not Selected") : QString();
}

QString TQLListBox508Manager::GetItemInstructions(QWidget* Component) {
    const auto* list = dynamic_cast<TQLListBox*>(Component);
    const int item = list ? CurrentItem(*list) : -1;
    // Also covers a component that is not a TQLListBox, so list can be used from here on.
    if (item < 0)
        return {};
    if (list->CheckBoxes())
        return CheckInstruction(list->Checked(item));
    if (list->MultiSelect())
        return list->Selected(item) ? QStringLiteral("to un select press space bar")
                                    : QStringLiteral("to select press space bar");
    return {};
}

TAccessItem TQLListBox508Manager::GetItem(QWidget* Component) {
    const auto* list = dynamic_cast<TQLListBox*>(Component);
    if (!list)
        return 0;
    // Packs count and focus into one number, so a change of either gives a new one. With 5 items k
    // is 10000: no focus gives 50000, item 0 gives 50002 and item 3 gives 50005. The largest
    // offset is n + 1 and k is at least n + 2, so the ranges of different counts never overlap. An
    // empty list without focus gives 0.
    const qint64 n = list->Count(), f = list->FocusIndex(), k = std::max<qint64>(n + 2, 10000);
    return static_cast<TAccessItem>(f >= 0 ? k * n + f + 2 : k * n + f + 1);
}

// -- fixed captions and redirects ------------------------------------------------------------

TQLCaption508Manager::TQLCaption508Manager(TControlClass ClassType, QString Caption)
    : TKW508ManagedComponentClass(std::move(ClassType), false, {mtCaption}), FCaption(std::move(Caption)) {}

TQLComboEdit508Manager::TQLComboEdit508Manager()
    : TKW508ManagedComponentClass(ControlClass<TQLComboEdit>("TQLComboEdit"), false, {mtComponentRedirect}) {}

QWidget* TQLComboEdit508Manager::Redirect(QWidget* Component, TManagedType& ManagedType) {
    QWidget* combo = OwningCombo(Component);
    // ManagedType is a result: mtCaption along with the combo to ask instead, or mtNone with
    // nullptr when the edit is in no combo.
    ManagedType = combo ? mtCaption : mtNone;
    return combo;
}

QWidget* TQLComboCheckBoxMain508Manager::Redirect(QWidget* Component, TManagedType& ManagedType) {
    QWidget* combo = OwningCombo(Component);
    ManagedType = combo ? mtCaption : mtNone;
    return combo;
}

// -- composites ------------------------------------------------------------------------------

TKW508TQLDateComboComplexManager::TKW508TQLDateComboComplexManager()
    : TKW508ComplexComponentManager(ControlClass<TQLDateCombo>("TQLDateCombo")) {}

void TKW508TQLDateComboComplexManager::Refresh(QWidget* Component, TKW508AccessibilityManager* AccessibilityManager) {
    auto* combo = dynamic_cast<TQLDateCombo*>(Component);
    if (!combo)
        return;
    // Cleared first, so a month or day no longer included drops out and the order is rebuilt. The
    // year is part 0; the day is part 2 with a month and part 1 without.
    ClearSubControls(Component);
    AddSubControl(Component, combo->YearEdit(), AccessibilityManager);
    if (combo->IncludeMonth())
        AddSubControl(Component, combo->MonthCombo(), AccessibilityManager);
    if (combo->IncludeDay())
        AddSubControl(Component, combo->DayCombo(), AccessibilityManager);
}

TKW508TQLComboBoxComplexManager::TKW508TQLComboBoxComplexManager()
    : TKW508ComplexComponentManager(ControlClass<TQLComboBox>("TQLComboBox")) {}

void TKW508TQLComboBoxComplexManager::Refresh(QWidget* Component, TKW508AccessibilityManager* AccessibilityManager) {
    ClearSubControls(Component);
    // FirstOf returns nullptr for a combo lacking an edit or a check box, and AddSubControl
    // ignores it. Component itself must not be null.
    AddSubControl(Component, FirstOf<TQLComboEdit>(Component), AccessibilityManager);
    AddSubControl(Component, FirstOf<QCheckBox>(Component), AccessibilityManager);
}

// -- registration ----------------------------------------------------------------------------

TQLComboCheckBoxMain508Manager::TQLComboCheckBoxMain508Manager()
    : TQLCheckBox508Manager(ControlClass<TQLComboCheckBoxMain>("TQLComboCheckBoxMain"), false,
                            {mtComponentName, mtInstructions, mtState, mtStateChange, mtComponentRedirect}) {}

// Inherited and exact entries may be mixed here, since FindManagedClass tries the exact ones
// first. With no screen reader served the adds keep nothing and the managers made here are freed
// again.
void RegisterQLControl508Managers() {
    AddManagedClass(std::make_unique<TQLCheckBox508Manager>());
    AddManagedClass(std::make_unique<TQLComboBox508Manager>());
    AddManagedClass(std::make_unique<TQLListBox508Manager>());
    AddManagedClass(std::make_unique<TQLDayCombo508Manager>());
    AddManagedClass(std::make_unique<TQLMonthCombo508Manager>());
    AddManagedClass(std::make_unique<TQLCaption508Manager>(ControlClass<TQLYearEdit>("TQLYearEdit"), QStringLiteral("Year")));
    AddManagedClass(std::make_unique<TQLCaption508Manager>(ControlClass<TQLDateButton>("TQLDateButton"), QStringLiteral("Date")));
    AddManagedClass(std::make_unique<TQLComboEdit508Manager>());
    AddManagedClass(std::make_unique<TQLComboCheckBoxMain508Manager>());
    AddComplexManager(std::make_unique<TKW508TQLDateComboComplexManager>());
    AddComplexManager(std::make_unique<TKW508TQLComboBoxComplexManager>());
}
