#pragma once

#include "Changes.h"
#include "Encounter.h"
#include "Patient.h"
#include "User.h"

#include "common/TabulonDates.h"
#include "platform/StringList.h"

#include <QString>
#include <memory>

// The program-wide objects of the working session. User, Encounter and Changes are made by the
// main window at start-up, in that order; Patient points at the patient in work, whose record
// owns him.
extern std::unique_ptr<TUser> User;
extern std::unique_ptr<TEncounter> Encounter;
extern std::unique_ptr<TChanges> Changes;
extern TPatient* Patient;
// "" while no patient is in work.
QString CurrentPatientDFN();

// The ICD-10 implementation date, read when the encounter is made.
extern TTBDateTime ICD10Date;

// The program-wide flags of the application.
extern QString LastPatientDFN;
extern bool StartedOver;
// True while the group note page works on all patients of the group at once.
extern bool ForAllPatients;
extern bool AppShuttingDown;
extern bool InactivityTimedOut;

// Whether this desktop can open web addresses at all.
bool URLOpenerLoaded();
// Only http and https: an address from the server could otherwise name a file or start a
// local handler.
bool IsWebAddress(const QString& URL);
void NavigateToURL(const QString& URL);

// The header of a printed work copy, 74 columns, for the current patient and encounter.
void WorkCopyHeader(TStringList& Lines, const QString& Title);
