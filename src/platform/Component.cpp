/*
 * Keeps a tree of owned components and tells interested ones when a component comes or goes. Free
 * announces the removal while the object is whole and then deletes it; the destructor does what is
 * still open and deletes owned components, the last added first.
 */
#include "Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner) {
        FOwner->FComponents.push_back(this);
        FLoading = FOwner->Loading();
    }
}

TComponent::~TComponent() {
    MarkDestroying();
    TellFreeNotifies();
    while (!FComponents.empty())
        delete FComponents.back(); // its destructor removes it from FComponents
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // Receivers may free components of this list, so work on a copy of it.
    const auto components = FComponents;
    // A component freed by an earlier receiver is no longer in FComponents and is skipped.
    for (TComponent* c : components)
        if (c != AComponent && std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
            c->Notification(AComponent, Operation);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        // The call that comes back to this object finds the entry just added, which ends the
        // recursion.
        AComponent->FreeNotification(this); // both sides must learn when the other goes
    }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    std::erase(FFreeNotifies, AComponent);
}

void TComponent::Free() {
    MarkDestroying();
    TellFreeNotifies();
    if (FOwner) {
        // Clearing FOwner first keeps the destructor from removing the component from its owner
        // again.
        TComponent* owner = std::exchange(FOwner, nullptr);
        owner->RemoveComponent(this);
        owner->Notification(this, TOperation::opRemove);
    }
    delete this;
}

void TComponent::Inserted() {
    if (FOwner)
        FOwner->Notification(this, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    std::erase(FComponents, AComponent);
    RemoveFreeNotification(AComponent);
}

void TComponent::MarkDestroying() {
    FDestroying = true;
    for (TComponent* c : FComponents)
        c->MarkDestroying();
}

void TComponent::TellFreeNotifies() {
    // Subscribers may unsubscribe themselves while being told, so work on a copy.
    const auto notifies = std::exchange(FFreeNotifies, {});
    for (TComponent* c : notifies) {
        // Unsubscribed before being told, so c keeps no entry for an object about to go.
        c->RemoveFreeNotification(this);
        c->Notification(this, TOperation::opRemove);
    }
}
