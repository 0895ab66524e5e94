#pragma once

#include "access/KW508ComponentManager.h"
#include "platform/WindowHandles.h"

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

class QWidget;
class TKW508AccessibilityManager;

// A control class as the class lists know it: its name, whether a control is of it or derives
// from it, and whether a control is of exactly it.
struct TControlClass {
    QString Name;
    std::function<bool(const QWidget*)> IsA;
    const std::type_info* Exact = nullptr;

    bool IsExactly(const QWidget* Control) const { return Control && typeid(*Control) == *Exact; }
};

template <class T>
TControlClass ControlClass(const char* Name) {
    return {QString::fromLatin1(Name), [](const QWidget* w) { return dynamic_cast<const T*>(w) != nullptr; },
            &typeid(T)};
}

// A component manager registered for a class of controls rather than attached to one control.
class TKW508ManagedComponentClass : public TKW508ComponentManager {
public:
    TKW508ManagedComponentClass(TControlClass ClassType, bool ManageDescendentClasses, TManagedTypes ManagedTypes)
        : TKW508ComponentManager(ManagedTypes), FClassType(std::move(ClassType)),
          FManageDescendentClasses(ManageDescendentClasses) {}

    const TControlClass& ClassType() const { return FClassType; }
    bool ManageDescendentClasses() const { return FManageDescendentClasses; }

private:
    TControlClass FClassType;
    bool FManageDescendentClasses;
};

// A composite control whose parts are registered as controls of their own. Refresh registers
// the current parts of Component and drops old ones; parts and composites freed leave the lists
// and the registry.
class TKW508ComplexComponentManager {
public:
    explicit TKW508ComplexComponentManager(TControlClass ComponentClass);
    virtual ~TKW508ComplexComponentManager();
    TKW508ComplexComponentManager(const TKW508ComplexComponentManager&) = delete;
    TKW508ComplexComponentManager& operator=(const TKW508ComplexComponentManager&) = delete;

    virtual void Refresh(QWidget* Component, TKW508AccessibilityManager* AccessibilityManager) = 0;

    const TControlClass& ComponentClass() const { return FComponentClass; }
    QWidget* GetSubControl(QWidget* Component, int Index) const;
    int SubControlCount(QWidget* Component) const;

protected:
    void AddSubControl(QWidget* Component, QWidget* Item, TKW508AccessibilityManager* Manager);
    void RemoveSubControl(QWidget* Component, QWidget* Item);
    void ClearSubControls(QWidget* Component);

private:
    struct TComposite;
    TComposite& SubControlList(QWidget* Component);
    TComposite* FindComposite(const QWidget* Component) const;
    void ControlFreed(QObject* Control);

    TControlClass FComponentClass;
    std::vector<std::unique_ptr<TComposite>> FComponentList;
    std::unique_ptr<QObject> FNotifier;
};

// The window that stands for a control of the class, in place of its own.
using TAlternateHandleProc = HWND (*)(QWidget* Control);
// The accessible name of a list control's items (Index from 0); empty for none.
using TMSAAListProc = void (*)(QWidget* Control, int Index, QString& Text);

struct TAlternateHandleData {
    TControlClass ComponentClass;
    TAlternateHandleProc GetHandle;
};

struct TMSAAData {
    TControlClass MSAAClass;
    TMSAAListProc ListProc = nullptr;
};

// The class lists, kept only while a screen reader is served (except the item names, which Qt's
// own accessibility asks for too). Each add refuses a second entry for the same class.
void AddAlternateHandleClass(TControlClass ComponentClass, TAlternateHandleProc GetHandle);
void AddManagedClass(std::unique_ptr<TKW508ManagedComponentClass> ManagedClass);
void AddComplexManager(std::unique_ptr<TKW508ComplexComponentManager> Manager);
void AddMSAAListClass(TControlClass MSAAClass, TMSAAListProc ListProc);
void FreeClassLists();

// The registry's look-ups.
TKW508ComplexComponentManager* FindComplexManager(const QWidget* Control);
// Exact class among entries without descendants, then an inherited class among those with.
TKW508ManagedComponentClass* FindManagedClass(const QWidget* Control);
// The last entry whose class the control has; nullptr for none.
const TAlternateHandleData* FindAlternateHandle(const QWidget* Control);
const TMSAAData* FindMSAAData(const QWidget* Control);
