/*
 * Hands a form's accessibility component the settings registered for the form's classes, and
 * creates that component through a replaceable factory.
 */
#include "KW508AccessibilityManagerBase.h"

#include "FormClassRegistry.h"

#include <QObject>
#include <vector>

TKW508AccessibilityManagerBase::TKW508AccessibilityManagerBase(TComponent* AOwner) : TComponent(AOwner) {}

void TKW508AccessibilityManagerBase::Loaded() {
    // By now the owner is whole, so its meta-object is that of its own class.
    if (const auto* form = dynamic_cast<const QObject*>(Owner())) {
        std::vector<const QMetaObject*> levels;
        // Inserting at the front turns the derived-to-base walk round, so the most derived class
        // with settings is read last and its data stays.
        for (const QMetaObject* level = form->metaObject(); level; level = level->superClass())
            levels.insert(levels.begin(), level);
        // A level without settings is skipped; reading its empty text would wipe what a base class
        // gave.
        for (const QMetaObject* level : levels)
            if (const QString data = FormClassAccessData(QString::fromLatin1(level->className())); !data.isEmpty())
                ReadAccessData(data);
    }
    TComponent::Loaded();
}

void TKW508AccessibilityManagerBase::ReadAccessData(const QString& Data) {
    FAccessData = Data;
}

namespace {

TAccessibilityManagerFactory gFactory = nullptr;

} // namespace

void SetAccessibilityManagerFactory(TAccessibilityManagerFactory Factory) {
    gFactory = Factory;
}

TKW508AccessibilityManagerBase* CreateAccessibilityManager(TComponent* AOwner) {
    return gFactory ? gFactory(AOwner) : new TKW508AccessibilityManagerBase(AOwner);
}
