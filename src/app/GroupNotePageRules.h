#pragma once

#include "data/uPEK.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the group note page shows and enables, without the page: the text model of each
// patient's note, the labels, and the rules that enable the page's actions.

// The shared text then the patient's own: Lines is always rebuilt from GenLines and PtLines.
void StoreCommonText(TEditNoteRec& Note, const QStringList& Text);
void StoreIndividualText(TEditNoteRec& Note, const QStringList& Text);
// Sign and save are offered once the two texts together hold more than blanks.
bool NoteTextsNotBlank(const QString& CommonText, const QString& IndividualText);

// The shared text the group's memo shows: the one all notes have, or nothing when they differ.
struct TSharedText {
    QStringList Text;
    // The notes' shared texts differ: the memo is left empty, and leaving it unchanged must not
    // store that emptiness into every note.
    bool Differs = false;
};
TSharedText SharedTextOf(const std::vector<const TEditNoteRec*>& Notes);

// A title as a label shows it: every "&" doubled so that none becomes an accelerator, unless it
// already holds "&&".
QString TitleAsShown(const QString& Title);
// " Signed", " Saved" ... and a single blank for a new note.
QString SignStatusText(int SignStatus);

struct TNoteLabels {
    QString BaseNoteInfo;
    QString IndvNoteInfo;
};
// Group mode: before any note exists, and after (the title shown).
TNoteLabels GroupNoteLabels(bool NoteCreated, const QString& Title);
// Right after the group's notes were created.
TNoteLabels CreatedNoteLabels(const QString& Title);
// " Title: " + the title as shown + a blank + its state, or a blank for a note without a title.
QString NoteTitleText(const TEditNoteRec& Note);
// One patient's note: the name and, when the note has a title, its title and state.
TNoteLabels PatientNoteLabels(const QString& PatientName, const TEditNoteRec& Note);
// "Patient: " + name, or "No Patient selected".
QString PatientLabel(const QString& PatientName);

// The page's actions whose enabling follows its state. A rule sets the ones it is about and
// leaves the others as they are.
struct TPageActionStates {
    std::optional<bool> NewNote;
    std::optional<bool> ChangeNote;
    std::optional<bool> SaveNoSig;
    std::optional<bool> SignNote;
    std::optional<bool> NewEncounter;
    std::optional<bool> EditEncounter;
    std::optional<bool> IdentifyAdditionalSigner;
    std::optional<bool> Erase;
    std::optional<bool> UpdateBasicEncounter;

    // Other's settings win where it has them.
    TPageActionStates& operator+=(const TPageActionStates& Other);
};

struct TPageState {
    bool NotesCreated = false;
    bool EncountersCreated = false;
    bool BasicEncounterCreated = false;
    int Patients = 0;       // N
    int SignedPatients = 0; // N - U: notes of sign status 3
};

// Switching between group mode and single-patient mode (no patient chosen yet).
TPageActionStates ModeActionStates(const TPageState& State, bool Group);
// One patient chosen (his note's state and whether his encounter has data), all of them, or
// neither.
struct TChosenPatient {
    int SignStatus = 0;
    bool HasEncounterData = false;
};
TPageActionStates ActionStatus(const TPageState& State, const std::optional<TChosenPatient>& Chosen, bool Group);
// What setting each flag of the page enables.
TPageActionStates NotesCreatedStates(bool Value);
TPageActionStates EncountersCreatedStates(bool Value);
TPageActionStates BasicEncounterCreatedStates(bool Value, bool NotesCreated);
