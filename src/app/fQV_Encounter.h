#pragma once
#include "GroupNotePageRules.h"
#include "fQV_Page.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTextEdit;
class QPushButton;
class QSplitter;
class QWidget;
class TJOVData;
class TPatient;
class TPatientData;
struct TEditNoteRec;

// The group note page: the patients of the group, the progress-note text all of them share and
// the text of the patient picked, the encounter data of the group or of one patient. It creates
// and saves one note per patient; signing, deletion, spelling and the encounter editor reach it
// through their own routines.
class TfrmQVEncounter : public TfrmPage {
    Q_OBJECT
public:
    using TPatientList = std::vector<std::unique_ptr<TPatientData>>;

    explicit TfrmQVEncounter(TComponent* AOwner, QWidget* Parent = nullptr);

    // Each setter enables the actions that follow the flag; the first two also tell the main window.
    bool NotesCreated() const { return FNotesCreated; }
    void SetNotesCreated(bool Value);
    bool EncountersCreated() const { return FEncountersCreated; }
    void SetEncountersCreated(bool Value);
    bool BasicEncounterCreated() const { return FBasicEncounterCreated; }
    void SetBasicEncounterCreated(bool Value);
    bool NotesSigned() const { return FNotesSigned; }
    void SetNotesSigned(bool Value) { FNotesSigned = Value; }

    // The group the page works on, one row per patient; nullptr empties the page's list.
    void LoadPatientList(TPatientList* List);
    // The DFN of the patient chosen in single-patient mode, "" in group mode.
    QString ChosenPatientDFN() const;
    // Group mode (True) or single-patient mode with nobody chosen yet. ForAllPatients is the
    // caller's to set.
    void doForAll(bool aGroup);
    // Group mode as the note operations need it.
    void forceAll();
    void setLayout(const QString& aLayout);
    int getMinWidth() const;
    // aData: the patient chosen, nullptr for none; aGroup: all patients.
    void setActionStatus(TPatientData* aData, bool aGroup);
    TPatientData* GetPatientData(const TPatient* APatient) const;
    void SetFontSize(int FontSize) override;
    // Back to an empty group on the selection page.
    void DoStartOver();
    // The page's close handling. Unattended (the program closing itself after inactivity) asks
    // nothing.
    void CloseGroupNotes(bool Unattended);

    int BaseNoteHeight() const { return FBaseNoteHeight; }
    void SetBaseNoteHeight(int Value);

    // Note creation and saving.
    bool CreateNotesForGroup(bool ChangeTitle);
    bool ChangeGroupNoteTitle();
    void SaveNotesForGroup(QString& ErrorText);
    QString GroupEncounterSummary() const;
    bool HasUnsignedText() const;
    int UnsignedCount() const;
    // Both memos' texts into the notes, as leaving them would.
    void StoreEditorTexts();
    // The spelling (Spell) or grammar check of the focused note memo, the patient's own otherwise.
    void CheckFocusedNote(bool Spell);

    // Signing: every unsigned note with text, one signature code for all.
    void SignNotesForGroup();
    void LockPageAfterSigning(bool SomethingToReport);
    // 1 additional signers only, 2 cosigner only, 3 both, -1 nothing may change.
    int CheckSignerAuthorization(qint64 NoteIEN);
    // The page holds the note's lock, or has just taken it; a refusal is shown.
    bool LockNoteIfNeeded(qint64 NoteIEN);
    void IdentifyAdditionalSigners();
    // Deletes the group's notes (only those without text when OnlyEmpty), each with its
    // encounter data; a deleted note's number and status become 0. The notes it meant to
    // delete but could not.
    std::vector<TPatientData*> DeleteNotesForGroup(bool OnlyEmpty);
    // Every note of the group is checked first (right, reason, lock); unless all pass nothing is
    // deleted and the locks the check took are given back. The notes that stay.
    std::vector<TPatientData*> DeleteAllNotesOrNone();

    QAction* const actNewNote;
    QAction* const actChangeNote;
    QAction* const actSaveNoSig;
    QAction* const actSignNote;
    QAction* const actForAllPatients;
    QAction* const actNewEncounter;
    QAction* const actEditEncounter;
    QAction* const actIdentifyAdditionalSigner;
    QAction* const acUpdateBasicEncounter;
    QAction* const acErase;
    QAction* const acSpellCheck;
    QAction* const acGrammarCheck;
    QAction* const acSelectPatients;
    QAction* const acDebugView;
    QAction* const acBackToSelection;
    QAction* const acStartOver;
    QWidget* const pnlBasicEncounter;
    QLabel* const lblBasicEnct;
    QPushButton* const bbUpdate;
    QWidget* const pnlLeft;
    QListWidget* const lstPatients;
    QSplitter* const splPatients;
    QWidget* const pnlEncounter;
    QLabel* const lblEnctInfo;
    QTextEdit* const txtJOVData;
    QWidget* const pnlNote;
    QWidget* const pnlBaseNote;
    QTextEdit* const memCommNote;
    QLabel* const lblBaseNoteInfo;
    QSplitter* const splNote;
    QWidget* const pnlSingleNote;
    QTextEdit* const memIndvNote;
    QLabel* const lblIndvNoteInfo;
    QWidget* const pnlPatient;
    QLabel* const lblPatient;
    QLabel* const lblNote;
    QWidget* const pnlToolbar;
    QCheckBox* const ckbForAll;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildActions();
    void BuildLayout();
    QMenu* NewPopupMenu(QTextEdit* Memo, const QString& PasteCaption);
    void TellMainWindow(int Msg);
    void Apply(const TPageActionStates& States);
    TPageState State() const;
    std::vector<TPatientData*> Patients() const;
    TPatientData* RowData(const QListWidgetItem* Row) const;
    // The one row selected; ChosenData only in single-patient mode.
    TPatientData* SelectedRowData() const;
    TPatientData* ChosenData() const;
    void SelectPatientByDFN(const QString& DFN);
    void PatientRowClicked(QListWidgetItem* Row);
    void ShowPatient(TPatientData& Data);
    void UpdateNoteLabels(const TPatientData& Data, bool WithEncounter);
    static void SetMemoEditable(QTextEdit* Memo, bool Editable);
    void SetSharedMemoText(const QStringList& Text, bool Differs);
    void LeaveCommonNote();
    void LeaveIndividualNote();
    void UpdateSaveSignFromText();
    void ShowBasicEncounter();
    void UpdateBasicEncounter();
    void EraseEncounters();
    bool EditPatientEncounter();
    bool EditGroupEncounter(bool Edit);
    void BackToSelection();
    void SaveNoSigExecute();
    void SelectPatientsExecute();
    void ForAllPatientsExecute();
    void RestoreWrapWidth();
    bool VerifyNoteTitle();
    // Creation of one patient's note, locked at once; "" or why it failed.
    QString CreateAndLockNote(TPatientData& Data, TEditNoteRec& Note);

    // Unsigned notes with text are signed or saved, the empty ones deleted; unattended, saved
    // without a question.
    void FinishUnsignedNotes(bool Unattended);
    // A start over's first step: without unsigned text every note goes, else as closing does.
    void StartOverNotes();
    // The deletion proper of a note that passed its checks; False when the server refused it.
    bool DeleteCheckedNote(TPatientData& Data, const QString& Reason);
    // A message shown, or written to the call log while nobody is there to answer.
    void Tell(const QString& Text, const QString& Caption, int Flags);

    bool FUnattended = false;
    bool FNotesCreated = false;
    bool FEncountersCreated = false;
    bool FBasicEncounterCreated = false;
    bool FNotesSigned = false;
    int FBaseNoteHeight = 0;
    int FVerifyNoteTitle = 0; // 0 not asked, 1 no, 2 yes
    // The shared memo was left empty because the notes' shared texts differ, and is unchanged
    // since: leaving it stores nothing.
    bool FSharedTextWithheld = false;
    // The patient whose own text the individual memo shows.
    QString FIndividualNoteDFN;
    TPatientList* _PtList = nullptr;
    QString FLayout;
};

// A zeroed note made a new progress note of the user's default title at the current encounter.
void InitGroupNoteRecord(TEditNoteRec& Note);
// The header lacks something the note cannot be created without.
bool NoteLacksRequiredFields(const TEditNoteRec& Note);
// The encounter data items of the visit that Changes lists, removed; VisitStr "" is the note's.
void RemoveEncounterChanges(QString VisitStr, qint64 NoteIEN);
