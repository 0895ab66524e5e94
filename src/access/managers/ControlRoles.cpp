/*
 * Gives control classes their screen-reader roles from a single table with two uses.
 * RegisterControlRoles sends its class names and roles to the screen reader, and installs a
 * factory through which Qt's accessibility gets the same roles. When Qt asks a widget made by that
 * factory for its role, ScreenReaderRoleOf looks the control up in the table and QtRoleOf
 * translates the result. A role added to the table also needs an entry in QtRoleOf, or Qt falls
 * back to the widget's plain role.
 */
#include "ControlRoles.h"

#include "ComponentClasses.h"

#include "access/KW508AccessibilityRouter.h"
#include "controls/CaptionControls.h"
#include "controls/CaptionListView.h"
#include "controls/KeyClickPanel.h"
#include "controls/QLAlignButton.h"
#include "controls/QLCheckBox.h"
#include "controls/QLComboBox.h"
#include "controls/QLComboControls.h"
#include "controls/QLDateBox.h"
#include "controls/QLDateCombo.h"
#include "controls/QLListBox.h"
#include "controls/QLOffsetLabel.h"
#include "controls/QLTreeView.h"
#include "controls/QLfrmDtTm.h"

#include <QAccessibleWidget>
#include <QListView>
#include <vector>

namespace {

struct TRole {
    TControlClass Class;
    QString Role;
};

// A class the screen reader hears of that no widget of the program is of as such.
TControlClass NameOnly(const char* Name) {
    // IsA answers false for every control, so such an entry is sent to the screen reader but gives
    // no widget a role. The type of void keeps Exact from being null and matches no control.
    return {QString::fromLatin1(Name), [](const QWidget*) { return false; }, &typeid(void)};
}

// In the order they are sent; the first that a control's class has, from its own class up,
// gives its role.
const std::vector<TRole>& Roles() {
    // A derived class whose role differs from its base's has to stand before the base, because the
    // base's entry fits it too.
    static const std::vector<TRole> roles = {
        {ControlClass<TQLTreeView>("TQLTreeView"), QStringLiteral("TreeView")},
        {NameOnly("TQLAlignEdit"), QStringLiteral("Edit")},
        {ControlClass<TQLAlignButton>("TQLAlignButton"), QStringLiteral("Button")},
        {ControlClass<TQLAlignSpeedButton>("TQLAlignSpeedButton"), QStringLiteral("Button")},
        {ControlClass<TQLCheckBox>("TQLCheckBox"), QStringLiteral("CheckBox")},
        {ControlClass<TKeyClickPanel>("TKeyClickPanel"), QStringLiteral("Button")},
        {ControlClass<TKeyClickRadioGroup>("TKeyClickRadioGroup"), QStringLiteral("GroupBox")},
        {ControlClass<TCaptionTreeView>("TCaptionTreeView"), QStringLiteral("TreeView")},
        {ControlClass<TCaptionMemo>("TCaptionMemo"), QStringLiteral("Edit")},
        {ControlClass<TCaptionEdit>("TCaptionEdit"), QStringLiteral("Edit")},
        {ControlClass<TCaptionRichEdit>("TCaptionRichEdit"), QStringLiteral("Edit")},
        {ControlClass<TQLOffsetLabel>("TQLOffsetLabel"), QStringLiteral("StaticText")},
        {ControlClass<TCaptionComboBox>("TCaptionComboBox"), QStringLiteral("ComboBox")},
        {ControlClass<TQLComboEdit>("TQLComboEdit"), QStringLiteral("EditCombo")},
        {ControlClass<TQLComboBox>("TQLComboBox"), QStringLiteral("ComboBox")},
        {ControlClass<TQLListBox>("TQLListBox"), QStringLiteral("ListBox")},
        {ControlClass<TCaptionCheckListBox>("TCaptionCheckListBox"), QStringLiteral("ListBox")},
        {ControlClass<TCaptionStringGrid>("TCaptionStringGrid"), QStringLiteral("ListBox")},
        {ControlClass<TQLDateEdit>("TQLDateEdit"), QStringLiteral("Edit")},
        {ControlClass<TQLDayCombo>("TQLDayCombo"), QStringLiteral("ComboBox")},
        {ControlClass<TQLMonthCombo>("TQLMonthCombo"), QStringLiteral("ComboBox")},
        {ControlClass<TQLYearEdit>("TQLYearEdit"), QStringLiteral("Edit")},
        {ControlClass<TQLDateBox>("TQLDateBox"), QStringLiteral("Edit")},
        {ControlClass<TQLDateCombo>("TQLDateCombo"), QStringLiteral("GroupBox")},
        {ControlClass<TQLListView>("TQLListView"), QStringLiteral("ListView")},
        {ControlClass<TCaptionListView>("TCaptionListView"), QStringLiteral("ListView")},
        {ControlClass<TCaptionListBox>("TCaptionListBox"), QStringLiteral("ListBox")},
        {NameOnly("TQLDateRangeDlg"), QStringLiteral("Dialog")},
        {ControlClass<TQLfrmDtTm>("TQLfrmDtTm"), QStringLiteral("Dialog")},
        {NameOnly("TListView"), QStringLiteral("ListView")},
        {NameOnly("TKW508StaticText"), QStringLiteral("StaticText")},
    };
    return roles;
}

// The role is decided when Qt asks, not when the interface is made: Qt may make it while the
// control is still being constructed.
class TRoledWidget : public QAccessibleWidget {
public:
    // Fallback is the role reported when the table has none for the widget: Client for a plain
    // widget, Border for a frame.
    TRoledWidget(QWidget* Widget, QAccessible::Role Fallback) : QAccessibleWidget(Widget, Fallback) {}

    QAccessible::Role role() const override {
        // The table is searched with dynamic_cast, which during a base class's constructor sees
        // only that base. Looking the role up on each call gives the finished control's class.
        const QAccessible::Role mapped = QtRoleOf(ScreenReaderRoleOf(widget()));
        return mapped != QAccessible::NoRole ? mapped : QAccessibleWidget::role();
    }
};

// Asked for each class from the object's own up; it answers only once the class reached is Qt's
// plain widget or frame, so Qt's own interfaces for buttons, edits and views stay.
QAccessibleInterface* RoledWidgetFactory(const QString& ClassName, QObject* Object) {
    auto* widget = qobject_cast<QWidget*>(Object);
    // Windows are left to Qt's own interfaces, as nullptr makes Qt go on looking.
    if (!widget || widget->isWindow())
        return nullptr;
    // ClassName is the class Qt has reached on its way up, not the object's own. A combo class
    // built on QFrame, for example, is passed over under its own name and answered at "QFrame".
    if (ClassName == QLatin1String("QWidget"))
        return new TRoledWidget(widget, QAccessible::Client);
    if (ClassName == QLatin1String("QFrame"))
        return new TRoledWidget(widget, QAccessible::Border);
    return nullptr;
}

} // namespace

QAccessible::Role QtRoleOf(const QString& ScreenReaderRole) {
    // Several roles fall together on Qt's side: "Edit" and "EditCombo" both become EditableText,
    // "ListBox" and "ListView" both List. The step back from a Qt role is therefore not unique.
    static const QHash<QString, QAccessible::Role> roles = {
        {QStringLiteral("TreeView"), QAccessible::Tree},
        {QStringLiteral("Edit"), QAccessible::EditableText},
        {QStringLiteral("EditCombo"), QAccessible::EditableText},
        {QStringLiteral("Button"), QAccessible::Button},
        {QStringLiteral("CheckBox"), QAccessible::CheckBox},
        {QStringLiteral("GroupBox"), QAccessible::Grouping},
        {QStringLiteral("StaticText"), QAccessible::StaticText},
        {QStringLiteral("ComboBox"), QAccessible::ComboBox},
        {QStringLiteral("ListBox"), QAccessible::List},
        {QStringLiteral("ListView"), QAccessible::List},
        {QStringLiteral("Dialog"), QAccessible::Dialog},
    };
    // NoRole is the mark by which TRoledWidget knows to use its fallback.
    return roles.value(ScreenReaderRole, QAccessible::NoRole);
}

QString ScreenReaderRoleOf(const QWidget* Control) {
    if (!Control)
        return {};
    // Uses IsA, so a class without an entry of its own takes the role of a listed base.
    for (const TRole& role : Roles())
        if (role.Class.IsA(Control))
            return role.Role;
    return {};
}

void RegisterControlRoles() {
    TKW508ScreenReader& reader = ScreenReaderInstance();
    // The whole table is sent on each call, in table order and including the entries known by name
    // only.
    for (const TRole& role : Roles())
        reader.RegisterCustomClassBehavior(role.Class.Name, role.Role);
    static bool installed = false;
    // exchange returns the old value, so the factory is installed on the first call and later
    // calls only send the roles again.
    if (!std::exchange(installed, true))
        QAccessible::installFactory(&RoledWidgetFactory);
}
