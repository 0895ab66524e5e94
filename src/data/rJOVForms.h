#pragma once

#include "common/TabulonDates.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

// The encounter form of the encounter-form location (rJOV.h SetEncounterFormLocation): for
// visit types, diagnoses, procedures, immunizations, skin tests, education, health factors and
// exams, named sections with their items, loaded once per location and served to the pages;
// and the caches of diagnosis texts and procedure modifiers.
//
// Form lists hold section headers ("^" + name in piece 2) each followed by its items as the
// server gives them; a list whose items come before any header starts with the nameless "^".
// The diagnoses begin with the current patient's "Problem List Items" unless the group is
// edited for all patients at once (uCore.h ForAllPatients).

// A sections routine: one line per section, index^name^name, "<No Section Name>" for a
// nameless one. An items routine: the items of the section whose header is at SectionIndex.
using TListSectionsProc = void (*)(TStringList& Dest);
using TJOVListCodesProc = void (*)(TStringList& Dest, int SectionIndex);

// All eight lists for the encounter-form location and the visit's day. The location and day
// count as loaded only once every list came; after an error the lists keep what they had.
void LoadEncounterFormLists();

// The server's replies the lists are built from, each as it came, header line first.
struct TEncounterFormReplies {
    QStringList Diagnoses; // "QLWJOV DIAG"
    QStringList Problems;  // "QLWJOV ACTPROB", not asked when editing for all patients
    QStringList VisitTypes, Procedures, Immunizations, SkinTests, Education, HealthFactors, Exams;
};
// The lists built from replies as LoadEncounterFormLists builds them from the server's, counted
// as loaded for Location and Day.
void LoadEncounterFormReplies(const TEncounterFormReplies& Replies, qint64 Location, TTBDateTime Day);

// Each loads the lists first when the encounter-form location is not the one loaded.
void ListVisitTypeSections(TStringList& Dest);
void ListProcedureSections(TStringList& Dest);
void ListImmunizationSections(TStringList& Dest);
void ListSkinTestSections(TStringList& Dest);
void ListEducationSections(TStringList& Dest);
void ListHealthFactorSections(TStringList& Dest);
void ListExamSections(TStringList& Dest);
// Rebuilds the diagnoses alone when location, patient, day or the all-patients mode changed
// since they were built, or a reload was asked for.
void ListDiagnosisSections(TStringList& Dest);

// code^narrative^first 20 characters of the name^the rest^code^default modifier codes^"1" once
// resolved^list index
void ListVisitTypesOfSection(TStringList& Dest, int SectionIndex);
// code^name^code^flag^problem IEN^code system; the name starts with "#  " for an inactive code
void ListDiagnosesOfSection(TStringList& Dest, int SectionIndex);
// code^narrative^code^default modifier codes^"1" once resolved^list index
void ListProceduresOfSection(TStringList& Dest, int SectionIndex);
// IEN^name
void ListImmunizationsOfSection(TStringList& Dest, int SectionIndex);
void ListSkinTestsOfSection(TStringList& Dest, int SectionIndex);
void ListEducationOfSection(TStringList& Dest, int SectionIndex);
void ListHealthFactorsOfSection(TStringList& Dest, int SectionIndex);
void ListExamsOfSection(TStringList& Dest, int SectionIndex);

// A name with a blank at character 20 splits there, both halves trimmed; otherwise the trimmed
// name and an empty piece.
QString SplitVisitTypeName(const QString& Text);

// The diagnoses built again; the loaded location and day stay.
void ReloadDiagnosisList();
// The diagnoses page's revised line (code^name^...^problem IEN^code system) into the list as
// code^name^^problem IEN^code system. Index is the section header's index plus the row, the
// line the row came from being Index + 1; an index off the section's items changes nothing.
void UpdateDiagnosisFormLine(const QString& Line, int Index);
// The diagnoses page asks for them again after changing problems; the next diagnosis sections
// rebuild them.
void SetForceDiagnosisReload(bool Value);

// code^section^narrative for each visit type of the location on Date's day, kept for the last
// location and day asked. Location 0 leaves Dest alone and forgets the kept list.
void ListVisitTypesByLocation(TStringList& Dest, qint64 Location, TTBDateTime Date);

// The server's display text of a diagnosis, kept for the run.
void DiagnosisDisplayText(const QString& Narrative, const QString& Code, QString& Text);

// Procedure modifiers, kept for the run: modifier lines IEN^name^code, and one entry per
// procedure code, "<@>" + code + ";" + count + ";^" + each allowed modifier's line index + "^".
// The line of the modifier, asked for when unknown; -1 for one the server does not know.
int ModifierIndex(const QString& ModifierIEN);
// The procedure code's entry, asked for when unknown.
QString CodeModifiers(const QString& Code);
// "" for a modifier the server does not know.
QString ModifierName(const QString& ModifierIEN);
QString ModifierCode(const QString& ModifierIEN);
// The modifier lines every one of the procedure codes ("^"-list) allows, in the first code's
// order, then those of ModifierIENs (";"-list) not among them.
void ListCommonModifiers(TStringList& Dest, const QString& Codes, const QString& ModifierIENs);
// Turns the default modifier codes of the procedures page's item line (piece 4, a ";"-list)
// into modifier IENs, once: the line gets them in piece 4 and "1" in piece 5, and the form's
// procedure line named by piece 6 keeps them too.
void ResolveProcedureModifiers(TStringList& Items, int Index, QString& ModifierIENs);
// The same for the visit-type page's item line: codes in piece 6, the flag in 7, the form's
// visit-type line named by piece 8 keeps them; the procedures stay as they are.
void ResolveVisitTypeModifiers(TStringList& Items, int Index, QString& ModifierIENs);

// Every list and cache of this half of the module back to its start.
void ResetEncounterFormCaches();
