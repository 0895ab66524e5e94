/*
 * Holds a plain pointer that it does not own, so whoever sets it must reset it before the data is
 * freed.
 */
#include "CurrentEncounterData.h"

#include "JOVData.h"

#include <cmath>

namespace {

TJOVData* gCurrent = nullptr;

} // namespace

void SetCurrentEncounterData(TJOVData* Data) {
    gCurrent = Data;
}

TJOVData* CurrentEncounterData() {
    return gCurrent;
}

TTBDateTime CurrentVisitDay() {
    return gCurrent ? std::floor(gCurrent->VisitDateTime()) : 0;
}
