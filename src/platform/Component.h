#pragma once

#include <QString>
#include <utility>
#include <vector>

// The root object class: objects attached to string-list lines derive from it.
class TObject {
public:
    virtual ~TObject() = default;
};

enum class TOperation { opInsert, opRemove };

// What components rely on: a name, an owner that frees its components with itself, free
// notification, and the loading and destroying states.
//
// An owner hears of its components through Notification, and passes what it hears on to the
// components it owns (so a form's accessibility manager learns of the form's new controls).
// C++ constructs and destroys a class level at a time, so a component is announced only once it
// is whole: create components with Create<T> and free them with Free() for the owner to be told.
// Plain new and delete keep the owner's list right but tell the owner nothing.
class TComponent : public TObject {
public:
    // A component created while its owner is loading is loading too.
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(index); }

    // The component is being read from a form resource; Loaded ends that state.
    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    virtual void Loaded() { FLoading = false; }

    // Set on a component and everything it owns once its freeing has begun.
    bool Destroying() const { return FDestroying; }

    // AComponent is told (Notification with opRemove) when this component is freed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Tells the owner and the free-notification subscribers while the component is still
    // whole, then deletes it. The pointer is invalid afterwards.
    void Free();

    // Runs after a component created by Create<T> is whole: its owner is told (opInsert).
    void Inserted();

protected:
    // The base passes the notification on to every owned component except AComponent itself.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    void RemoveComponent(TComponent* AComponent);
    void MarkDestroying();
    void TellFreeNotifies();

    QString FName;
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    bool FLoading = false;
    bool FDestroying = false;
};

// Creates a component owned by AOwner (the first constructor argument) and announces it.
template <class T, class... Args>
T* Create(TComponent* AOwner, Args&&... args) {
    T* component = new T(AOwner, std::forward<Args>(args)...);
    component->Inserted();
    return component;
}
