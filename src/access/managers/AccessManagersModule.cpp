/*
 * Installs the manager factory, then sets up MSAA support, the control managers and the accessible
 * names. Finalisation shuts down the MSAA servers before freeing the component registry and class
 * lists, and removes the factory last.
 */
#include "AccessManagersModule.h"

#include "ComponentClasses.h"
#include "ControlManagers.h"
#include "KW508AccessibilityManager.h"
#include "KW508AccessibleNames.h"
#include "KW508MSAASupport.h"
#include "KWGlobalComponentRegistry.h"

namespace {

TKW508AccessibilityManagerBase* MakeManager(TComponent* AOwner) {
    return new TKW508AccessibilityManager(AOwner);
}

} // namespace

void InitAccessManagersModule() {
    SetAccessibilityManagerFactory(&MakeManager);
    InitMSAASupport();
    RegisterControlManagers();
    InitAccessibleNames();
}

void FinalizeAccessManagersModule() {
    ShutDownMSAAServers();
    SetCaptionSourceObserver({});
    FreeComponentRegistry();
    FreeClassLists();
    SetAccessibilityManagerFactory(nullptr);
}
