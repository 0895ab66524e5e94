#pragma once

#include <QString>

// How the accessibility manager asks a control for a property by number. Found with
// dynamic_cast, so any control class can answer without a common base.
class IKWDynamicProperty {
public:
    virtual ~IKWDynamicProperty() = default;
    virtual bool SupportsDynamicProperty(int PropertyID) const = 0;
    virtual QString GetDynamicProperty(int PropertyID) const = 0;
};

// Property 1: the control's accessibility caption.
constexpr int DynaPropAccesibilityCaption = 1;
