#pragma once

// The managers, alternate windows and screen-reader roles of the program's control classes:
// registered once, in a fixed order, by the framework's start.
void RegisterControlManagers();
