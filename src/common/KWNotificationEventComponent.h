#pragma once

#include "platform/Component.h"

#include <functional>

using TKWNotifyEvent = std::function<void(TComponent* AComponent, TOperation Operation)>;

// Hands the notifications it receives (components inserted or removed, the free notifications
// it asked for) to an event, so a class that is no component can watch components.
class TKWNotificationEventComponent : public TComponent {
public:
    TKWNotificationEventComponent(TComponent* AOwner, TKWNotifyEvent AOnNotifyEvent)
        : TComponent(AOwner), FOnNotifyEvent(std::move(AOnNotifyEvent)) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (FOnNotifyEvent)
            FOnNotifyEvent(AComponent, Operation);
        TComponent::Notification(AComponent, Operation);
    }

private:
    TKWNotifyEvent FOnNotifyEvent;
};
