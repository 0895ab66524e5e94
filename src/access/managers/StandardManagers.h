#pragma once

#include "ComponentClasses.h"

#include <Qt>

// The texts several check-box managers share.
QString CheckBoxName(bool AllowGrayed);
QString CheckInstruction(bool Checked);
QString CheckStateText(Qt::CheckState State);

// The managers of the class library's standard controls, registered by class.
class TCheckBox508Manager : public TKW508ManagedComponentClass {
public:
    TCheckBox508Manager();
    QString GetComponentName(QWidget* Component) override;
    QString GetInstructions(QWidget* Component) override;
    QString GetState(QWidget* Component) override;
};

class TCheckListBox508Manager : public TKW508ManagedComponentClass {
public:
    TCheckListBox508Manager();
    QString GetComponentName(QWidget* Component) override;
    QString GetItemInstructions(QWidget* Component) override;
    QString GetState(QWidget* Component) override;
    TAccessItem GetItem(QWidget* Component) override;
};

class TCustomGrid508Manager : public TKW508ManagedComponentClass {
public:
    TCustomGrid508Manager();
    QString GetComponentName(QWidget* Component) override;
    QString GetInstructions(QWidget* Component) override;
    QString GetValue(QWidget* Component) override;
    TAccessItem GetItem(QWidget* Component) override;
};

// An edit's text; a password edit's as shown, one "*" a character, so the screen reader never
// gets a code in clear.
class TKW508EditManager : public TKW508ManagedComponentClass {
public:
    TKW508EditManager();
    QString GetValue(QWidget* Component) override;
};

class TKW508ComboManager : public TKW508ManagedComponentClass {
public:
    TKW508ComboManager();
    QString GetValue(QWidget* Component) override;
};

// A static text speaks as a label whose value is its whole chain.
class TKW508StaticTextManager : public TKW508ManagedComponentClass {
public:
    TKW508StaticTextManager();
    QString GetCaption(QWidget* Component) override;
    QString GetComponentName(QWidget* Component) override;
    QString GetValue(QWidget* Component) override;
};

// A combo box that can be typed in stands in the edit's window, one that cannot in its own.
HWND GetComboEditHandle(QWidget* Control);

void RegisterStandardComponentManagers();
