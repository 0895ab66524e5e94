/*
 * Judges whether a new component may live under its owner, by the owner's kind, and raises
 * EKW508AccessibilityException when it may not. A data module is settled before a form is looked
 * at; a form may also be searched for another manager.
 */
#include "KW508Classes.h"

#include "access/KW508AccessibilityManagerBase.h"
#include "platform/DataModule.h"
#include "platform/Form.h"

namespace {

// Another accessibility manager anywhere among what Owner owns, at any depth.
bool HoldsOtherManager(const TComponent* Owner, const TComponent* Component) {
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        const TComponent* owned = Owner->Components(i);
        // Component is not counted against itself, as it may already be among the owned ones, yet
        // what it owns is still searched.
        if (owned != Component && dynamic_cast<const TKW508AccessibilityManagerBase*>(owned))
            return true;
        if (HoldsOtherManager(owned, Component))
            return true;
    }
    return false;
}

} // namespace

void CheckComponentPlacement(const QString& ComponentClassName, const TComponent* Component,
                             const TComponent* Owner, bool AllowDataModule, bool RequireManager) {
    if (!Owner)
        throw EKW508AccessibilityException(
            QStringLiteral("Cannot create a %1 component without an owner").arg(ComponentClassName));
    if (const auto* dataModule = dynamic_cast<const TDataModule*>(Owner)) {
        if (!AllowDataModule)
            throw EKW508AccessibilityException(QStringLiteral("You may not place a %1 component on a %2")
                                                   .arg(ComponentClassName, dataModule->ClassName()));
        return;
    }
    if (const auto* form = dynamic_cast<const TForm*>(Owner)) {
        // RequireManager true skips the search, so a component that passes it, as the image list
        // labeler does, is accepted on a form that already has a manager.
        if (!RequireManager && HoldsOtherManager(Owner, Component))
            throw EKW508AccessibilityException(
                QStringLiteral("%1 alread has a %2 component")
                    .arg(QString::fromLatin1(form->metaObject()->className()), ComponentClassName));
        return;
    }
    throw EKW508AccessibilityException(
        QStringLiteral("%1 component can only be added to a %2")
            .arg(ComponentClassName, AllowDataModule ? QStringLiteral("Form or a Data Module") : QStringLiteral("Form")));
}
