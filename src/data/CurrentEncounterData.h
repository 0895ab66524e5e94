#pragma once

#include "common/TabulonDates.h"

class TJOVData;

// The encounter editor's current encounter data (its EncounterData), which the server-call
// wrappers read for its visit's date/time and category. The editor lives above this layer and
// hands it in; nullptr until it does.
void SetCurrentEncounterData(TJOVData* Data);
TJOVData* CurrentEncounterData();
// The whole day of the current encounter data's visit, 0 when there is none.
TTBDateTime CurrentVisitDay();
