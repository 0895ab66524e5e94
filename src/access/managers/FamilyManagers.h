#pragma once

#include "ComponentClasses.h"

class TQLComboBox;

// The managers of the program's own control family, registered by class.
class TQLCheckBox508Manager : public TKW508ManagedComponentClass {
public:
    TQLCheckBox508Manager();
    QString GetComponentName(QWidget* Component) override;
    QString GetInstructions(QWidget* Component) override;
    // Read as it stands: no pending event is handled first.
    QString GetState(QWidget* Component) override;

protected:
    TQLCheckBox508Manager(TControlClass ClassType, bool ManageDescendentClasses, TManagedTypes ManagedTypes);
};

// Speaks for the combo's edit part or, while it has the focus, for its check box.
class TQLComboBox508Manager : public TKW508ManagedComponentClass {
public:
    TQLComboBox508Manager();
    QString GetCaption(QWidget* Component) override;
    QString GetComponentName(QWidget* Component) override;
    QString GetInstructions(QWidget* Component) override;
    QString GetValue(QWidget* Component) override;
    QString GetState(QWidget* Component) override;

protected:
    TQLComboBox508Manager(TControlClass ClassType, bool ManageDescendentClasses, TManagedTypes ManagedTypes);
};

class TQLDayCombo508Manager : public TQLComboBox508Manager {
public:
    TQLDayCombo508Manager();
    QString GetCaption(QWidget* Component) override;
};

class TQLMonthCombo508Manager : public TQLComboBox508Manager {
public:
    TQLMonthCombo508Manager();
    QString GetCaption(QWidget* Component) override;
};

// The list's name, state and item instructions follow its mode: check boxes, multi-select or
// standard. The current item is the focused one, else the first.
class TQLListBox508Manager : public TKW508ManagedComponentClass {
public:
    TQLListBox508Manager();
    QString GetComponentName(QWidget* Component) override;
    QString GetValue(QWidget* Component) override;
    QString GetState(QWidget* Component) override;
    QString GetItemInstructions(QWidget* Component) override;
    TAccessItem GetItem(QWidget* Component) override;
};

// A fixed caption.
class TQLCaption508Manager : public TKW508ManagedComponentClass {
public:
    TQLCaption508Manager(TControlClass ClassType, QString Caption);
    QString GetCaption(QWidget* Component) override { return FCaption; }

private:
    QString FCaption;
};

// The combo's edit part speaks with the combo's caption.
class TQLComboEdit508Manager : public TKW508ManagedComponentClass {
public:
    TQLComboEdit508Manager();
    QWidget* Redirect(QWidget* Component, TManagedType& ManagedType) override;
};

class TQLComboCheckBoxMain508Manager : public TQLCheckBox508Manager {
public:
    TQLComboCheckBoxMain508Manager();
    QWidget* Redirect(QWidget* Component, TManagedType& ManagedType) override;
};

// The composites whose parts the screen reader knows one by one.
class TKW508TQLDateComboComplexManager : public TKW508ComplexComponentManager {
public:
    TKW508TQLDateComboComplexManager();
    void Refresh(QWidget* Component, TKW508AccessibilityManager* AccessibilityManager) override;
};

class TKW508TQLComboBoxComplexManager : public TKW508ComplexComponentManager {
public:
    TKW508TQLComboBoxComplexManager();
    void Refresh(QWidget* Component, TKW508AccessibilityManager* AccessibilityManager) override;
};

void RegisterQLControl508Managers();
