// The group note page's notes: one per patient, created from one shared header and saved with
// the shared text followed by each patient's own.
#include "fQV_Encounter.h"

#include "frmEncounter.h"
#include "frmNoteProperties.h"

#include "common/MessageBox.h"
#include "controls/uQV_Utils.h"
#include "data/JOVData.h"
#include "data/oQV_PtData.h"
#include "data/rConsults.h"
#include "data/rCore.h"
#include "data/rCosigner.h"
#include "data/rJOV.h"
#include "data/rJOVCodeSets.h"
#include "data/rMisc.h"
#include "data/rNoteTitles.h"
#include "data/rPEK.h"
#include "data/rServerDate.h"
#include "data/uCore.h"
#include "net/RPCLogWindow.h"

#include <QApplication>
#include <QTextEdit>

namespace {

constexpr int kProgressNotesTab = 6;
constexpr int kSignNeeded = 1;
const QString kErrorCreatingNote = QStringLiteral("Error Creating Note");

// The entry is keyed by the note number as text. Beyond listing the note it serves as the sign
// that the page holds its lock: RelockUnsignedNote skips notes that have one, so add it only after
// LockDocument succeeded.
void AddNoteChange(const TPatientData& Data, qint64 NoteIEN, const QString& Title) {
    const QString text = Title + QStringLiteral(" for patient ") + Data.Patient().Name();
    Changes->Add(TChanges::kNote, QString::number(NoteIEN), text, QString(), kSignNeeded);
}

// "" once the page holds the lock of the patient's unsigned note again, with its change entry;
// otherwise why not.
QString RelockUnsignedNote(const TPatientData& Data) {
    const TEditNoteRec& note = Data.PtNote;
    // Nothing to lock again in three cases: no note on the server, a signed note (status 3), or a
    // change entry showing the lock is still held.
    if (note.NoteIEN <= 0 || note.SignStatus == 3 || Changes->Exist(TChanges::kNote, QString::number(note.NoteIEN)))
        return {};
    if (QString refused = LockDocument(note.NoteIEN); !refused.isEmpty())
        return refused;
    AddNoteChange(Data, note.NoteIEN, note.TitleName);
    return {};
}

// A further patient's note carries the header but none of the first patient's links: they name
// that patient's request, case or flag action.
TEditNoteRec HeaderWithoutLinks(const TEditNoteRec& Header) {
    TEditNoteRec note = Header;
    note.PkgIEN = 0;
    note.PRF_IEN = 0;
    note.PkgPtr.clear();
    note.PkgRef.clear();
    note.ActionIEN.clear();
    return note;
}

// Whatever way CreateNotesForGroup leaves, the group's category comes back and the memos are
// ready for typing.
class TCreationExit {
public:
    // The category is remembered at construction, so the object has to exist before the first
    // SetVisitCategory of the creation.
    TCreationExit(QTextEdit* Shared, std::function<void()> RestoreWrap)
        : FShared(Shared), FRestoreWrap(std::move(RestoreWrap)), FCategory(Encounter->VisitCategory()) {}
    ~TCreationExit() {
        Encounter->SetVisitCategory(FCategory);
        // Focus moves to the shared memo only once the note's properties were settled; a cancelled
        // dialog leaves it where it was.
        if (Confirmed)
            FocusSafely(FShared);
        FRestoreWrap();
        QApplication::processEvents();
    }
    QChar GroupCategory() const { return FCategory; }
    bool Confirmed = false;

private:
    QTextEdit* FShared;
    std::function<void()> FRestoreWrap;
    QChar FCategory;
};

} // namespace

// Sets only the fields known at the start. The others, such as Cosigner and PkgIEN, must already
// be zero, because NoteLacksRequiredFields reads zero there as not yet given.
void InitGroupNoteRecord(TEditNoteRec& Note) {
    Note.DocType = 3;
    Note.IsNewNote = true;
    Note.Title = DefaultNoteTitle();
    Note.TitleName = DefaultNoteTitleName();
    Note.DateTime = FetchServerNow();
    Note.Author = User->DUZ();
    Note.AuthorName = User->Name();
    Note.Location = Encounter->Location();
    Note.LocationName = Encounter->LocationName();
    Note.VisitDate = Encounter->DateTime();
}

// The cheap checks come first, so the cosigner question is asked only with title, author and date
// filled in. A consult title also needs its request in PkgIEN.
bool NoteLacksRequiredFields(const TEditNoteRec& Note) {
    if (Note.Title <= 0 || Note.Author <= 0 || !(Note.DateTime > 0))
        return true;
    if (IsConsultTitle(Note.Title) && Note.PkgIEN == 0)
        return true;
    return TitleNeedsCosigner(Note.Title, Note.Author, Note.DateTime) && Note.Cosigner <= 0;
}

void RemoveEncounterChanges(QString VisitStr, qint64 NoteIEN) {
    if (NoteIEN == -20)
        return;
    // VisitStr is taken by value so that it can be filled in here without changing the caller's
    // string.
    if (VisitStr.isEmpty())
        VisitStr = FetchNoteVisitString(NoteIEN);
    // Encounter entries are keyed by one letter followed by the visit string. A visit string X
    // therefore gives nine keys, from VX to TX.
    for (QChar letter : QStringLiteral("VPDISAHET"))
        Changes->Remove(TChanges::kEncounter, letter + VisitStr);
}

// Only status 3 counts as signed. A note saved without signature (5) or whose save failed (6)
// still counts as unsigned, and an empty group gives False.
bool TfrmQVEncounter::HasUnsignedText() const {
    return std::any_of(SelectedPatients.begin(), SelectedPatients.end(), [](const auto& Data) {
        return !Data->PtNote.Lines.isEmpty() && Data->PtNote.SignStatus != 3;
    });
}

QString TfrmQVEncounter::GroupEncounterSummary() const {
    QString summary;
    for (const auto& data : SelectedPatients)
        summary += QStringLiteral("Patient: ") + data->Patient().Name() + QStringLiteral("\r\n") + data->JOVSummary() +
                   QStringLiteral("\r\n") + QString(26, u'-') + QStringLiteral("\r\n");
    return summary;
}

// Returns an error text instead of showing it, because the caller treats the first patient
// differently from the rest. Note gets its number only when both creation and lock succeeded;
// after a failed lock it keeps the number it came with, and the new note's number appears only in
// the message and the log.
QString TfrmQVEncounter::CreateAndLockNote(TPatientData& Data, TEditNoteRec& Note) {
    Patient = &Data.Patient();
    TCreatedDoc created;
    CreateDocument(created, Note, Data.Patient().DFN());
    if (created.IEN <= 0)
        return created.ErrorText.isEmpty() ? QStringLiteral("The note was not created.") : created.ErrorText;
    if (const QString refused = LockDocument(created.IEN); !refused.isEmpty()) {
        // The note exists on the server; naming it is all that can be done for it here.
        const QString error = QStringLiteral("note ") + QString::number(created.IEN) +
                              QStringLiteral(" was created but could not be locked: ") + refused;
        LogToRPCLog(error, kErrorCreatingNote, true);
        return error;
    }
    Note.NoteIEN = created.IEN;
    return {};
}

// Prepares all headers first, then creates the notes one by one, the first patient's from
// CurrentNoteRec and the others' from copies of it. True does not mean that every patient got a
// note: failures after the first patient are shown and skipped.
bool TfrmQVEncounter::CreateNotesForGroup(bool ChangeTitle) {
    if (!ForAllPatients)
        forceAll();
    const std::vector<TPatientData*> patients = Patients();
    if (patients.empty()) {
        ShowMessageBox(QStringLiteral("Please select a patient before creating a new note."),
                       QStringLiteral("New Note"), MB_OK);
        return false;
    }
    TPatientData& first = *patients.front();
    Patient = &first.Patient();
    // The visit is settled once, with the first patient current, before anything on the page is
    // reset; cancelling here leaves memos and notes as they were.
    if (Encounter->NeedVisit() && !ShowVisitDialog(0, false, 0, 0))
        return false;
    ShowBasicEncounter();
    memCommNote->setPlainText(QStringLiteral(" "));
    memIndvNote->clear();

    ClearEditNoteRec(CurrentNoteRec);
    CurrentNoteRec = TEditNoteRec{};
    InitGroupNoteRecord(CurrentNoteRec);
    // Built after the visit dialog, so that a visit chosen there supplies the category to restore.
    // Every return below passes through its destructor.
    TCreationExit exit(memCommNote, [this] { RestoreWrapWidth(); });
    // The dialog opens if any one of these holds. VerifyNoteTitle may have to ask the server, so
    // it comes after the checks that can settle the matter without it.
    const bool ask = ChangeTitle || NoteLacksRequiredFields(CurrentNoteRec) || VerifyNoteTitle() ||
                     HasUnresolvedConsults();
    // Cancelling is still free of consequences on the server: no note has been created yet.
    if (ask && !ShowNoteProperties(CurrentNoteRec, kProgressNotesTab))
        return false;
    exit.Confirmed = true;
    SetMemoEditable(memCommNote, true);

    // One visit per patient: each note and encounter carry that patient's own category, or the
    // historical one of the group's visit for all.
    const bool historical = exit.GroupCategory() == u'E';
    // With category E on the group's visit everyone gets E. Otherwise an inpatient and an
    // outpatient in the same group are each looked up by their own status and may end up with
    // different categories.
    const auto categoryOf = [&](const TPatientData& Data) {
        return historical ? QChar(u'E') : ServiceCategoryFor(u'A', Encounter->Location(), Data.Patient().Inpatient());
    };
    // Brings the shared Encounter and the patient's own JOVData to the same category. CPTRequired
    // is asked only afterwards, when the data carries this visit's category and note time.
    const auto prepareEncounter = [&](TPatientData& Data) {
        Patient = &Data.Patient();
        const QChar category = categoryOf(Data);
        Encounter->SetVisitCategory(category);
        Data.JOVData->SetUseEncounter(true);
        Data.JOVData->SetVisitCategory(category);
        Data.JOVData->SetNoteDateTime(CurrentNoteRec.DateTime);
        return category;
    };
    prepareEncounter(first);
    CurrentNoteRec.NeedCPT = first.JOVData->CPTRequired();
    for (size_t i = 1; i < patients.size(); ++i) {
        TPatientData& data = *patients[i];
        data.PtNote = TEditNoteRec{};
        prepareEncounter(data);
        // Copied before the first note is created, while the header has no number from the server.
        // A copy taken later would carry the first patient's NoteIEN into everyone's note.
        data.PtNote = HeaderWithoutLinks(CurrentNoteRec);
        // The copy brought the first patient's answer, so it is replaced by this patient's own.
        data.PtNote.NeedCPT = data.JOVData->CPTRequired();
    }

    // Called only for a note that exists and is locked, which is what its change entry will be
    // taken to mean.
    const auto created = [&](TPatientData& Data, qint64 NoteIEN) {
        Data.JOVData->SetNoteIEN(NoteIEN);
        Data.JOVData->SetPatientName(Data.Patient().Name());
        AddNoteChange(Data, NoteIEN, CurrentNoteRec.TitleName);
    };
    // The preparation above left the category of the last patient prepared. With three patients
    // that is the third's, so it must be set again before the first note is created.
    Encounter->SetVisitCategory(categoryOf(first));
    // A failure for the first patient ends the run before any other patient's note is created.
    if (const QString error = CreateAndLockNote(first, CurrentNoteRec); !error.isEmpty()) {
        ShowMessageBox(error, kErrorCreatingNote, MB_OK);
        return false;
    }
    first.PtNote = CurrentNoteRec;
    created(first, CurrentNoteRec.NoteIEN);
    for (size_t i = 1; i < patients.size(); ++i) {
        TPatientData& data = *patients[i];
        Encounter->SetVisitCategory(categoryOf(data));
        // A failure here concerns one patient only: the note keeps number 0, gets no change entry,
        // and the loop goes on with the next patient.
        if (const QString error = CreateAndLockNote(data, data.PtNote); !error.isEmpty())
            ShowMessageBox(QStringLiteral("For patient ") + data.Patient().Name() + error, kErrorCreatingNote, MB_OK);
        else
            created(data, data.PtNote.NoteIEN);
    }
    // Restored already here, not just by the exit object, so that the rest of the method runs with
    // the group's category and the first patient current.
    Encounter->SetVisitCategory(exit.GroupCategory());
    Patient = &first.Patient();
    if (patients.size() > 1)
        txtJOVData->setPlainText(GroupEncounterSummary());
    const TNoteLabels labels = CreatedNoteLabels(CurrentNoteRec.TitleName);
    lblBaseNoteInfo->setText(labels.BaseNoteInfo);
    lblIndvNoteInfo->setText(labels.IndvNoteInfo);
    if (!CurrentNoteRec.ErrTxt.isEmpty()) {
        ShowMessageBox(CurrentNoteRec.ErrTxt, QStringLiteral("New Note"), MB_OK);
        return false;
    }
    // The title's boilerplate goes into the shared memo only, replacing its text; the individual
    // memo starts empty.
    TStringList boilerplate;
    LoadBoilerplate(boilerplate, CurrentNoteRec.Title);
    memCommNote->setPlainText(boilerplate.ToQStringList().join(u'\n'));
    memIndvNote->clear();
    acUpdateBasicEncounter->setEnabled(false);
    return true;
}

bool TfrmQVEncounter::VerifyNoteTitle() {
    // Asked of the server once per page object and then remembered. The answer 1 is stored as 2,
    // anything else, also an empty answer, as 1, so that 0 keeps meaning not asked.
    if (FVerifyNoteTitle == 0)
        FVerifyNoteTitle = FetchUserParameter(QStringLiteral("QLWQL VERIFY NOTE TITLE")) == QStringLiteral("1") ? 2 : 1;
    return FVerifyNoteTitle == 2;
}

// Changing the title means deleting the notes and creating new ones, so their text is lost; hence
// the question before anything is touched. With no numbered note there is nothing to change and
// False comes back without a message.
bool TfrmQVEncounter::ChangeGroupNoteTitle() {
    const std::vector<TPatientData*> patients = Patients();
    if (std::none_of(patients.begin(), patients.end(), [](const TPatientData* d) { return d->PtNote.NoteIEN > 0; }))
        return false;
    if (ShowMessageBox(QStringLiteral("All current patients' notes will be erased, are you sure to continue?"),
                       QStringLiteral("Warning"), MB_OKCANCEL | MB_ICONWARNING) == mrCancel)
        return false;
    forceAll();
    // A note that stays would get a twin beside it: the new title comes only once every old
    // note is gone.
    const std::vector<TPatientData*> kept = DeleteAllNotesOrNone();
    if (!kept.empty()) {
        QString names;
        for (const TPatientData* data : kept)
            names += QStringLiteral("\r\nNote ") + QString::number(data->PtNote.NoteIEN) + QStringLiteral(" (") +
                     data->Patient().Name() + u')';
        ShowMessageBox(QStringLiteral("The title was not changed. These notes could not be deleted:") + names,
                       QStringLiteral("Change Note"), MB_OK | MB_ICONWARNING);
        return false;
    }
    UpdateBasicEncounter();
    // The old notes are gone by now. If the user cancels the properties dialog, the flag turns
    // False, matching a group without notes.
    SetNotesCreated(CreateNotesForGroup(true));
    return FNotesCreated;
}

// Saves note by note; one failure does not stop the others. ErrorText is empty only if every note
// with text was saved, otherwise it holds one line per failed patient, or the fixed message when
// there was no unsigned text.
void TfrmQVEncounter::SaveNotesForGroup(QString& ErrorText) {
    StoreEditorTexts();
    ErrorText = QStringLiteral("Empty notes can not be signed");
    if (!HasUnsignedText())
        return;
    ErrorText.clear();
    for (const auto& data : SelectedPatients) {
        TEditNoteRec& note = data->PtNote;
        if (note.Lines.isEmpty())
            continue;
        Patient = &data->Patient();
        QString error;
        // A note whose creation failed still has number 0, so its text is reported as unsaved
        // instead of being sent.
        if (note.NoteIEN != 0) {
            // A sign run's end unlocked every note; the server saves none without its lock.
            error = RelockUnsignedNote(*data);
            if (error.isEmpty()) {
                TCreatedDoc result;
                UpdateDocument(result, note, note.NoteIEN);
                error = result.ErrorText;
            }
        } else {
            error = QStringLiteral("Invalid Note ID \"0\"");
        }
        // Written on success as well, which clears the error of an earlier attempt.
        note.ErrTxt = error;
        if (!error.isEmpty()) {
            // Named: the summary must say whose note was not saved.
            ErrorText += data->Patient().Name() + QStringLiteral(": ") + error + QStringLiteral("\r\n");
            // An answer that the note is already signed gives status 3, which takes it out of
            // HasUnsignedText. Any other error gives 6, and the note goes on counting as unsigned,
            // so it can be saved again.
            note.SignStatus = error.contains(QStringLiteral("already signed")) ? 3 : 6;
        } else {
            note.SignStatus = 5;
        }
    }
    actIdentifyAdditionalSigner->setEnabled(false);
}

void TfrmQVEncounter::SaveNoSigExecute() {
    // Disabled until the result message has been answered, so the action cannot start a second
    // save meanwhile. It ends up enabled whatever it was before, also when FinishUnsignedNotes
    // calls this directly.
    actSaveNoSig->setEnabled(false);
    QString errors;
    SaveNotesForGroup(errors);
    if (!errors.isEmpty())
        ShowMessageBox(QStringLiteral("Notes save without signature\r\nErrors encountered:\r\n\r\n") + errors,
                       QStringLiteral("Quorvel"), MB_OK | MB_ICONWARNING);
    else
        ShowMessageBox(QStringLiteral("Note(s) saved without signature\r\nNo errors encountered."),
                       QStringLiteral("Quorvel"), MB_OK | MB_ICONINFORMATION);
    actSaveNoSig->setEnabled(true);
}
