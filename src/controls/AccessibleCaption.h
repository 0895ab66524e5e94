#pragma once

#include "IKWDynamicProperty.h"

#include <QString>
#include <QWidget>

// A control with an accessible caption and no visible label: the caption is the control's Qt
// accessible name and is answered as dynamic property 1 (empty until one is set).
template <class TBase>
class TCaptioned : public TBase, public IKWDynamicProperty {
public:
    using TBase::TBase;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) {
        FCaption = Value;
        this->setAccessibleName(Value);
    }
    bool SupportsDynamicProperty(int PropertyID) const override {
        return PropertyID == DynaPropAccesibilityCaption;
    }
    QString GetDynamicProperty(int PropertyID) const override {
        return PropertyID == DynaPropAccesibilityCaption ? FCaption : QString();
    }

private:
    QString FCaption;
};
