#include "AccessManagersModule.h"

#include "ComponentClasses.h"
#include "ControlManagers.h"
#include "KW508AccessibilityManager.h"
#include "KWGlobalComponentRegistry.h"

namespace {

TKW508AccessibilityManagerBase* MakeManager(TComponent* AOwner) {
    return new TKW508AccessibilityManager(AOwner);
}

} // namespace

void InitAccessManagersModule() {
    SetAccessibilityManagerFactory(&MakeManager);
    RegisterControlManagers();
}

void FinalizeAccessManagersModule() {
    FreeComponentRegistry();
    FreeClassLists();
    SetAccessibilityManagerFactory(nullptr);
}
