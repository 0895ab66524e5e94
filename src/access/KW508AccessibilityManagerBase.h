#pragma once

#include "platform/Component.h"

#include <QString>

// The accessibility manager as the forms know it: the component every base form owns as amgrMain.
// The accessibility manager of the framework, which knows the controls, sits above them and
// derives from this; until then the component only keeps the settings the form stores.
class TKW508AccessibilityManagerBase : public TComponent {
public:
    explicit TKW508AccessibilityManagerBase(TComponent* AOwner);

    // Reads the form's settings, each class level of the owner from the base class on, once the
    // form has been built.
    void Loaded() override;

    // The settings of one class level; each level read replaces what an earlier one gave.
    virtual void ReadAccessData(const QString& Data);
    const QString& AccessData() const { return FAccessData; }

private:
    QString FAccessData;
};
