/*
 * Holds the one shared set of encounter hooks; until they are replaced, the defaults refuse
 * editing and create a single TJOVData on first request.
 */
#include "uEncounterEntry.h"

#include "data/JOVData.h"

#include <memory>

TEncounterEntry& EncounterEntry() {
    static std::unique_ptr<TJOVData> pageOwn;
    static TEncounterEntry entry{
        [](TJOVData&, bool) { return false; },
        [] {
            if (!pageOwn)
                pageOwn = std::make_unique<TJOVData>();
            return pageOwn.get();
        },
        [](TJOVData&) { return true; },
        [](TJOVData&) { return false; },
    };
    return entry;
}
