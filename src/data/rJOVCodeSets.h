#pragma once

#include "uPEK.h"

#include "common/TabulonDates.h"
#include "platform/StringList.h"

#include <QString>

// The small server-defined code sets of encounter item details, by the tag their grid columns
// and detail boxes carry, and the module's other routines: the date check of a GAF score and
// the group's shared note.
//
// Tags: 10 immunization series, 20 immunization reaction, 30 skin-test result, 40 level of
// understanding, 50 health-factor level, 60 exam result. Each set is fetched at most once a run.

// The line of the tag's marker in the cache, the set fetched first when it is not there; -1
// for a tag that names no set.
int CodeSetIndex(int Tag);
// Appends the tag's code^name lines to Dest.
void ListCodeSet(TStringList& Dest, int Tag);
// The name of Code in the tag's set; "" when it is not in the set.
QString CodeSetName(int Tag, const QString& Code);

// A missing GAF date becomes today, one after the current patient's death the date of death
// (today also when the patient died after today began); Msg says why, and stays "" when Date
// stands.
void ValidateGAFDate(TTBDateTime& Date, QString& Msg);

// The group's shared note on the group note page.
extern TEditNoteRec CurrentNoteRec;
// Empties the note's header and text; its sign status, whether it is new, the last cosigner,
// the parent, the clinical-procedure fields and the flag link stay.
void ClearEditNoteRec(TEditNoteRec& Note);

// The module's end: the code sets go, and the shared note is emptied whole.
void ShutdownCodeSets();
