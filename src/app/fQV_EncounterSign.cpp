// The group note page's signing: every unsigned note with text of the group, prepared one by
// one and signed with one signature code; and the additional signers and cosigner of the notes.
#include "fQV_Encounter.h"

#include "frmAddlSigners.h"
#include "frmSignItem.h"

#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "data/JOVData.h"
#include "data/JOVSignCheck.h"
#include "data/oQV_PtData.h"
#include "data/rPEK.h"
#include "data/uCore.h"
#include "net/AppTermination.h"

#include <QAction>
#include <QListWidget>
#include <QTextEdit>

namespace {

constexpr int kProgressNotesTab = 6;
const QString kInsufficient = QStringLiteral("Insufficient Authorization");

QString NoteID(qint64 NoteIEN) {
    return QString::number(NoteIEN);
}

// The sign-time check works on one patient's encounter; the group flag comes back on every
// way out.
class TForAllPatientsOff {
public:
    TForAllPatientsOff() : FSaved(ForAllPatients) { ForAllPatients = false; }
    ~TForAllPatientsOff() { ForAllPatients = FSaved; }
    TForAllPatientsOff(const TForAllPatientsOff&) = delete;
    TForAllPatientsOff& operator=(const TForAllPatientsOff&) = delete;

private:
    bool FSaved;
};

// What a note's rights allow without asking: the two calls of the signers question.
struct TSignerRights {
    // -1 means neither signers nor cosigner may be set, 1 signers only, 2 cosigner only and 3
    // both. Reason belongs to the signers question alone: it is filled whenever that right is
    // refused, so it comes with mode 2 as well as with -1.
    int Mode = -1;
    QString Reason;
};

// Two independent answers are folded into one mode. With the cosigner right granted and IDENTIFY
// SIGNERS refused, for example, the result is mode 2 together with the refusal text; with both
// granted it is 3 and an empty text.
TSignerRights UnaskedSignerRights(qint64 NoteIEN) {
    const bool cosigner = CanChangeCosigner(NoteIEN);
    TActionRec action;
    CheckDocumentAuthorization(action, NoteIEN, QStringLiteral("IDENTIFY SIGNERS"));
    if (action.Success)
        return {cosigner ? 3 : 1, QString()};
    return {cosigner ? 2 : -1, action.Reason};
}

bool MaySetSigners(int Mode) {
    return Mode == 1 || Mode == 3;
}

bool MaySetCosigner(int Mode) {
    return Mode == 2 || Mode == 3;
}

} // namespace

// A note listed in Changes counts as locked by the page already, so no second lock is requested
// for it. True therefore covers both a lock held before and one just taken; a caller that must
// release only its own lock has to look in Changes itself.
bool TfrmQVEncounter::LockNoteIfNeeded(qint64 NoteIEN) {
    if (Changes->Exist(TChanges::kNote, NoteID(NoteIEN)))
        return true;
    const QString refused = LockDocument(NoteIEN);
    if (refused.isEmpty())
        return true;
    Tell(refused, QStringLiteral("Unable to Lock Note"), MB_OK);
    return false;
}

// Works in two passes around a single question for the code. The first pass marks with OKForSign
// the notes that may be signed, the second signs those and builds the summary. SignStatus carries
// the outcome: 3 is signed and skipped by both passes, 6 is a note whose save failed, 4 a refused
// or failed signing, and 2 a note that was not confirmed.
void TfrmQVEncounter::SignNotesForGroup() {
    QString saveErrors;
    SaveNotesForGroup(saveErrors);
    if (!saveErrors.isEmpty()) {
        ShowMessageBox(saveErrors, QStringLiteral("Saving Note"), MB_OK | MB_ICONWARNING);
        // Only a message that begins with "Empty notes" stops the signing. After other save errors
        // the run goes on, and the notes that failed are kept out by their status.
        if (saveErrors.startsWith(QStringLiteral("Empty notes")))
            return;
    }
    forceAll();
    const std::vector<TPatientData*> patients = Patients();
    QString preparationErrors;
    QString caption = QStringLiteral("Sign Note");
    bool signable = false;
    for (TPatientData* data : patients) {
        TEditNoteRec& note = data->PtNote;
        if (note.SignStatus == 3)
            continue;
        // The mark is cleared before the tests below, because a note left by one of the continue
        // statements must not keep a mark from an earlier run: the second pass signs whatever is
        // marked.
        data->SetOKForSign(false);
        // Only a note that exists, has text and was saved in this run is signed: the server
        // would sign an older text for one whose save failed.
        if (note.NoteIEN <= 0 || note.Lines.isEmpty() || note.SignStatus == 6)
            continue;
        // The global Patient follows the loop, so the server calls and checks for this note run
        // with its own patient as the current one.
        Patient = &data->Patient();
        const QString name = data->Patient().Name();
        const bool cosign = IsCosignatureAction(note.NoteIEN);
        const QString action = cosign ? QStringLiteral("COSIGNATURE") : QStringLiteral("SIGNATURE");
        caption = cosign ? QStringLiteral("Cosign Note") : QStringLiteral("Sign Note");
        TActionRec authorization;
        CheckDocumentAuthorization(authorization, note.NoteIEN, action);
        // A refusal does not end the run. Its text is gathered for one message after the loop, and
        // since OKForSign is still false the second pass will not sign this note.
        if (!authorization.Success) {
            preparationErrors += QStringLiteral("\r\nProblem signing \"") + note.TitleName +
                                 QStringLiteral("\" note for ") + name + QStringLiteral(".\r\nReason: ") +
                                 authorization.Reason;
            note.SignStatus = 4;
            continue;
        }
        bool ok = false;
        {
            // The inner block exists for this object: its destructor puts ForAllPatients back as
            // soon as the check returns or throws, before the rest of the turn runs.
            TForAllPatientsOff single;
            data->JOVData->SetPatientName(name);
            ok = CheckEncounterForSigning(data->JOVData.get(), note.NoteIEN, QStringLiteral("Patient: ") + name);
        }
        if (data->JOVData->HasData())
            txtJOVData->setReadOnly(true);
        // Answering No leaves the loop turn before the result of the encounter check is stored, so
        // the note stays unmarked even when that check passed.
        if (!HasAuthorSigned(note.NoteIEN) &&
            ShowMessageBox(QStringLiteral("Author has not signed, are you SURE you want to sign.\r\n") + note.TitleName,
                           QStringLiteral("Sign Note"), MB_YESNO | MB_ICONQUESTION) == mrNo)
            continue;
        data->SetOKForSign(ok);
        // One note that passed is enough to ask for the code; the others are reported in the
        // summary.
        signable = signable || ok;
    }
    if (!preparationErrors.isEmpty())
        ShowMessageBox(preparationErrors, QStringLiteral("Signing preparation errors"), MB_OK | MB_ICONWARNING);

    QString code;
    if (signable && !ApplicationTerminated())
        AskSignatureCode(QStringLiteral("The signature will be applied to all notes for group patients."), caption,
                         code);
    // With the connection lost on the way nothing more is asked or sent, but the summary still
    // names every note that was not signed.
    const bool ending = ApplicationTerminated();
    // Without a code nothing is sent, the page stays open for changes and no summary appears. Code
    // is also empty when no note was signable. If the application is terminating, the run goes on
    // instead, and the second pass then only reports.
    if (code.isEmpty() && !ending) {
        forceAll();
        return;
    }
    QString signedList;
    QString failures;
    for (TPatientData* data : patients) {
        TEditNoteRec& note = data->PtNote;
        if (note.SignStatus == 3)
            continue;
        Patient = &data->Patient();
        const QString number = NoteID(note.NoteIEN);
        if (data->OKForSign() && !ending) {
            // The status is set to failed before the call and raised to 3 only after success, so
            // an exception from SignDocument leaves the note marked as failed.
            note.SignStatus = 4;
            TActionRec signing;
            SignDocument(signing, note.NoteIEN, code);
            if (signing.Success) {
                // The lock is released first and the note then taken off the change lists, so that
                // clearing Changes later does not deal with a signed note again.
                UnlockDocument(note.NoteIEN);
                RemoveEncounterChanges(QString(), note.NoteIEN);
                Changes->Remove(TChanges::kNote, number);
                signedList += QStringLiteral("Note ") + number + QStringLiteral(" was signed. (") +
                              data->Patient().Name() + QStringLiteral(")\r\n");
                note.SignStatus = 3;
            } else {
                const QString reason = signing.Reason.contains(QStringLiteral("COMPLETED"))
                                           ? QStringLiteral("Reason: Note COMPLETED")
                                           : QStringLiteral("Reason: ") + signing.Reason;
                failures += QStringLiteral("Note ") + number + QStringLiteral(" was not signed. (") +
                            data->Patient().Name() + QStringLiteral(")\r\n") + reason + QStringLiteral("\r\n");
            }
        } else if (note.NoteIEN > 0 && !note.Lines.isEmpty() && note.SignStatus == 6) {
            failures += QStringLiteral("Note ") + number + QStringLiteral(" was not signed. (") +
                        data->Patient().Name() + QStringLiteral(")\r\nReason: ") + note.ErrTxt + QStringLiteral("\r\n");
        } else {
            // This branch takes what is left: a missing or empty note, a refused authorization, a
            // check that did not pass, a declined question, or a marked note when the application
            // is terminating. A status of 4 from the first pass becomes 2 here.
            note.SignStatus = 2;
            failures += QStringLiteral("Patient: ") + data->Patient().Name() +
                        QStringLiteral(" Note was not confirmed for signing\r\n");
        }
    }
    // The characters of this string are overwritten once the last note has been tried. The early
    // return above needs no such step, as the code is empty there.
    code.fill(u'*');
    ShowMessageBox(signedList + QStringLiteral("\r\n") + failures, QStringLiteral("Quorvel"), MB_OK | MB_ICONWARNING);
    LockPageAfterSigning(true);
    forceAll();
}

// Puts the page into its state after signing. SomethingToReport can only enable the signers
// action; with false that action keeps the state it had. SignNotesForGroup calls this after every
// second pass, also when some notes were not signed.
void TfrmQVEncounter::LockPageAfterSigning(bool SomethingToReport) {
    SetMemoEditable(memCommNote, false);
    SetMemoEditable(memIndvNote, false);
    if (SomethingToReport)
        actIdentifyAdditionalSigner->setEnabled(true);
    FNotesSigned = true;
    for (QAction* action : {actSignNote, actChangeNote, actSaveNoSig, actNewEncounter, actEditEncounter})
        action->setEnabled(false);
    lstPatients->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPatients->clearSelection();
    Changes->Clear();
}

// Turns the silent rights into a decision of the user. Modes 1 and 3 pass without a message. Mode
// 2 shows why signers are refused and offers the cosigner change, with No as the default button;
// declining gives -1, which callers take as "stop".
int TfrmQVEncounter::CheckSignerAuthorization(qint64 NoteIEN) {
    const TSignerRights rights = UnaskedSignerRights(NoteIEN);
    if (rights.Mode == 2)
        return ShowMessageBox(rights.Reason + QStringLiteral("\r\n\r\nWould you like to change the cosigner?"),
                              kInsufficient, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == mrYes
                   ? 2
                   : -1;
    if (rights.Mode < 0)
        ShowMessageBox(rights.Reason, kInsufficient, MB_OK);
    return rights.Mode;
}

// Collects and locks the notes concerned, shows the dialog once, applies its result to each locked
// note within that note's own rights, and finally releases the locks taken here. In group mode the
// notes without rights are set aside and named at the end.
void TfrmQVEncounter::IdentifyAdditionalSigners() {
    struct THandled {
        TPatientData* Data;
        TSignerRights Rights;
        bool LockedHere;
    };
    std::vector<THandled> handled;
    std::vector<THandled> leftOut;
    int mode = -1;
    TTBDateTime refDate = 0;
    const auto take = [&](TPatientData* Data, const TSignerRights& Rights) {
        const qint64 note = Data->PtNote.NoteIEN;
        // LockNoteIfNeeded returns true for a lock held before and for a new one alike, so this
        // test is what tells them apart for the release at the end.
        const bool held = Changes->Exist(TChanges::kNote, NoteID(note));
        if (!LockNoteIfNeeded(note))
            return false;
        handled.push_back({Data, Rights, !held});
        return true;
    };
    if (ForAllPatients) {
        const std::vector<TPatientData*> patients = Patients();
        if (patients.empty())
            return;
        // The first patient's note decides for the group: it sets the mode of the dialog and is
        // the only one that may raise a question. If it yields -1, no other note is tried.
        mode = CheckSignerAuthorization(patients.front()->PtNote.NoteIEN);
        if (mode < 0)
            return;
        refDate = patients.front()->PtNote.DateTime;
        for (size_t i = 0; i < patients.size(); ++i) {
            // Each further note has its own rights, asked without a question.
            const TSignerRights rights =
                i == 0 ? TSignerRights{mode, QString()} : UnaskedSignerRights(patients[i]->PtNote.NoteIEN);
            if (rights.Mode < 0) {
                leftOut.push_back({patients[i], rights, false});
                continue;
            }
            // A note whose lock is refused goes into neither list, because LockNoteIfNeeded has
            // already told the user why.
            if (take(patients[i], rights))
                patients[i]->SetAdditionalSigner(true);
        }
    } else {
        TPatientData* data = ChosenData();
        if (!data) {
            ShowMessageBox(QStringLiteral("Please select a patient first before identifying additional signer."),
                           QStringLiteral("Additional Signer for a single Note"), MB_OK);
            return;
        }
        mode = CheckSignerAuthorization(data->PtNote.NoteIEN);
        if (mode < 0)
            return;
        take(data, TSignerRights{mode, QString()});
    }
    if (handled.empty())
        return;

    const qint64 first = handled.front().Data->PtNote.NoteIEN;
    TSignerResult result;
    const int answer = ShowAdditionalSigners(MainFontSize(), first, mode, refDate, kProgressNotesTab, result,
                                             LoadAdditionalSigners(first));
    QString refusals;
    const auto refuse = [&](const THandled& h, const QString& Why) {
        refusals += h.Data->Patient().Name() + QStringLiteral(": ") + Why + QStringLiteral("\r\n");
    };
    // After a cancel or an unchanged dialog nothing is written and no refusals are listed, but the
    // release of the locks below still runs.
    if (answer == mrOk && result.Changed) {
        for (const THandled& h : handled) {
            Patient = &h.Data->Patient();
            const qint64 note = h.Data->PtNote.NoteIEN;
            // The dialog's mode and the note's own mode must both allow a change. With dialog mode
            // 3 and a note of mode 1, the signers are stored and the cosigner is refused; that
            // refusal needs its fixed text because Reason is empty in mode 1.
            if (MaySetSigners(mode) && !result.Signers.isEmpty()) {
                if (MaySetSigners(h.Rights.Mode))
                    UpdateAdditionalSigners(note, result.Signers);
                else
                    refuse(h, h.Rights.Reason);
            }
            if (MaySetCosigner(mode)) {
                if (MaySetCosigner(h.Rights.Mode))
                    ChangeCosigner(note, result.Cosigner);
                else
                    refuse(h, QStringLiteral("The cosigner of this note cannot be changed."));
            }
            h.Data->SetAdditionalSigner(true);
        }
        for (const THandled& h : leftOut)
            refuse(h, h.Rights.Reason);
    }
    // The notes the page locked since their creation keep that lock for saving and signing.
    for (const THandled& h : handled)
        if (h.LockedHere)
            UnlockDocument(h.Data->PtNote.NoteIEN);
    if (!refusals.isEmpty())
        ShowMessageBox(refusals.chopped(2), kInsufficient, MB_OK);
}
