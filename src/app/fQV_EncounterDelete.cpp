// The group note page's end of work: deleting the group's notes, starting over with a new group,
// and the page's close handling. Notes without text never stay on the server, typed text is
// never dropped.
#include "fQV_Encounter.h"

#include "frmNoteDelReason.h"

#include "common/MessageBox.h"
#include "data/oQV_PtData.h"
#include "data/rJOV.h"
#include "data/rPEK.h"
#include "data/uCore.h"
#include "net/RPCLogWindow.h"

#include <QAction>

namespace {

const QString kSignQuestion =
    QStringLiteral("There are unsigned notes for group patients, would you like to sign them?");

// A missing Changes list counts as holding no documents, so closing and starting over can ask this
// before they touch the list.
bool ChangesHoldDocuments() {
    return Changes && !Changes->Documents().empty();
}

} // namespace

// FUnattended is set only while CloseGroupNotes runs, so outside it the text goes to a message
// box. The logged form has no use for Flags.
void TfrmQVEncounter::Tell(const QString& Text, const QString& Caption, int Flags) {
    if (FUnattended)
        LogToRPCLog(Text, Caption, true);
    else
        ShowMessageBox(Text, Caption, Flags);
}

// Each note is judged by itself: a refused or cancelled one joins the returned list and the loop
// goes on, unlike DeleteAllNotesOrNone, where one refusal stops the whole deletion. Patient moves
// along with the rows and is not put back here.
std::vector<TPatientData*> TfrmQVEncounter::DeleteNotesForGroup(bool OnlyEmpty) {
    std::vector<TPatientData*> kept;
    for (const auto& owned : SelectedPatients) {
        TPatientData* data = owned.get();
        TEditNoteRec& note = data->PtNote;
        // Lines is only as fresh as the last StoreEditorTexts, so callers store the memos first;
        // otherwise a note whose text is still only in a memo would count as empty.
        if (OnlyEmpty && !note.Lines.isEmpty())
            continue;
        // A creation that failed left nothing on the server to delete.
        if (note.NoteIEN <= 0)
            continue;
        Patient = &data->Patient();
        const qint64 ien = note.NoteIEN;
        const QString id = QString::number(ien);
        TActionRec authorization;
        CheckDocumentAuthorization(authorization, ien, QStringLiteral("DELETE RECORD"));
        if (!authorization.Success) {
            Tell(authorization.Reason, QStringLiteral("Insufficient Authorization"), MB_OK);
            kept.push_back(data);
            continue;
        }
        // Stays empty when unattended, which passes the CANCEL test below and goes on to the lock.
        QString reason;
        if (FUnattended) {
            // Nobody is there to give a reason: such a note stays.
            if (JustifyDeleteRequired(ien)) {
                LogToRPCLog(QStringLiteral("Note ") + id +
                                QStringLiteral(" needs a reason to be deleted and was kept."),
                            QStringLiteral("Delete Note"), true);
                kept.push_back(data);
                continue;
            }
        } else {
            AskDeleteReason(ien, reason);
        }
        // The cancel test comes first, so a note the user decided to keep is not locked for
        // nothing.
        if (reason == QStringLiteral("CANCEL") || !LockNoteIfNeeded(ien)) {
            kept.push_back(data);
            continue;
        }
        if (!DeleteCheckedNote(*data, reason))
            kept.push_back(data);
    }
    return kept;
}

bool TfrmQVEncounter::DeleteCheckedNote(TPatientData& Data, const QString& Reason) {
    TEditNoteRec& note = Data.PtNote;
    const qint64 ien = note.NoteIEN;
    const QString id = QString::number(ien);
    Patient = &Data.Patient();
    if (JustifyDeleteRequired(ien))
        Tell(QStringLiteral("Justify document message."), QStringLiteral("Delete Note"), MB_OK);
    // Read while the note still exists, because DeleteVisitData needs the visit string after the
    // note is gone.
    const QString visit = FetchNoteVisitString(ien);
    RemoveEncounterChanges(visit, ien);
    TActionRec deletion;
    deletion.Success = true;
    DeleteDocument(deletion, ien, Reason);
    // This has to be asked before the Remove below, which takes away the very entry it looks for.
    if (!Changes->Exist(TChanges::kNote, id))
        UnlockDocument(ien);
    Changes->Remove(TChanges::kNote, id);
    // After a refusal the note keeps its number and status and its visit data stays, so the page
    // goes on treating it as an existing note.
    if (!deletion.Success)
        return false;
    DeleteVisitData(visit);
    // Saving would otherwise send the deleted note again.
    note.NoteIEN = 0;
    note.SignStatus = 0;
    return true;
}

// Works in two passes. The first checks and locks every note without stopping at a refusal, so the
// user learns of all obstacles at once; the second deletes, using the reasons already collected.
// The server can still refuse in the second pass, so a returned note may stay while others are
// already deleted.
std::vector<TPatientData*> TfrmQVEncounter::DeleteAllNotesOrNone() {
    struct TChecked {
        TPatientData* Data;
        QString Reason;
        bool LockedHere;
    };
    std::vector<TChecked> checked;
    std::vector<TPatientData*> refused;
    for (const auto& owned : SelectedPatients) {
        TPatientData* data = owned.get();
        const qint64 ien = data->PtNote.NoteIEN;
        if (ien <= 0)
            continue;
        Patient = &data->Patient();
        TActionRec authorization;
        CheckDocumentAuthorization(authorization, ien, QStringLiteral("DELETE RECORD"));
        if (!authorization.Success) {
            Tell(authorization.Reason, QStringLiteral("Insufficient Authorization"), MB_OK);
            refused.push_back(data);
            continue;
        }
        QString reason;
        AskDeleteReason(ien, reason);
        // Taken before the lock attempt, since it must tell whether the note already had its
        // change entry, which stands for a lock held earlier.
        const bool held = Changes->Exist(TChanges::kNote, QString::number(ien));
        if (reason == QStringLiteral("CANCEL") || !LockNoteIfNeeded(ien)) {
            refused.push_back(data);
            continue;
        }
        checked.push_back({data, reason, !held});
    }
    if (!refused.empty()) {
        // Locks held before the check are left alone, because their unsigned notes still need them
        // for saving.
        for (const TChecked& c : checked)
            if (c.LockedHere)
                UnlockDocument(c.Data->PtNote.NoteIEN);
        // Lists the notes that failed a check; those that passed are not named, though they remain
        // too.
        return refused;
    }
    std::vector<TPatientData*> kept;
    for (const TChecked& c : checked)
        if (!DeleteCheckedNote(*c.Data, c.Reason))
            kept.push_back(c.Data);
    return kept;
}

void TfrmQVEncounter::FinishUnsignedNotes(bool Unattended) {
    const auto saveAndDeleteEmpty = [&] {
        DeleteNotesForGroup(true);
        if (Unattended) {
            QString errors;
            SaveNotesForGroup(errors);
            if (!errors.isEmpty())
                LogToRPCLog(errors, QStringLiteral("Notes save without signature"), true);
        } else {
            // What "S&ave w/o Sign" does, whether or not the page offers it just now.
            SaveNoSigExecute();
        }
        Changes->Clear();
    };
    // Unattended short-circuits the question. Any answer but Yes, including a dismissed box, means
    // saving without a signature.
    if (Unattended || ShowMessageBox(kSignQuestion, QStringLiteral("Warning"), MB_YESNO | MB_ICONWARNING) != mrYes) {
        saveAndDeleteEmpty();
        return;
    }
    // Signing runs for the whole group, whatever the page showed.
    forceAll();
    setActionStatus(nullptr, true);
    // With signing not on offer for the group, the text is saved unsigned instead of being lost.
    if (!actSignNote->isEnabled()) {
        saveAndDeleteEmpty();
        return;
    }
    DeleteNotesForGroup(true);
    if (HasUnsignedText())
        actSignNote->trigger();
}

void TfrmQVEncounter::CloseGroupNotes(bool Unattended) {
    FUnattended = Unattended;
    // Resets the flag on every way out, so later messages reach the screen again.
    struct TAttendedAgain {
        bool& Flag;
        ~TAttendedAgain() { Flag = false; }
    } attendedAgain{FUnattended};
    // Must come first: both the unsigned-text test and the deletion of empty notes read the stored
    // lines, not the memos.
    StoreEditorTexts();
    if (!HasUnsignedText()) {
        DeleteNotesForGroup(true);
        return;
    }
    if (FNotesSigned || !ChangesHoldDocuments())
        return;
    FinishUnsignedNotes(Unattended);
}

void TfrmQVEncounter::StartOverNotes() {
    StoreEditorTexts();
    if (FNotesSigned || !ChangesHoldDocuments())
        return;
    if (HasUnsignedText()) {
        FinishUnsignedNotes(false);
        return;
    }
    // Reached only when no note has unsigned text; False drops the text filter, so every note with
    // a number is tried.
    DeleteNotesForGroup(false);
    Changes->Clear();
}
