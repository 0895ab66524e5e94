/*
 * Ties an override component to one control and keeps the global registry in step, so that the
 * registry's entry moves with each new assignment and goes with the component.
 */
#include "KW508ComponentAccessibility.h"

#include "KWGlobalComponentRegistry.h"

#include "platform/Exception.h"

TKW508ComponentAccessibility::TKW508ComponentAccessibility(TComponent* AOwner) : TComponent(AOwner) {
    EnsureComponentRegistry();
}

TKW508ComponentAccessibility::~TKW508ComponentAccessibility() {
    // Both can be null here: the registry, and FComponent once its control was freed, which leaves
    // nothing to withdraw.
    if (TKWGlobalComponentRegistry* registry = ComponentRegistry(); registry && FComponent)
        registry->RegisterFieldObject(FComponent, this, false);
}

void TKW508ComponentAccessibility::SetComponent(QWidget* Value) {
    if (Value == FComponent)
        return;
    // Checked before anything changes, so a refused control leaves the earlier assignment and its
    // registration as they were. Without an owner there are no siblings to compare.
    if (Value && Owner())
        for (int i = 0; i < Owner()->ComponentCount(); ++i)
            if (const auto* other = dynamic_cast<const TKW508ComponentAccessibility*>(Owner()->Components(i));
                other && other != this && other->Component() == Value)
                throw Exception(Value->objectName() + QStringLiteral(" is already assigned to another ")
                                + QStringLiteral("TKW508ComponentAccessibility") + QStringLiteral(" component"));
    if (TKWGlobalComponentRegistry* registry = ComponentRegistry()) {
        if (FComponent)
            registry->RegisterFieldObject(FComponent, this, false);
        if (Value)
            registry->RegisterFieldObject(Value, this, true);
    }
    FComponent = Value;
}
