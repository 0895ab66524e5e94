#pragma once

#include "KW508ComponentManager.h"

#include "platform/Component.h"

#include <QString>
#include <memory>

class QLabel;
class QWidget;

// The accessibility manager as the forms know it: the component every base form owns as amgrMain.
// The accessibility manager of the framework, which knows the controls, sits above them and
// derives from this; the program puts it in place through the factory below. Without it the
// component only keeps the settings the form stores, and the setters do nothing.
class TKW508AccessibilityManagerBase : public TComponent {
public:
    explicit TKW508AccessibilityManagerBase(TComponent* AOwner);

    // Reads the form's settings, each class level of the owner from the base class on, once the
    // form has been built.
    void Loaded() override;

    // The settings of one class level; each level read replaces what an earlier one gave.
    virtual void ReadAccessData(const QString& Data);
    const QString& AccessData() const { return FAccessData; }

    // The control's spoken caption is Text, or Label's text; each replaces the other sources.
    virtual void SetAccessText(QWidget* Component, const QString& Text) {}
    virtual void SetAccessLabel(QWidget* Component, QLabel* Label) {}
    // Manager says what to say about Component beyond its caption; the control's accessibility
    // item owns it from now on (the base just frees it).
    virtual void SetComponentManager(QWidget* Component, std::unique_ptr<TKW508ComponentManager> Manager) {}
    virtual TKW508ComponentManager* GetComponentManager(QWidget* Component) const { return nullptr; }

private:
    QString FAccessData;
};

// Makes the accessibility manager of a form; the base until the program puts the framework's
// factory in place.
using TAccessibilityManagerFactory = TKW508AccessibilityManagerBase* (*)(TComponent* AOwner);
void SetAccessibilityManagerFactory(TAccessibilityManagerFactory Factory);
TKW508AccessibilityManagerBase* CreateAccessibilityManager(TComponent* AOwner);
