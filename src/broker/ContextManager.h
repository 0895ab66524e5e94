#pragma once

#include <QString>

// A clinical context manager, as the sign-on uses one: reading the current context, and
// publishing the signed-on user into it. The program has none; a broker's Contextor stays
// empty unless a caller supplies one.
class IContextManager {
public:
    virtual ~IContextManager() = default;

    // The value of an item of the current context; empty when the item is absent.
    virtual QString ContextItem(const QString& Name) = 0;
    virtual void Run(const QString& ApplicationLabel, const QString& Passcode, const QString& NotificationFilter,
                     bool Survey) = 0;
    virtual void StartContextChange() = 0;
    virtual void SetContextItem(const QString& Name, const QString& Value) = 0;
    virtual void EndContextChange(bool Accept) = 0;
};
