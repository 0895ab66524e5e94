/*
 * Fills the shared entry record with the encounter editor's functions, so that code holding only
 * that record can reach the editor and its checks.
 */
#include "EncounterEditorEntry.h"

#include "uEncounterEntry.h"

#include "data/JOVSignCheck.h"
#include "encounter/fEncounterFrame.h"

void ConnectEncounterEditor() {
    TEncounterEntry& entry = EncounterEntry();
    entry.EditEncounter = &EditEncounter;
    entry.EncounterData = [] { return &EncounterData(); };
    entry.EncounterEntryAllowed = [](TJOVData& Data) { return EncounterEntryAllowed(Data); };
    entry.IsFutureEncounter = [](TJOVData& Data) { return IsFutureEncounter(Data); };
}
