#pragma once

// The accessibility framework's start, beside the base forms' (InitBase508FormModule) and before
// RouterInitProc: every form made from now on gets the framework's accessibility manager, and the
// managers and roles of the program's controls are registered. Called, not self-registering, as
// a static library drops objects nothing references. The finalisation frees the component
// registry and the class lists, before FinalizeAccessibilityRouter.
void InitAccessManagersModule();
void FinalizeAccessManagersModule();
