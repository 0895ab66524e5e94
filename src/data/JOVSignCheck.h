#pragma once

#include <QFlags>
#include <QString>

class TJOVData;

// What a note's encounter still lacks for signing.
enum class tRequiredJOVDataType { ndDiag = 0x1, ndProc = 0x2, ndSC = 0x4 };
Q_DECLARE_FLAGS(tRequiredJOVDataTypes, tRequiredJOVDataType)
Q_DECLARE_OPERATORS_FOR_FLAGS(tRequiredJOVDataTypes)

// The encounter lies on a later day than the server's today.
bool IsFutureEncounter(const TJOVData& JOVData);
// Encounter entry is offered: the location's prompt level is not 7 and the encounter is no
// future one.
bool EncounterEntryAllowed(const TJOVData& JOVData);
// Asks for the primary provider; True, after the "Missing Provider" warning, when there is still
// none. Kind 0, 1, 2 name the encounter, a reminder or a template in the warning.
bool MissingProviderInfo(TJOVData& JOVData, int Kind);

// What the note's title or the location requires and the encounter lacks; nothing for a future
// encounter.
tRequiredJOVDataTypes NeededJOVData(TJOVData& JOVData);
// Asks, by the location's prompt level, whether to enter the missing encounter information, may
// open the editor on JOVData, and saves a primary provider chosen on the way. False when the user
// cancelled the signature.
bool OK2SignNote(TJOVData& JOVData, const QString& aDescriptor);
// The check for the note NoteIEN: on JOVData when it holds the note's visit, else on the note's
// encounter loaded from the server.
bool CheckEncounterForSigning(TJOVData* JOVData, qint64 NoteIEN, const QString& Descriptor);

// CPTRequired of the encounter data asks the check from now on.
void InitJOVSignCheck();
