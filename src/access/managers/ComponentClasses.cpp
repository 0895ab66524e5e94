#include "ComponentClasses.h"

#include "KWGlobalComponentRegistry.h"

#include "access/KW508AccessibilityRouter.h"

#include <QWidget>
#include <algorithm>

namespace {

struct TClassLists {
    std::vector<TAlternateHandleData> AlternateHandles;
    std::vector<std::unique_ptr<TKW508ManagedComponentClass>> ManagedClasses;
    std::vector<std::unique_ptr<TKW508ComplexComponentManager>> ComplexManagers;
    std::vector<TMSAAData> MSAAClasses;
};

// Built on first use, so a registration does not depend on the order in which static objects are
// initialised.
TClassLists& Lists() {
    static TClassLists lists;
    return lists;
}

} // namespace

// -- complex managers ------------------------------------------------------------------------

struct TKW508ComplexComponentManager::TComposite {
    QWidget* Component;
    std::vector<QWidget*> Parts;
};

TKW508ComplexComponentManager::TKW508ComplexComponentManager(TControlClass ComponentClass)
    : FComponentClass(std::move(ComponentClass)), FNotifier(std::make_unique<QObject>()) {}

// Defined here because destroying the list needs the full TComposite, which the header only
// declares. FNotifier is the last member and so goes first, which cuts the destroyed connections
// before the list they work on is gone.
TKW508ComplexComponentManager::~TKW508ComplexComponentManager() = default;

TKW508ComplexComponentManager::TComposite* TKW508ComplexComponentManager::FindComposite(const QWidget* Component) const {
    for (const auto& composite : FComponentList)
        if (composite->Component == Component)
            return composite.get();
    return nullptr;
}

// Finds the composite's record or makes one, and starts watching the composite when the record is
// made. Records live on the heap, so a reference to one stays good while the list grows.
TKW508ComplexComponentManager::TComposite& TKW508ComplexComponentManager::SubControlList(QWidget* Component) {
    if (TComposite* composite = FindComposite(Component))
        return *composite;
    FComponentList.push_back(std::make_unique<TComposite>(TComposite{Component, {}}));
    QObject::connect(Component, &QObject::destroyed, FNotifier.get(), [this](QObject* freed) { ControlFreed(freed); });
    return *FComponentList.back();
}

void TKW508ComplexComponentManager::AddSubControl(QWidget* Component, QWidget* Item, TKW508AccessibilityManager* Manager) {
    // A null Item is ignored, so a Refresh may pass the result of a search that found no part.
    if (!Component || !Item)
        return;
    std::vector<QWidget*>& parts = SubControlList(Component).Parts;
    // A part listed already is not connected or registered a second time.
    if (std::find(parts.begin(), parts.end(), Item) != parts.end())
        return;
    parts.push_back(Item);
    QObject::connect(Item, &QObject::destroyed, FNotifier.get(), [this](QObject* freed) { ControlFreed(freed); });
    // Without a registry or a manager the part is still listed and watched, just not registered.
    if (TKWGlobalComponentRegistry* registry = ComponentRegistry(); registry && Manager)
        registry->RegisterComponent(Item, Manager);
}

void TKW508ComplexComponentManager::RemoveSubControl(QWidget* Component, QWidget* Item) {
    TComposite* composite = FindComposite(Component);
    if (!composite)
        return;
    const auto found = std::find(composite->Parts.begin(), composite->Parts.end(), Item);
    if (found == composite->Parts.end())
        return;
    composite->Parts.erase(found);
    // Stops the watch along with the listing; otherwise adding the part again would leave it with
    // two connections.
    QObject::disconnect(Item, &QObject::destroyed, FNotifier.get(), nullptr);
    if (TKWGlobalComponentRegistry* registry = ComponentRegistry())
        registry->UnregisterComponent(Item);
}

void TKW508ComplexComponentManager::ClearSubControls(QWidget* Component) {
    TComposite* composite = FindComposite(Component);
    if (!composite)
        return;
    // The list is emptied before the parts are unregistered, so the loop runs over its own copy
    // and the record already shows no parts.
    for (QWidget* part : std::exchange(composite->Parts, {})) {
        QObject::disconnect(part, &QObject::destroyed, FNotifier.get(), nullptr);
        if (TKWGlobalComponentRegistry* registry = ComponentRegistry())
            registry->UnregisterComponent(part);
    }
}

// Runs while the control is being destroyed. Its address is compared with the stored ones and used
// to drop the connection and the registration; nothing of the widget itself may be called.
void TKW508ComplexComponentManager::ControlFreed(QObject* Control) {
    // A key only: the widget is half gone.
    auto* widget = static_cast<QWidget*>(Control);
    if (FindComposite(widget)) {
        // The parts leave the registry first, since erasing the record loses the only list of
        // them.
        ClearSubControls(widget);
        std::erase_if(FComponentList, [widget](const auto& c) { return c->Component == widget; });
        return;
    }
    for (const auto& composite : FComponentList)
        if (std::find(composite->Parts.begin(), composite->Parts.end(), widget) != composite->Parts.end()) {
            RemoveSubControl(composite->Component, widget);
            // Returns at once because the call above has changed the part list being searched.
            return;
        }
}

QWidget* TKW508ComplexComponentManager::GetSubControl(QWidget* Component, int Index) const {
    const TComposite* composite = FindComposite(Component);
    // An index out of range, or a component without a record, gives nullptr rather than an error.
    return composite && Index >= 0 && Index < static_cast<int>(composite->Parts.size()) ? composite->Parts[Index]
                                                                                         : nullptr;
}

int TKW508ComplexComponentManager::SubControlCount(QWidget* Component) const {
    const TComposite* composite = FindComposite(Component);
    return composite ? static_cast<int>(composite->Parts.size()) : 0;
}

// -- the class lists -------------------------------------------------------------------------

void AddAlternateHandleClass(TControlClass ComponentClass, TAlternateHandleProc GetHandle) {
    // With no screen reader served the entry is dropped, so the framework has to be active before
    // the classes are registered.
    if (!ScreenReaderFrameworkActive())
        return;
    auto& list = Lists().AlternateHandles;
    // Compared by name, and the first registration stays: a later one for the same class is
    // ignored, not swapped in.
    if (std::none_of(list.begin(), list.end(), [&](const auto& e) { return e.ComponentClass.Name == ComponentClass.Name; }))
        list.push_back({std::move(ComponentClass), GetHandle});
}

void AddManagedClass(std::unique_ptr<TKW508ManagedComponentClass> ManagedClass) {
    // Returning here or finding a duplicate below destroys the manager passed in, as the function
    // owns it by then.
    if (!ScreenReaderFrameworkActive())
        return;
    auto& list = Lists().ManagedClasses;
    if (std::none_of(list.begin(), list.end(),
                     [&](const auto& e) { return e->ClassType().Name == ManagedClass->ClassType().Name; }))
        list.push_back(std::move(ManagedClass));
}

void AddComplexManager(std::unique_ptr<TKW508ComplexComponentManager> Manager) {
    if (!ScreenReaderFrameworkActive())
        return;
    auto& list = Lists().ComplexManagers;
    if (std::none_of(list.begin(), list.end(),
                     [&](const auto& e) { return e->ComponentClass().Name == Manager->ComponentClass().Name; }))
        list.push_back(std::move(Manager));
}

void AddMSAAListClass(TControlClass MSAAClass, TMSAAListProc ListProc) {
    // No check for an active screen reader, unlike the other three, because Qt's accessibility
    // uses these names as well.
    auto& list = Lists().MSAAClasses;
    if (std::none_of(list.begin(), list.end(), [&](const auto& e) { return e.MSAAClass.Name == MSAAClass.Name; }))
        list.push_back({std::move(MSAAClass), ListProc});
}

void FreeClassLists() {
    Lists() = {};
}

TKW508ComplexComponentManager* FindComplexManager(const QWidget* Control) {
    // The first fitting entry wins, so a manager for a derived class must be added before one for
    // its base.
    for (const auto& manager : Lists().ComplexManagers)
        if (manager->ComponentClass().IsA(Control))
            return manager.get();
    return nullptr;
}

// Two passes make an exact entry win over an inherited one whatever their order of registration.
// Within the second pass the earlier entry wins.
TKW508ManagedComponentClass* FindManagedClass(const QWidget* Control) {
    for (const auto& managed : Lists().ManagedClasses)
        if (!managed->ManageDescendentClasses() && managed->ClassType().IsExactly(Control))
            return managed.get();
    for (const auto& managed : Lists().ManagedClasses)
        if (managed->ManageDescendentClasses() && managed->ClassType().IsA(Control))
            return managed.get();
    return nullptr;
}

const TAlternateHandleData* FindAlternateHandle(const QWidget* Control) {
    const TAlternateHandleData* last = nullptr;
    // Runs to the end on purpose: a later entry overrides an earlier one, so here a derived class
    // is added after its base.
    for (const TAlternateHandleData& entry : Lists().AlternateHandles)
        if (entry.ComponentClass.IsA(Control))
            last = &entry;
    return last;
}

const TMSAAData* FindMSAAData(const QWidget* Control) {
    for (const TMSAAData& entry : Lists().MSAAClasses)
        if (entry.MSAAClass.IsA(Control))
            return &entry;
    return nullptr;
}
