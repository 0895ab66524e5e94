#pragma once

#include <functional>

class TJOVData;

// Where the group note page meets the encounter editor. The editor fills these in when it
// arrives; until then the editor call answers False without a window, EncounterData is an empty
// encounter of the page's own, and entry is always allowed and never in the future.
struct TEncounterEntry {
    // Opens the editor on Data for one patient or, with Group, for every patient of the group;
    // True once it saved.
    std::function<bool(TJOVData& Data, bool Group)> EditEncounter;
    std::function<TJOVData*()> EncounterData;
    std::function<bool(TJOVData& Data)> EncounterEntryAllowed;
    std::function<bool(TJOVData& Data)> IsFutureEncounter;
};

TEncounterEntry& EncounterEntry();
