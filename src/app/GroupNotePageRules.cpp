/*
 * Works out the texts, labels and action states of a group note page from its arguments alone.
 * Note texts are kept in two halves and joined after each change. The labels share one route: a
 * title is escaped for display and, for a patient's note, followed by its sign status. The state
 * functions return partial sets of optional flags, which can be laid over one another with +=, the
 * later set winning.
 */
#include "GroupNotePageRules.h"

namespace {

const QString kTitle = QStringLiteral(" Title: ");

// A flag set to false still overwrites; only an unset one leaves Into alone.
void Merge(std::optional<bool>& Into, const std::optional<bool>& From) {
    if (From)
        Into = From;
}

} // namespace

void StoreCommonText(TEditNoteRec& Note, const QStringList& Text) {
    Note.GenLines = Text;
    // Lines is a joined copy, so without this step it would keep the old shared text.
    Note.Lines = Note.GenLines + Note.PtLines;
}

void StoreIndividualText(TEditNoteRec& Note, const QStringList& Text) {
    Note.PtLines = Text;
    Note.Lines = Note.GenLines + Note.PtLines;
}

bool NoteTextsNotBlank(const QString& CommonText, const QString& IndividualText) {
    return !(CommonText + IndividualText).trimmed().isEmpty();
}

// Later notes are compared with the first, and one mismatch ends the search: texts A, A, B return
// an empty text with Differs set. No notes at all also give an empty text, but with Differs false.
TSharedText SharedTextOf(const std::vector<const TEditNoteRec*>& Notes) {
    TSharedText shared;
    for (size_t i = 0; i < Notes.size(); ++i) {
        if (i == 0)
            shared.Text = Notes[i]->GenLines;
        else if (Notes[i]->GenLines != shared.Text)
            return {{}, true};
    }
    return shared;
}

QString TitleAsShown(const QString& Title) {
    // Lets a title pass through twice: "A&B" becomes "A&&B", and that comes back unchanged. A
    // title such as "A&&B&C" is likewise left whole, its single "&" included.
    if (Title.contains(QStringLiteral("&&")))
        return Title;
    QString shown = Title;
    return shown.replace(u'&', QStringLiteral("&&"));
}

QString SignStatusText(int SignStatus) {
    switch (SignStatus) {
    case 0: return QStringLiteral(" ");
    case 2: return QStringLiteral(" Not Confirmed");
    case 3: return QStringLiteral(" Signed");
    case 4: return QStringLiteral(" Not Signed");
    case 5: return QStringLiteral(" Saved");
    case 6: return QStringLiteral(" Error saving");
    default: return QStringLiteral(" Unknown");
    }
}

TNoteLabels GroupNoteLabels(bool NoteCreated, const QString& Title) {
    if (!NoteCreated)
        return {QStringLiteral("Progress note:  content shared by all patients"),
                QStringLiteral("Progress note:  content for individual patient")};
    const QString title = kTitle + TitleAsShown(Title);
    return {QStringLiteral("Common note content for group patients.") + title,
            QStringLiteral("A&dditional note text for selected patient.") + title};
}

TNoteLabels CreatedNoteLabels(const QString& Title) {
    const QString title = TitleAsShown(Title);
    return {QStringLiteral("Co&mmon note content for group patients. Title: ") + title,
            QStringLiteral("A&dditional note text for selected patient.  Title: ") + title};
}

QString NoteTitleText(const TEditNoteRec& Note) {
    // The status text brings its own leading blank, so title X with status 3 reads " Title: X
    // Signed", with two blanks before the status.
    return Note.TitleName.isEmpty() ? QStringLiteral(" ")
                                    : kTitle + TitleAsShown(Note.TitleName) + u' ' + SignStatusText(Note.SignStatus);
}

TNoteLabels PatientNoteLabels(const QString& PatientName, const TEditNoteRec& Note) {
    const QString t = NoteTitleText(Note);
    return {QStringLiteral("Co&mmon note content for ") + PatientName + t,
            QStringLiteral("A&dditional note text for ") + PatientName + t};
}

QString PatientLabel(const QString& PatientName) {
    return PatientName.isEmpty() ? QStringLiteral("No Patient selected") : QStringLiteral("Patient: ") + PatientName;
}

TPageActionStates& TPageActionStates::operator+=(const TPageActionStates& Other) {
    Merge(NewNote, Other.NewNote);
    Merge(ChangeNote, Other.ChangeNote);
    Merge(SaveNoSig, Other.SaveNoSig);
    Merge(SignNote, Other.SignNote);
    Merge(NewEncounter, Other.NewEncounter);
    Merge(EditEncounter, Other.EditEncounter);
    Merge(IdentifyAdditionalSigner, Other.IdentifyAdditionalSigner);
    Merge(Erase, Other.Erase);
    Merge(UpdateBasicEncounter, Other.UpdateBasicEncounter);
    return *this;
}

TPageActionStates ModeActionStates(const TPageState& State, bool Group) {
    TPageActionStates s;
    // With 5 patients and 2 signed notes this is 3: once notes exist, signing is on because 3 is
    // above 0, and IdentifyAdditionalSigner is on because 3 is below 5.
    const int unsigned_ = State.Patients - State.SignedPatients;
    if (Group) {
        s.EditEncounter = State.EncountersCreated;
        s.SignNote = State.NotesCreated && unsigned_ > 0;
        s.ChangeNote = s.SignNote;
        s.IdentifyAdditionalSigner = State.NotesCreated && unsigned_ < State.Patients;
    } else {
        s.ChangeNote = State.NotesCreated;
        s.EditEncounter = State.EncountersCreated;
        s.SignNote = false;
        s.SaveNoSig = false;
        s.IdentifyAdditionalSigner = false;
    }
    s.NewNote = !State.NotesCreated;
    s.NewEncounter = !State.EncountersCreated;
    s.UpdateBasicEncounter = !State.BasicEncounterCreated;
    return s;
}

TPageActionStates ActionStatus(const TPageState& State, const std::optional<TChosenPatient>& Chosen, bool Group) {
    TPageActionStates s;
    s.NewNote = !State.NotesCreated;
    s.Erase = Chosen.has_value() || Group;
    s.NewEncounter = !State.EncountersCreated;
    // Group is tested before Chosen, so a chosen patient is ignored in group mode. With notes
    // created, 5 patients and 2 signed, signing and changing stay on for the other 3, while
    // EditEncounter is off because it needs 0 signed.
    if (Group) {
        const int signed_ = State.SignedPatients;
        s.IdentifyAdditionalSigner = signed_ > 0;
        s.SaveNoSig = State.NotesCreated && signed_ < State.Patients;
        s.SignNote = s.SaveNoSig;
        s.ChangeNote = s.SaveNoSig;
        s.EditEncounter = State.EncountersCreated && signed_ == 0;
    } else if (Chosen) {
        const bool isSigned = Chosen->SignStatus == 3;
        s.IdentifyAdditionalSigner = isSigned;
        s.SaveNoSig = State.NotesCreated && !isSigned;
        s.SignNote = s.SaveNoSig;
        s.ChangeNote = s.SaveNoSig;
        s.EditEncounter = Chosen->HasEncounterData;
        // Replaces the group-wide value set above: what counts here is this patient's own
        // encounter.
        s.NewEncounter = !Chosen->HasEncounterData;
    } else {
        s.IdentifyAdditionalSigner = false;
        s.SaveNoSig = false;
        s.SignNote = false;
        s.ChangeNote = false;
        s.EditEncounter = false;
        s.NewEncounter = true;
    }
    return s;
}

TPageActionStates NotesCreatedStates(bool Value) {
    TPageActionStates s;
    s.NewNote = !Value;
    s.ChangeNote = Value;
    return s;
}

TPageActionStates EncountersCreatedStates(bool Value) {
    TPageActionStates s;
    s.EditEncounter = Value;
    s.NewEncounter = !Value;
    s.UpdateBasicEncounter = !Value;
    return s;
}

TPageActionStates BasicEncounterCreatedStates(bool Value, bool NotesCreated) {
    TPageActionStates s;
    // Offered only while neither the basic encounter nor the notes exist.
    s.UpdateBasicEncounter = !Value && !NotesCreated;
    return s;
}
