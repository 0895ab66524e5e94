/*
 * Registers the standard managers, then the family's, then the screen-reader roles.
 */
#include "ControlManagers.h"

#include "ControlRoles.h"
#include "FamilyManagers.h"
#include "StandardManagers.h"

void RegisterControlManagers() {
    RegisterStandardComponentManagers();
    RegisterQLControl508Managers();
    RegisterControlRoles();
}
