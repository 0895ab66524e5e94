#pragma once

#include "platform/Component.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

class QWidget;
class TKW508AccessibilityManagerBase;

// The pieces a component manager may answer, in the order the plug-in's bits know them.
enum class TManagedType {
    mtNone,
    mtCaption,
    mtComponentName,
    mtInstructions,
    mtValue,
    mtData,
    mtState,
    mtStateChange,
    mtItemChange,
    mtItemInstructions,
    mtComponentRedirect,
};

class TManagedTypes {
public:
    TManagedTypes() = default;
    TManagedTypes(std::initializer_list<TManagedType> Types) {
        for (TManagedType type : Types)
            FBits |= Bit(type);
    }
    bool Contains(TManagedType Type) const { return FBits & Bit(Type); }
    bool operator==(const TManagedTypes&) const = default;

private:
    static std::uint32_t Bit(TManagedType Type) { return 1u << static_cast<int>(Type); }
    std::uint32_t FBits = 0;
};

// A control's current item as the framework compares it: an opaque number that changes when the
// item does; 0 for none.
using TAccessItem = std::uintptr_t;

// What to say about one kind of control beyond its caption. The base answers nothing and manages
// what its set of types names; a manager that answers a piece overrides its getter and names the
// piece in its set. Forms attach one to a control through their accessibility manager, which then
// owns it; others are registered for a control class.
class TKW508ComponentManager : public TObject {
public:
    explicit TKW508ComponentManager(TManagedTypes ManagedTypes) : FManagedTypes(ManagedTypes) {}

    virtual QString GetCaption(QWidget* Component) { return {}; }
    virtual QString GetComponentName(QWidget* Component) { return {}; }
    virtual QString GetInstructions(QWidget* Component) { return {}; }
    virtual QString GetItemInstructions(QWidget* Component) { return {}; }
    virtual QString GetValue(QWidget* Component) { return {}; }
    virtual QString GetData(QWidget* Component, const QString& Value) { return {}; }
    virtual QString GetState(QWidget* Component) { return {}; }
    virtual TAccessItem GetItem(QWidget* Component) { return 0; }

    virtual bool ManageCaption(QWidget*) { return Manages(TManagedType::mtCaption); }
    virtual bool ManageComponentName(QWidget*) { return Manages(TManagedType::mtComponentName); }
    virtual bool ManageInstructions(QWidget*) { return Manages(TManagedType::mtInstructions); }
    virtual bool ManageItemInstructions(QWidget*) { return Manages(TManagedType::mtItemInstructions); }
    virtual bool ManageValue(QWidget*) { return Manages(TManagedType::mtValue); }
    virtual bool ManageData(QWidget*) { return Manages(TManagedType::mtData); }
    virtual bool ManageState(QWidget*) { return Manages(TManagedType::mtState); }
    virtual bool MonitorForStateChange(QWidget*) { return Manages(TManagedType::mtStateChange); }
    virtual bool MonitorForItemChange(QWidget*) { return Manages(TManagedType::mtItemChange); }
    virtual bool RedirectsComponent(QWidget*) { return Manages(TManagedType::mtComponentRedirect); }
    // The control that speaks for Component in the piece ManagedType; none in the base.
    virtual QWidget* Redirect(QWidget* Component, TManagedType& ManagedType) {
        ManagedType = TManagedType::mtNone;
        return nullptr;
    }

    TManagedTypes ManagedTypes() const { return FManagedTypes; }
    // The accessibility manager of the form whose control is being answered for; set before each use.
    TKW508AccessibilityManagerBase* Manager() const { return FManager; }
    void SetManager(TKW508AccessibilityManagerBase* Manager) { FManager = Manager; }

private:
    bool Manages(TManagedType Type) const { return FManagedTypes.Contains(Type); }

    TManagedTypes FManagedTypes;
    TKW508AccessibilityManagerBase* FManager = nullptr;
};
