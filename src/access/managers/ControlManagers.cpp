#include "ControlManagers.h"

void RegisterControlManagers() {}
