#pragma once

class TJOVData;
class TPatientData;

// The group's encounter becomes the patient's own, replacing what he had: his old visit type
// and the providers the group does not list are sent as deleted and his items erased first;
// then the shared items are saved on his own visit and note, with his own category, inpatient
// flag, note, title, parent visit, historical location and name.
void SaveGroupEncounterFor(TPatientData& Patient, TJOVData& Shared);
