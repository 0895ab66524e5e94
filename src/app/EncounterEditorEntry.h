#pragma once

// The group note page reaches the encounter editor and its entry checks from now on; the
// editor's module has started.
void ConnectEncounterEditor();
