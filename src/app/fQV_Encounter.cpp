/*
 * Runs the page where the chosen patients get their progress notes, with a text shared by the
 * group and a text for each patient, and their encounter data. The shared flag ForAllPatients sets
 * the mode: in group mode all rows are selected and the shared memo can be edited, otherwise one
 * patient's own text can. The actions are the hub: BuildActions ties them to handlers, menus and
 * buttons reuse them, and Apply enables them from rules computed on State(). The memos are just
 * editors, so their text must be written into the patients' notes before the mode or the row
 * changes; the Leave functions do that. Rows carry a DFN, from which the patient's data is looked
 * up whenever it is needed.
 */
#include "fQV_Encounter.h"

#include "SplitterPanes.h"
#include "fQV_MainFrame.h"
#include "fQV_PtSel.h"
#include "frmEncounter.h"
#include "uEncounterEntry.h"
#include "uQV_Messages.h"
#include "uWordSpell.h"

#include "access/FormClassRegistry.h"
#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "common/ScreenReader.h"
#include "common/TabulonDates.h"
#include "controls/ActionButton.h"
#include "controls/GuardedHandler.h"
#include "controls/uQV_Utils.h"
#include "data/CurrentEncounterData.h"
#include "data/JOVData.h"
#include "data/oQV_PtData.h"
#include "data/rEntryNames.h"
#include "data/rJOV.h"
#include "data/rJOVCodeSets.h"
#include "data/uCore.h"
#include "platform/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The patient list is named by the label above it.
const TFormClassRegistration EncounterPageClass(QStringLiteral("TfrmQVEncounter"),
                                                QStringLiteral("(('Component = lstPatients' 'Label = lblPatients'))"));

// Passed to LimitEditWidth as the line width of both note memos.
constexpr int kWrapColumns = 70;

// Keeps an empty value visible in the encounter line: with no location the line reads "Location: '
// '" rather than ending in nothing.
QString Missing(const QString& Value) {
    return Value.isEmpty() ? QStringLiteral("' '") : Value;
}

// An empty memo gives no lines at all. Splitting an empty string would give one empty line, and an
// untouched note would then be stored as holding a blank line. "a\nb" gives two lines, and a
// trailing line break gives a last empty one.
QStringList MemoLines(const QTextEdit* Memo) {
    const QString text = Memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// Notes are stored as plain lines, so pasted formatting is refused. The memo starts without a
// parent; it gets one when BuildLayout puts it into a panel.
QTextEdit* NewMemo(const char* Name) {
    auto* memo = new QTextEdit;
    memo->setObjectName(QString::fromLatin1(Name));
    memo->setAcceptRichText(false);
    return memo;
}

QWidget* NewPanel(const char* Name) {
    auto* panel = new QWidget;
    panel->setObjectName(QString::fromLatin1(Name));
    return panel;
}

} // namespace

// Buttons and labels are built in the initializer list, and members are initialized in the order
// of their declaration, not of this list. acUpdateBasicEncounter must therefore stay declared
// before bbUpdate, which is made from it. The widgets created without a parent are owned by the
// page once BuildLayout has placed them.
TfrmQVEncounter::TfrmQVEncounter(TComponent* AOwner, QWidget* Parent)
    : TfrmPage(AOwner, Parent),
      actNewNote(new QAction(QStringLiteral("&New Note..."), this)),
      actChangeNote(new QAction(QStringLiteral("&Change Note"), this)),
      actSaveNoSig(new QAction(QStringLiteral("S&ave w/o Sign"), this)),
      actSignNote(new QAction(QStringLiteral("Si&gn Note..."), this)),
      actForAllPatients(new QAction(QStringLiteral("For All &Patients"), this)),
      actNewEncounter(new QAction(QStringLiteral("New &Encounter..."), this)),
      actEditEncounter(new QAction(QStringLiteral("Edit Enc&ounter..."), this)),
      actIdentifyAdditionalSigner(new QAction(QStringLiteral("Add S&igners..."), this)),
      acUpdateBasicEncounter(new QAction(QStringLiteral("&Update..."), this)),
      acErase(new QAction(QStringLiteral("Erase Encounter"), this)),
      acSpellCheck(new QAction(QStringLiteral("&Spell Check"), this)),
      acGrammarCheck(new QAction(QStringLiteral("Gra&mmar Check"), this)),
      acSelectPatients(new QAction(QStringLiteral("Add/Remove Patients"), this)),
      acDebugView(new QAction(QStringLiteral("Debug View"), this)),
      acBackToSelection(new QAction(QStringLiteral("&Back to Patient Selection"), this)),
      acStartOver(new QAction(QStringLiteral("&Start New Group Patients"), this)),
      pnlBasicEncounter(NewPanel("pnlBasicEncounter")),
      lblBasicEnct(new QLabel),
      bbUpdate(ActionButton(acUpdateBasicEncounter, QStringLiteral("bbUpdate"))),
      pnlLeft(NewPanel("pnlLeft")),
      lstPatients(new QListWidget),
      splPatients(new QSplitter(Qt::Horizontal)),
      pnlEncounter(NewPanel("pnlEncounter")),
      lblEnctInfo(new QLabel(QStringLiteral("Encounter Data for "))),
      txtJOVData(NewMemo("txtJOVData")),
      pnlNote(NewPanel("pnlNote")),
      pnlBaseNote(NewPanel("pnlBaseNote")),
      memCommNote(NewMemo("memCommNote")),
      lblBaseNoteInfo(new QLabel(GroupNoteLabels(false, {}).BaseNoteInfo)),
      splNote(new QSplitter(Qt::Vertical)),
      pnlSingleNote(NewPanel("pnlSingleNote")),
      memIndvNote(NewMemo("memIndvNote")),
      lblIndvNoteInfo(new QLabel(GroupNoteLabels(false, {}).IndvNoteInfo)),
      pnlPatient(NewPanel("pnlPatient")),
      lblPatient(new QLabel),
      lblNote(new QLabel(QStringLiteral("Note"))),
      pnlToolbar(NewPanel("pnlToolbar")),
      ckbForAll(new QCheckBox) {
    SetName(QStringLiteral("frmQVEncounter"));
    setWindowTitle(QStringLiteral("Quorvel/Encounters"));
    lstPatients->setObjectName(QStringLiteral("lstPatients"));
    splPatients->setObjectName(QStringLiteral("splPatients"));
    splNote->setObjectName(QStringLiteral("splNote"));
    lblBaseNoteInfo->setObjectName(QStringLiteral("lblBaseNoteInfo"));
    lblIndvNoteInfo->setObjectName(QStringLiteral("lblIndvNoteInfo"));
    lblEnctInfo->setObjectName(QStringLiteral("lblEnctInfo"));
    lblBasicEnct->setObjectName(QStringLiteral("lblBasicEnct"));
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    lblNote->setObjectName(QStringLiteral("lblNote"));
    ckbForAll->setObjectName(QStringLiteral("ckbForAll"));
    lblBaseNoteInfo->setBuddy(memCommNote);
    lblIndvNoteInfo->setBuddy(memIndvNote);
    lblEnctInfo->setBuddy(txtJOVData);
    // With a screen reader active these two labels become Tab stops, so that a keyboard user can
    // reach and hear them; otherwise Tab passes over them.
    for (QLabel* label : {lblPatient, lblBaseNoteInfo})
        label->setFocusPolicy(ScreenReaderActive() ? Qt::TabFocus : Qt::NoFocus);
    // The actions come first: BuildLayout derives the toolbar buttons' names from the action names
    // that BuildActions sets.
    BuildActions();
    BuildLayout();
    ForAllPatients = true;
    ShowBasicEncounter();
}

// One table row holds an action's name, hint and handler. Handlers that open a dialog or work
// through the group disable their action first, so that it cannot be triggered a second time while
// it runs, and settle its state again at the end.
void TfrmQVEncounter::BuildActions() {
    const struct {
        QAction* Action;
        const char* Name;
        const char* Hint;
        std::function<void()> Handler;
    } actions[] = {
        {actNewNote, "actNewNote", "Create new progress note",
         [this] {
             // The result of CreateNotesForGroup becomes the page's notes-created flag, and
             // SetNotesCreated applies the action states that follow from it.
             actNewNote->setEnabled(false);
             SetNotesCreated(CreateNotesForGroup(false));
         }},
        {actChangeNote, "actChangeNote", "Change progress note",
         [this] {
             // Changing the title does not alter whether notes exist, so the action returns to the
             // state given by FNotesCreated, whatever the outcome of the change.
             actChangeNote->setEnabled(false);
             ChangeGroupNoteTitle();
             actChangeNote->setEnabled(FNotesCreated);
         }},
        {actSaveNoSig, "actSaveNoSig", "Save note without signing", [this] { SaveNoSigExecute(); }},
        {actSignNote, "actSignNote", "Sign note(s)",
         [this] {
             actSignNote->setEnabled(false);
             // The destructor recomputes the action states on leaving the handler, also when
             // SignNotesForGroup throws; without it the actions would keep their states from
             // before the signing.
             struct TStatusAfter {
                 TfrmQVEncounter* Page;
                 ~TStatusAfter() { Page->setActionStatus(nullptr, ForAllPatients); }
             } after{this};
             SignNotesForGroup();
         }},
        {actForAllPatients, "actForAllPatients", "Select all patients", [this] { ForAllPatientsExecute(); }},
        {actNewEncounter, "actNewEncounter", "New encounter input dialog",
         [this] {
             // The mode picks the editor. A false result, such as a cancelled visit dialog, clears
             // the encounters-created flag.
             actNewEncounter->setEnabled(false);
             SetEncountersCreated(ForAllPatients ? EditGroupEncounter(false) : EditPatientEncounter());
         }},
        {actEditEncounter, "actEditEncounter", "Edit encounter",
         [this] {
             // The editors' results are ignored here: cancelling an edit does not mean that the
             // encounters made earlier are gone, so FEncountersCreated stays as it was.
             actEditEncounter->setEnabled(false);
             if (ForAllPatients)
                 EditGroupEncounter(true);
             else
                 EditPatientEncounter();
             actEditEncounter->setEnabled(FEncountersCreated);
         }},
        {actIdentifyAdditionalSigner, "actIdentifyAdditionalSigner", "Select additional signers",
         [this] { IdentifyAdditionalSigners(); }},
        {acUpdateBasicEncounter, "acUpdateBasicEncounter", "Update Provider, location and visit date",
         [this] { UpdateBasicEncounter(); }},
        {acErase, "acErase", "Erase encounter data for selected patient(s)", [this] { EraseEncounters(); }},
        {acSpellCheck, "acSpellCheck", "Run spell checker", [this] { CheckFocusedNote(true); }},
        {acGrammarCheck, "acGrammarCheck", "Check grammar", [this] { CheckFocusedNote(false); }},
        {acSelectPatients, "acSelectPatients", "Add or delete patients", [this] { SelectPatientsExecute(); }},
        {acDebugView, "acDebugView", "Switch to Debug view",
         [this] { setLayout(acDebugView->isChecked() ? QStringLiteral("DEBUG") : QString()); }},
        {acBackToSelection, "acBackToSelection", "", [this] { BackToSelection(); }},
        {acStartOver, "acStartOver", "", [this] { DoStartOver(); }},
    };
    // The table is local to this function, so the connection keeps its own copy of the handler
    // instead of a reference into the table.
    for (const auto& a : actions) {
        a.Action->setObjectName(QString::fromLatin1(a.Name));
        a.Action->setToolTip(QString::fromLatin1(a.Hint));
        if (a.Handler)
            connect(a.Action, &QAction::triggered, this, [this, handler = a.Handler] { RunGuarded(this, handler); });
    }
    // A checkable action flips its check mark before it emits triggered, so the handlers of
    // actForAllPatients and acDebugView read the new state from isChecked().
    actForAllPatients->setCheckable(true);
    actForAllPatients->setEnabled(false);
    acDebugView->setCheckable(true);
    acSelectPatients->setVisible(false);
    // These need a note or an encounter to work on, and none exists when the page is built. Apply
    // enables them later.
    for (QAction* a : {actChangeNote, actSaveNoSig, actSignNote, actEditEncounter, actIdentifyAdditionalSigner})
        a->setEnabled(false);

    auto* menu = new QMenu(QStringLiteral("&Action"), this);
    menu->setObjectName(QStringLiteral("mmEncounter"));
    menu->addActions({acUpdateBasicEncounter, acErase, actForAllPatients});
    menu->addSeparator();
    menu->addActions({actNewNote, actChangeNote, acSpellCheck, acGrammarCheck});
    menu->addSeparator();
    menu->addActions({actNewEncounter, actEditEncounter});
    menu->addSeparator();
    menu->addActions({actSaveNoSig, actSignNote, actIdentifyAdditionalSigner});
    menu->addSeparator();
    menu->addActions({acBackToSelection, acStartOver, acSelectPatients, acDebugView});
    AddPageMenu(menu);
}

// Builds the context menu of one memo, owned by the memo and named after it, for example
// "popmemCommNote". The page's own actions are added as they are, so they are enabled and disabled
// here together with the main menu.
QMenu* TfrmQVEncounter::NewPopupMenu(QTextEdit* Memo, const QString& PasteCaption) {
    auto* menu = new QMenu(Memo);
    menu->setObjectName(QStringLiteral("pop") + Memo->objectName());
    menu->addAction(actForAllPatients);
    menu->addSeparator();
    menu->addActions({actNewNote, actChangeNote});
    QAction* changeTitle = menu->addAction(QStringLiteral("Change Title"));
    connect(changeTitle, &QAction::triggered, actChangeNote, &QAction::trigger);
    // "Change Title" is a second entry for actChangeNote under another caption. It forwards its
    // click and copies the enabled state whenever actChangeNote changes.
    connect(actChangeNote, &QAction::changed, changeTitle,
            [this, changeTitle] { changeTitle->setEnabled(actChangeNote->isEnabled()); });
    menu->addActions({actNewEncounter, actEditEncounter, acSpellCheck, acGrammarCheck, actSaveNoSig, actSignNote});
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("&Copy"));
    connect(copy, &QAction::triggered, Memo, &QTextEdit::copy);
    QAction* paste = menu->addAction(PasteCaption);
    // insertPlainText also works on a read-only memo, since that property stops just the user's
    // own editing. The test is what keeps text out of a locked note.
    connect(paste, &QAction::triggered, Memo, [Memo] {
        if (!Memo->isReadOnly())
            Memo->insertPlainText(QApplication::clipboard()->text());
    });
    Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport's coordinates, so it is the viewport that
    // maps it to the screen.
    connect(Memo, &QWidget::customContextMenuRequested, menu,
            [Memo, menu](const QPoint& At) { menu->popup(Memo->viewport()->mapToGlobal(At)); });
    return menu;
}

// Nests the splitters: the patient list on the left, and on the right the encounter data above the
// note, which is itself split into shared and individual text. The event handlers are connected
// last, once the widgets are in place.
void TfrmQVEncounter::BuildLayout() {
    auto* basic = new QHBoxLayout(pnlBasicEncounter);
    basic->addWidget(lblBasicEnct, 1);
    basic->addWidget(bbUpdate);

    auto* patientsLabel = new QLabel(QStringLiteral("Selected patients:"));
    patientsLabel->setObjectName(QStringLiteral("lblPatients"));
    patientsLabel->setBuddy(lstPatients);
    auto* left = new QVBoxLayout(pnlLeft);
    left->addWidget(patientsLabel);
    left->addWidget(lstPatients, 1);

    auto* encounter = new QVBoxLayout(pnlEncounter);
    encounter->addWidget(lblEnctInfo);
    encounter->addWidget(txtJOVData, 1);

    auto* patient = new QVBoxLayout(pnlPatient);
    patient->addWidget(lblPatient);
    // The patient panel and the note heading belong to the debug layout, and setLayout shows them.
    // UpdateNoteLabels reads the panel's hidden state to tell which layout is on.
    pnlPatient->hide();
    lblNote->hide();
    auto* baseNote = new QVBoxLayout(pnlBaseNote);
    baseNote->addWidget(lblBaseNoteInfo);
    baseNote->addWidget(memCommNote, 1);
    auto* individual = new QVBoxLayout(pnlSingleNote);
    individual->addWidget(lblIndvNoteInfo);
    individual->addWidget(memIndvNote, 1);
    splNote->addWidget(pnlBaseNote);
    splNote->addWidget(pnlSingleNote);
    // Extra height goes to the individual note, as the other pane has stretch factor 0. The two
    // splitters below likewise give their extra room to the second pane.
    splNote->setStretchFactor(1, 1);
    auto* noteLayout = new QVBoxLayout(pnlNote);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->addWidget(pnlPatient);
    noteLayout->addWidget(lblNote);
    noteLayout->addWidget(splNote, 1);

    auto* right = new QSplitter(Qt::Vertical);
    right->setObjectName(QStringLiteral("splEncounter"));
    right->addWidget(pnlEncounter);
    right->addWidget(pnlNote);
    right->setStretchFactor(1, 1);
    splPatients->addWidget(pnlLeft);
    splPatients->addWidget(right);
    splPatients->setStretchFactor(1, 1);

    auto* toolbar = new QHBoxLayout(pnlToolbar);
    // The button name is the action name with "act" cut off and "bb" put before it: actNewNote
    // gives bbNewNote.
    for (QAction* a : {actNewNote, actChangeNote, actNewEncounter, actEditEncounter, actSignNote, actSaveNoSig,
                       actIdentifyAdditionalSigner})
        toolbar->addWidget(ActionButton(a, QStringLiteral("bb") + a->objectName().mid(3)));
    FollowAction(ckbForAll, actForAllPatients);
    toolbar->addWidget(ckbForAll);
    toolbar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlBasicEncounter);
    layout->addWidget(splPatients, 1);
    layout->addWidget(pnlToolbar);

    NewPopupMenu(memCommNote, QStringLiteral("&Paste"));
    NewPopupMenu(memIndvNote, QStringLiteral("Paste"));
    // The encounter text is a display of the stored data and is never edited in place.
    SetMemoEditable(txtJOVData, false);
    for (QTextEdit* memo : {memCommNote, memIndvNote}) {
        memo->installEventFilter(this);
        // This fires for setPlainText and clear as well as for typing. Any change of the shared
        // memo drops the withheld mark, so code that loads text has to set the mark after the
        // text, as SetSharedMemoText does.
        connect(memo, &QTextEdit::textChanged, this, [this, memo] {
            if (memo == memCommNote)
                FSharedTextWithheld = false;
            UpdateSaveSignFromText();
        });
    }
    RestoreWrapWidth();
    // itemClicked comes from the mouse, not from selecting a row in code; code that chooses a row
    // therefore calls PatientRowClicked itself.
    connect(lstPatients, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* Row) { RunGuarded(this, [this, Row] { PatientRowClicked(Row); }); });
}

// Losing the focus is the moment a memo's text is stored, and gaining it refreshes Save and Sign.
// The event is passed on in every case, so the memo still handles its focus as usual.
bool TfrmQVEncounter::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::FocusOut) {
        if (Watched == memCommNote)
            LeaveCommonNote();
        else if (Watched == memIndvNote)
            LeaveIndividualNote();
    } else if (Event->type() == QEvent::FocusIn && (Watched == memCommNote || Watched == memIndvNote)) {
        UpdateSaveSignFromText();
    }
    return TfrmPage::eventFilter(Watched, Event);
}

void TfrmQVEncounter::RestoreWrapWidth() {
    for (QTextEdit* memo : {memCommNote, memIndvNote})
        LimitEditWidth(memo, kWrapColumns);
}

// Does nothing while there is no main window. The callers that report a changed flag set it before
// they call this, so that the main window finds the new state on the page.
void TfrmQVEncounter::TellMainWindow(int Msg) {
    if (TForm* main = MainForm())
        SendMessage(main, Msg, 0, 0);
}

// A state without a value leaves its action alone; a rule thus sets just the actions it is about.
// With SignNote false and the rest empty, Sign is disabled and the other eight keep their state.
void TfrmQVEncounter::Apply(const TPageActionStates& S) {
    const std::pair<QAction*, const std::optional<bool>&> actions[] = {
        {actNewNote, S.NewNote},
        {actChangeNote, S.ChangeNote},
        {actSaveNoSig, S.SaveNoSig},
        {actSignNote, S.SignNote},
        {actNewEncounter, S.NewEncounter},
        {actEditEncounter, S.EditEncounter},
        {actIdentifyAdditionalSigner, S.IdentifyAdditionalSigner},
        {acErase, S.Erase},
        {acUpdateBasicEncounter, S.UpdateBasicEncounter},
    };
    for (const auto& [action, state] : actions)
        if (state)
            action->setEnabled(*state);
}

// The snapshot the action rules work from. Its last number is the count of patients whose note has
// status 3: with five patients, two of them unsigned, it is 3.
TPageState TfrmQVEncounter::State() const {
    const std::vector<TPatientData*> patients = Patients();
    return {FNotesCreated, FEncountersCreated, FBasicEncounterCreated, static_cast<int>(patients.size()),
            static_cast<int>(patients.size()) - UnsignedCount()};
}

// The pointers are borrowed from the list, which keeps ownership, so they must not be kept beyond
// a change of the list. Without a list the result is empty, which lets callers loop without a
// test.
std::vector<TPatientData*> TfrmQVEncounter::Patients() const {
    std::vector<TPatientData*> patients;
    if (_PtList)
        for (const auto& data : *_PtList)
            patients.push_back(data.get());
    return patients;
}

// Status 3 is the one value that counts as signed here and in ShowPatient; any other counts as
// unsigned.
int TfrmQVEncounter::UnsignedCount() const {
    int count = 0;
    for (const TPatientData* data : Patients())
        if (data->PtNote.SignStatus != 3)
            ++count;
    return count;
}

// The flag is set first because both the rule and the main window's message handler may depend on
// it. SetEncountersCreated keeps the same order.
void TfrmQVEncounter::SetNotesCreated(bool Value) {
    FNotesCreated = Value;
    Apply(NotesCreatedStates(Value));
    TellMainWindow(UM_QVNOTES_CREATED);
}

void TfrmQVEncounter::SetEncountersCreated(bool Value) {
    FEncountersCreated = Value;
    Apply(EncountersCreatedStates(Value));
    TellMainWindow(UM_QVENCOUNTERS_CREATED);
}

// The rule also looks at FNotesCreated, so when both flags change the notes flag has to be set
// before this call, as DoStartOver does. No message goes to the main window.
void TfrmQVEncounter::SetBasicEncounterCreated(bool Value) {
    FBasicEncounterCreated = Value;
    Apply(BasicEncounterCreatedStates(Value, FNotesCreated));
}

TPatientData* TfrmQVEncounter::GetPatientData(const TPatient* APatient) const {
    return APatient ? FindPatientData(APatient->DFN()) : nullptr;
}

// The row holds the DFN and not a pointer, so it cannot point at freed data once the patient list
// changes. The result can be null, and callers test for it.
TPatientData* TfrmQVEncounter::RowData(const QListWidgetItem* Row) const {
    return Row ? FindPatientData(Row->data(Qt::UserRole).toString()) : nullptr;
}

// Gives a patient just when exactly one row is selected; with none or several there is no single
// patient to name.
TPatientData* TfrmQVEncounter::SelectedRowData() const {
    const QList<QListWidgetItem*> chosen = lstPatients->selectedItems();
    return chosen.size() == 1 ? RowData(chosen.first()) : nullptr;
}

// Group mode yields null even if the group consists of one selected row.
TPatientData* TfrmQVEncounter::ChosenData() const {
    return ForAllPatients ? nullptr : SelectedRowData();
}

// Keeps the list as a borrowed pointer and rebuilds the rows; null empties the page's list.
void TfrmQVEncounter::LoadPatientList(TPatientList* List) {
    _PtList = List;
    lstPatients->clear();
    for (const TPatientData* data : Patients()) {
        auto* row = new QListWidgetItem(data->Patient().Name(), lstPatients);
        row->setData(Qt::UserRole, data->Patient().DFN());
    }
    // Finding the last patient counts as a click on his row and so ends group mode. Callers that
    // want group mode must set it after loading.
    SelectPatientByDFN(LastPatientDFN);
}

QString TfrmQVEncounter::ChosenPatientDFN() const {
    const TPatientData* data = ChosenData();
    return data ? data->Patient().DFN() : QString();
}

// An empty DFN selects nothing. The loop does not stop at the first match, so if two rows had the
// same DFN the last one would stay selected.
void TfrmQVEncounter::SelectPatientByDFN(const QString& DFN) {
    if (DFN.isEmpty())
        return;
    for (int i = 0; i < lstPatients->count(); ++i) {
        QListWidgetItem* row = lstPatients->item(i);
        if (row->data(Qt::UserRole).toString() != DFN)
            continue;
        if (!RowData(row)) {
            ShowMessageBox(QStringLiteral("NOTE: No patient assigned to item ") + QString::number(i),
                           QStringLiteral("Selecting Patient"), MB_OK | MB_ICONWARNING);
            continue;
        }
        // Making the row current does not emit itemClicked, so the click's work is called
        // directly.
        lstPatients->setCurrentItem(row);
        PatientRowClicked(row);
    }
}

void TfrmQVEncounter::showEvent(QShowEvent* Event) {
    TfrmPage::showEvent(Event);
    // The main window coming back from the task bar shows the page as it was.
    if (Event->spontaneous())
        return;
    RunGuarded(this, [this] {
        // Locked before anything is loaded: the Leave functions skip read-only memos, so text left
        // over from an earlier showing of the page is not written into a patient's note. Loading
        // unlocks what may be edited.
        SetMemoEditable(memCommNote, false);
        SetMemoEditable(memIndvNote, false);
        SetMemoEditable(txtJOVData, false);
        LoadPatientList(_PtList);
        ShowBasicEncounter();
        const int count = lstPatients->count();
        // More than one patient starts in group mode, even if loading the list has just selected
        // the last patient. A single patient is shown as if his row had been clicked. An empty
        // list goes through doForAll with the mode as it stands.
        if (count > 1) {
            actForAllPatients->setChecked(true);
            ForAllPatients = true;
        }
        if (count == 1) {
            lstPatients->setCurrentRow(0);
            PatientRowClicked(lstPatients->item(0));
        } else {
            doForAll(ForAllPatients);
        }
        TellMainWindow(UM_QVMENU);
        // Widens the page if the encounter line or the toolbar would not fit; a wider page keeps
        // its size.
        if (width() < getMinWidth())
            resize(getMinWidth(), height());
        setActionStatus(nullptr, ForAllPatients);
    });
}

// The background comes from the application's palette, not from the memo's, because the memo's own
// Base color may already be the gray set by an earlier call.
void TfrmQVEncounter::SetMemoEditable(QTextEdit* Memo, bool Editable) {
    Memo->setEnabled(Editable);
    Memo->setReadOnly(!Editable);
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
    Memo->setPalette(palette);
}

// Differs means that the patients' shared texts are not the same. It is set after the text because
// setPlainText triggers the textChanged handler, which clears the mark.
void TfrmQVEncounter::SetSharedMemoText(const QStringList& Text, bool Differs) {
    memCommNote->setPlainText(Text.join(u'\n'));
    FSharedTextWithheld = Differs;
}

// Writes the shared memo to each selected patient in group mode, otherwise to the one chosen.
// While the withheld mark is set the memo does not stand for what the patients have, and storing
// it would overwrite their differing texts. The first edit clears the mark, and from then on what
// the memo shows replaces the text of all.
void TfrmQVEncounter::LeaveCommonNote() {
    if (!memCommNote->isEnabled() || memCommNote->isReadOnly() || FSharedTextWithheld)
        return;
    const QStringList text = MemoLines(memCommNote);
    if (ForAllPatients) {
        for (const auto& data : SelectedPatients)
            StoreCommonText(data->PtNote, text);
    } else if (TPatientData* data = SelectedRowData()) {
        StoreCommonText(data->PtNote, text);
    }
}

// Group mode clears and locks this memo while FIndividualNoteDFN still names the last patient
// shown; without the read-only test his text would be replaced by nothing.
void TfrmQVEncounter::LeaveIndividualNote() {
    if (memIndvNote->isReadOnly())
        return;
    // The patient the memo shows: by a row's click the list has already chosen the next one.
    if (TPatientData* data = FindPatientData(FIndividualNoteDFN))
        StoreIndividualText(data->PtNote, MemoLines(memIndvNote));
}

// When the shared memo does not have the focus, the individual note is checked. WordSpellCheck
// works on a copy of the text, and the memo is rewritten just when it returns true, because
// setPlainText also discards the undo history.
void TfrmQVEncounter::CheckFocusedNote(bool Spell) {
    QTextEdit* memo = memCommNote->hasFocus() ? memCommNote : memIndvNote;
    QString text = memo->toPlainText();
    if (!text.isEmpty() && WordSpellCheck(text, Spell))
        memo->setPlainText(text);
}

// Both calls test for themselves whether their memo may be stored, so this can be called in either
// mode. It must run before ForAllPatients changes, as LeaveCommonNote chooses its patients by that
// flag.
void TfrmQVEncounter::StoreEditorTexts() {
    LeaveCommonNote();
    LeaveIndividualNote();
}

// Looks at the texts alone and overrides what Apply has set for these two actions. Whichever runs
// last wins, so code that loads memos applies its action states afterwards.
void TfrmQVEncounter::UpdateSaveSignFromText() {
    const bool text = NoteTextsNotBlank(memCommNote->toPlainText(), memIndvNote->toPlainText());
    actSignNote->setEnabled(text);
    actSaveNoSig->setEnabled(text);
}

// Brings the list, labels, memos and actions in line with the mode; the caller sets
// ForAllPatients. Group mode shows what the patients have in common, the other mode starts with no
// patient chosen and waits for a click on a row.
void TfrmQVEncounter::doForAll(bool aGroup) {
    // This call does not store an empty shared memo, so it cannot blank the patients' shared text.
    if (!memCommNote->isReadOnly() && !memCommNote->toPlainText().isEmpty())
        LeaveCommonNote();
    LeaveIndividualNote();
    // Set before selectAll, since a list in single selection cannot hold all rows selected.
    lstPatients->setSelectionMode(aGroup ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    pnlSingleNote->setVisible(!aGroup);
    const TPageState state = State();
    if (aGroup) {
        lstPatients->selectAll();
        const TNoteLabels labels = GroupNoteLabels(CurrentNoteRec.NoteIEN > 0, CurrentNoteRec.TitleName);
        lblBaseNoteInfo->setText(labels.BaseNoteInfo);
        lblIndvNoteInfo->setText(labels.IndvNoteInfo);
        lblEnctInfo->setText(QStringLiteral("Encounter data for all patients"));
        lblPatient->setText(QStringLiteral("Data shared by all patients"));
        txtJOVData->setPlainText(GroupEncounterSummary());
        std::vector<const TEditNoteRec*> notes;
        for (const TPatientData* data : Patients())
            notes.push_back(&data->PtNote);
        // Compares the shared texts of all notes. The Differs result goes into the memo's withheld
        // mark, which protects the texts until the user types.
        const TSharedText shared = SharedTextOf(notes);
        SetSharedMemoText(shared.Text, shared.Differs);
        memIndvNote->clear();
        SetMemoEditable(memIndvNote, false);
        // The shared text opens for editing once a note exists, meaning NoteIEN is at least 1, and
        // until the notes are signed.
        SetMemoEditable(memCommNote, !FNotesSigned && CurrentNoteRec.NoteIEN >= 1);
    } else {
        lstPatients->clearSelection();
        lblPatient->setText(QStringLiteral("Patient: not selected"));
        SetMemoEditable(memCommNote, false);
        SetMemoEditable(memIndvNote, false);
        txtJOVData->clear();
    }
    // Comes after the texts are loaded, because each change of a memo has already set Save and
    // Sign from the text alone.
    Apply(ModeActionStates(state, aGroup));
}

// Sets the flag, the check mark and the selection, but leaves memos, labels and the other actions
// as they are; doForAll is what refreshes those. setChecked does not emit triggered, so
// ForAllPatientsExecute does not run. processEvents brings the selection to the screen at once,
// and it also handles other waiting events.
void TfrmQVEncounter::forceAll() {
    ForAllPatients = true;
    lstPatients->setSelectionMode(QAbstractItemView::MultiSelection);
    lstPatients->selectAll();
    actForAllPatients->setChecked(true);
    QApplication::processEvents();
}

void TfrmQVEncounter::ForAllPatientsExecute() {
    // The memos are stored under the mode they were typed in: stored after the switch, the
    // group's text would reach only the current row's patient.
    StoreEditorTexts();
    ForAllPatients = actForAllPatients->isChecked();
    doForAll(ForAllPatients);
}

// Shows one patient, whether the user clicked or code chose the row. The order matters: the memos
// are stored under the old mode, then the mode changes, then ShowPatient overwrites them. A row
// without patient data changes nothing.
void TfrmQVEncounter::PatientRowClicked(QListWidgetItem* Row) {
    TPatientData* data = RowData(Row);
    if (!data)
        return;
    if (ForAllPatients) {
        // A click in group mode leaves it; the texts shown so far are stored first.
        StoreEditorTexts();
    } else {
        LeaveIndividualNote();
    }
    ForAllPatients = false;
    actForAllPatients->setChecked(false);
    lstPatients->setSelectionMode(QAbstractItemView::SingleSelection);
    // In group mode all rows are selected, so the click itself may have deselected this one.
    // Clearing and selecting again leaves exactly the clicked row chosen.
    lstPatients->clearSelection();
    Row->setSelected(true);
    ShowPatient(*data);
    pnlSingleNote->show();
    // The height set through SetBaseNoteHeight wins; without one the shared text gets a third of
    // the note area, for example 200 of 600 pixels. It is applied after the individual pane is
    // shown, as a hidden pane takes no room in the splitter.
    const int height = FBaseNoteHeight > 0 ? FBaseNoteHeight : pnlNote->height() / 3;
    SetPaneExtent(pnlBaseNote, height);
}

// Overwrites all three memos, so the caller must have stored their texts first. It also makes this
// patient the program's current one; the pointer refers into Data and is good as long as Data
// exists.
void TfrmQVEncounter::ShowPatient(TPatientData& Data) {
    txtJOVData->clear();
    memCommNote->clear();
    memIndvNote->clear();
    Patient = &Data.Patient();
    txtJOVData->setPlainText(Data.JOVSummary());
    // One patient's text cannot differ from itself, so nothing is withheld. The shared text is
    // still locked below, because it is edited in group mode.
    SetSharedMemoText(Data.PtNote.GenLines, false);
    memIndvNote->setPlainText(Data.PtNote.PtLines.join(u'\n'));
    // Names the owner of the text now in the individual memo, which LeaveIndividualNote needs once
    // the list has moved on.
    FIndividualNoteDFN = Data.Patient().DFN();
    UpdateNoteLabels(Data, true);
    SetMemoEditable(memCommNote, false);
    SetMemoEditable(memIndvNote, Data.PtNote.NoteIEN >= 1 && Data.PtNote.SignStatus != 3);
    // Has to follow the loading of the memos, whose change handler would otherwise leave Save and
    // Sign enabled by the text alone.
    setActionStatus(&Data, false);
}

void TfrmQVEncounter::UpdateNoteLabels(const TPatientData& Data, bool WithEncounter) {
    const QString name = Data.Patient().Name();
    const TNoteLabels labels = PatientNoteLabels(name, Data.PtNote);
    // isHidden tells whether the panel was switched off itself. isVisible would also be false
    // while the whole page is not shown, and the debug layout would be missed.
    if (!pnlPatient->isHidden()) {
        const QString t = NoteTitleText(Data.PtNote);
        lblBaseNoteInfo->setText(t);
        lblIndvNoteInfo->setText(t);
        lblIndvNoteInfo->hide();
    } else {
        lblBaseNoteInfo->setText(labels.BaseNoteInfo);
        lblIndvNoteInfo->setText(labels.IndvNoteInfo);
    }
    // Without WithEncounter the heading of the encounter data stays, for a caller that changed
    // just the note.
    if (WithEncounter)
        lblEnctInfo->setText(QStringLiteral("Encounter data for ") + name);
    lblPatient->setText(PatientLabel(name));
    lblNote->setVisible(!pnlPatient->isHidden());
}

// Without a patient the rule gets no chosen patient and decides from the page's state and the
// mode. With one, it also sees his sign status and whether he has encounter data.
void TfrmQVEncounter::setActionStatus(TPatientData* aData, bool aGroup) {
    std::optional<TChosenPatient> chosen;
    if (aData)
        chosen = TChosenPatient{aData->PtNote.SignStatus, aData->JOVData->HasData()};
    Apply(ActionStatus(State(), chosen, aGroup));
}

// Without an encounter all three values are shown as missing, and so is a provider of 0.
void TfrmQVEncounter::ShowBasicEncounter() {
    QString provider, location, date;
    if (Encounter) {
        if (Encounter->Provider() > 0)
            provider = SafeEntryDisplayName(QString::number(Encounter->Provider()), QStringLiteral("200"));
        location = Encounter->LocationName();
        date = FormatTBDateTime(QStringLiteral("mm/dd/yyyy hh:nn"), Encounter->DateTime());
    }
    lblBasicEnct->setText(QStringLiteral("Provider: ") + Missing(provider) + QStringLiteral("  Location: ") +
                          Missing(location) + QStringLiteral("  Date: ") + Missing(date));
    // The minimum width depends on the length of the new text, so it is set after the label.
    setMinimumWidth(getMinWidth());
    QApplication::processEvents();
}

// Opens the visit dialog for the chosen patient, or in group mode for whoever is current.
// Cancelling clears the basic-encounter flag and leaves the line as it was.
void TfrmQVEncounter::UpdateBasicEncounter() {
    acUpdateBasicEncounter->setEnabled(false);
    if (TPatientData* data = ChosenData())
        Patient = &data->Patient();
    const bool confirmed = ShowVisitDialog(0, false, 0, 0);
    if (confirmed)
        ShowBasicEncounter();
    SetBasicEncounterCreated(confirmed);
    // Has the last word over the rule just applied. After a cancel the action is enabled again;
    // after a confirmed dialog it stays enabled just in group mode while no notes exist.
    acUpdateBasicEncounter->setEnabled((!FNotesCreated && ForAllPatients) || !FBasicEncounterCreated);
}

// Works on the selected rows, which after a switch to group mode are all patients. Any answer but
// Yes leaves the data alone. The display is rebuilt afterwards from what is left in the data.
void TfrmQVEncounter::EraseEncounters() {
    if (ShowMessageBox(QStringLiteral("You are about to erase encounter data for selected patients, Continue? "),
                       QStringLiteral("Confirm Data Erase"), MB_YESNO | MB_ICONQUESTION) != mrYes)
        return;
    for (QListWidgetItem* row : lstPatients->selectedItems())
        if (TPatientData* data = RowData(row))
            data->EraseJOVData();
    if (ForAllPatients)
        txtJOVData->setPlainText(GroupEncounterSummary());
    else if (TPatientData* data = ChosenData())
        txtJOVData->setPlainText(data->JOVSummary());
}

namespace {

// The encounter editor's two refusals.
void EncounterRefused(TJOVData& Data) {
    // Called after EncounterEntryAllowed has said no. If the date is not in the future, the
    // remaining reason is that entry is disabled.
    const QString why = EncounterEntry().IsFutureEncounter(Data)
                            ? QStringLiteral("the encounter date is in the future.")
                            : QStringLiteral("encounter entry has been disabled.");
    ShowMessageBox(QStringLiteral("You can not edit encounter information because ") + why,
                   QStringLiteral("Can not edit encounter"), MB_OK | MB_ICONWARNING);
}

} // namespace

// Serves both New and Edit in single mode. The editor works on the shared editing data, filled
// from the patient's own. Returns true if EditEncounter reported a save; no patient, a cancelled
// visit dialog and a refusal return false.
bool TfrmQVEncounter::EditPatientEncounter() {
    TPatientData* data = ChosenData();
    if (!data) {
        ShowMessageBox(QStringLiteral("Please select patient before creating a new encounter!"),
                       QStringLiteral("New Encounter"), MB_OK);
        return false;
    }
    if (Encounter->NeedVisit() && !ShowVisitDialog(0, false, 0, 0))
        return false;
    ShowBasicEncounter();
    lblEnctInfo->setText(QStringLiteral("Encounter data for ") + data->Patient().Name());
    // Enabled but still read-only: the text can be scrolled and selected, not typed into.
    txtJOVData->setEnabled(true);
    Patient = &data->Patient();
    // One visit per patient: his own category, as his note has it.
    const QChar groupCategory = Encounter->VisitCategory();
    // A group category of E holds for each patient. Otherwise it is worked out from the location
    // and from whether he is an inpatient, so two patients of one group can get different
    // categories.
    const QChar category = groupCategory == u'E'
                               ? QChar(u'E')
                               : ServiceCategoryFor(u'A', Encounter->Location(), data->Patient().Inpatient());
    Encounter->SetVisitCategory(category);
    data->JOVData->SetPatientName(data->Patient().Name());
    bool saved = false;
    if (EncounterEntry().EncounterEntryAllowed(*data->JOVData)) {
        TJOVData* editing = EncounterEntry().EncounterData();
        data->JOVData->CopyJOVData(*editing);
        // Set after the copy, which brings along the category stored with the patient's data.
        editing->SetVisitCategory(category);
        saved = EncounterEntry().EditEncounter(*editing, false);
    } else {
        EncounterRefused(*data->JOVData);
    }
    // The patient's category was lent to the shared Encounter for this edit. Putting the group's
    // back, also after a refusal, lets the next patient start from the group's value and not from
    // this patient's.
    Encounter->SetVisitCategory(groupCategory);
    if (saved) {
        txtJOVData->setPlainText(data->JOVSummary());
        data->JOVData->SetNoteIEN(data->PtNote.NoteIEN);
    }
    FocusSafely(memCommNote);
    return saved;
}

// Edits one encounter for the whole group, using the first patient's data as the carrier. Edit
// true starts from his items, false from an empty encounter. Returns true if EditEncounter
// reported a save.
bool TfrmQVEncounter::EditGroupEncounter(bool Edit) {
    TJOVData* editing = EncounterEntry().EncounterData();
    if (!editing) {
        ShowMessageBox(QStringLiteral("No Base JOV found..."), QStringLiteral("Quorvel"), MB_OK | MB_ICONERROR);
        return false;
    }
    const std::vector<TPatientData*> patients = Patients();
    const bool anyData =
        std::any_of(patients.begin(), patients.end(), [](const TPatientData* d) { return d->JOVData->HasData(); });
    // Asked if even one patient has data, and for Edit as well as for a new encounter. Any answer
    // but Yes ends here, before anything is changed.
    if (anyData &&
        ShowMessageBox(QStringLiteral("Creating encounter for group patients will erase all patients current encounter "
                                      "data, Continue? "),
                       QStringLiteral("Confirm Data Erase"), MB_YESNO | MB_ICONINFORMATION) != mrYes)
        return false;
    if (Encounter->NeedVisit() && !ShowVisitDialog(0, false, 0, 0))
        return false;
    // Must come before front(), which is undefined on an empty vector.
    if (patients.empty())
        return false;
    TPatientData& first = *patients.front();
    Patient = &first.Patient();
    // The first patient's record carries the group's caption during the edit, for example "Group
    // of 4 Patients". His name and note number are kept here and put back at the end, saved or
    // not.
    const QString keptName = first.JOVData->PatientName();
    const qint64 keptNote = first.JOVData->NoteIEN();
    ShowBasicEncounter();
    lblEnctInfo->setText(QStringLiteral("Encounter Data for all patients"));
    txtJOVData->clear();
    // Worked out as for patients who are not inpatients, since one value has to serve the group.
    // It stays on Encounter after the edit and is what EditPatientEncounter later takes as the
    // group's category.
    Encounter->SetVisitCategory(Encounter->VisitCategory() == u'E'
                                    ? QChar(u'E')
                                    : ServiceCategoryFor(u'A', Encounter->Location(), false));
    first.JOVData->SetPatientName(QStringLiteral("Group of %1 Patients").arg(lstPatients->count()));
    bool saved = false;
    if (EncounterEntry().EncounterEntryAllowed(*first.JOVData)) {
        // A new group encounter starts empty; the first patient keeps his own items, so that the
        // group save erases them from his visit.
        if (Edit)
            first.JOVData->CopyJOVData(*editing);
        else
            editing->Clear();
        editing->SetPatientName(first.JOVData->PatientName());
        saved = EncounterEntry().EditEncounter(*editing, ForAllPatients);
    } else {
        EncounterRefused(*first.JOVData);
    }
    first.JOVData->SetPatientName(keptName);
    first.JOVData->SetNoteIEN(keptNote);
    FocusSafely(memCommNote);
    // The text was cleared before the edit, so it is filled again after a cancel or a refusal too.
    txtJOVData->setPlainText(GroupEncounterSummary());
    txtJOVData->setEnabled(true);
    return saved;
}

// Remembers the patient for the next loading of the list, or nobody when leaving from group mode.
// With no row chosen in single mode the earlier one is kept. The flag is reset last, since it
// decides which of these applies.
void TfrmQVEncounter::BackToSelection() {
    if (ForAllPatients)
        LastPatientDFN.clear();
    else if (const QString dfn = ChosenPatientDFN(); !dfn.isEmpty())
        LastPatientDFN = dfn;
    ForAllPatients = false;
    if (auto* main = qobject_cast<TfrmQVMainFrame*>(MainForm()))
        main->SwitchTo(main->SelectionPage());
}

void TfrmQVEncounter::SelectPatientsExecute() {
    ShowPatientSelectorModal(acDebugView->isChecked() ? QStringLiteral("DEBUG") : QString());
    // The dialog can change the selected patients, so the rows are built anew. The check mark is
    // read after this, because choosing the last patient's row again would have ended group mode.
    LoadPatientList(&SelectedPatients);
    if (actForAllPatients->isChecked())
        lstPatients->selectAll();
    TellMainWindow(UM_QVMENU);
}

// Takes a layout name, unlike QWidget::setLayout, whose name it shares. Exactly "DEBUG" turns the
// debug layout on; anything else, the empty string included, gives the normal one. The headings
// get their new wording at the next UpdateNoteLabels.
void TfrmQVEncounter::setLayout(const QString& aLayout) {
    FLayout = aLayout;
    const bool debug = aLayout == QStringLiteral("DEBUG");
    pnlPatient->setVisible(debug);
    lblNote->setVisible(debug);
    lblIndvNoteInfo->setVisible(!debug);
    QFont bold = lblBasicEnct->font();
    bold.setBold(!debug);
    lblBasicEnct->setFont(bold);
    for (QTextEdit* memo : {txtJOVData, memCommNote, memIndvNote})
        memo->setFrameShape(debug ? QFrame::StyledPanel : QFrame::Box);
}

// The wider of the encounter line with its button and the toolbar. Seven buttons of 100 pixels and
// a check box of 80 need 12 + 7 * 106 + 86 = 840. isHidden is used so that the sum is also right
// before the page is shown; isVisible would then leave out every button.
int TfrmQVEncounter::getMinWidth() const {
    const int basic = lblBasicEnct->fontMetrics().horizontalAdvance(lblBasicEnct->text()) + bbUpdate->width() + 32;
    int buttons = 12;
    for (QWidget* child : pnlToolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            buttons += child->sizeHint().width() + 6;
    return qMax(basic, buttons);
}

// Changes just the point size of each font, so the bold face set by setLayout is kept.
void TfrmQVEncounter::SetFontSize(int FontSize) {
    TfrmPage::SetFontSize(FontSize);
    for (QWidget* w : {static_cast<QWidget*>(lblBasicEnct), static_cast<QWidget*>(bbUpdate),
                       static_cast<QWidget*>(txtJOVData), static_cast<QWidget*>(memCommNote),
                       static_cast<QWidget*>(memIndvNote)}) {
        QFont f = w->font();
        f.setPointSize(FontSize);
        w->setFont(f);
    }
    // Measured after the new size is in place: a line height of 16 gives bars 40 pixels high.
    const int lineHeight = StandardLineHeight();
    pnlBasicEncounter->setFixedHeight(lineHeight + 24);
    pnlToolbar->setFixedHeight(lineHeight + 24);
    const int buttonWidth = fontMetrics().horizontalAdvance(QStringLiteral("New Encounter...")) + 8;
    for (QPushButton* button : pnlToolbar->findChildren<QPushButton*>())
        button->setMinimumWidth(buttonWidth);
    ckbForAll->setMinimumWidth(ckbForAll->fontMetrics().horizontalAdvance(ckbForAll->text()) + 32);
    // The wrap limit counts columns, so its width has to be worked out again for the new font.
    RestoreWrapWidth();
}

// The value is kept as well as applied, because PatientRowClicked sizes the pane again at each
// click. A value of 0 or less makes it fall back to a third of the note area.
void TfrmQVEncounter::SetBaseNoteHeight(int Value) {
    FBaseNoteHeight = Value;
    SetPaneExtent(pnlBaseNote, Value);
}

// Empties the page and the shared state behind it, then returns to the patient selection.
// StartOverNotes runs while the selected patients still exist; clearing them makes pointers to
// their data invalid, so the page lets go of its list right after.
void TfrmQVEncounter::DoStartOver() {
    StartOverNotes();
    SelectedPatients.clear();
    if (Changes)
        Changes->Clear();
    LoadPatientList(nullptr);
    txtJOVData->clear();
    memCommNote->clear();
    memIndvNote->clear();
    LastPatientDFN.clear();
    ForAllPatients = false;
    StartedOver = true;
    // The notes flag goes first, as the rule in SetBasicEncounterCreated reads it. The first two
    // calls also tell the main window.
    SetNotesCreated(false);
    SetEncountersCreated(false);
    SetBasicEncounterCreated(false);
    FNotesSigned = false;
    lblBaseNoteInfo->setText(QStringLiteral("Progress note: content shared by all patients"));
    lblIndvNoteInfo->setText(QStringLiteral("Progress note: content for individual patient"));
    ClearEditNoteRec(CurrentNoteRec);
    CurrentNoteRec = TEditNoteRec{};
    // The encounter object stays and is emptied, so other holders of the pointer see a blank
    // encounter. The encounter data being edited is treated the same way below, if there is any.
    if (Encounter)
        Encounter->Clear();
    if (TJOVData* edited = CurrentEncounterData())
        edited->Clear();
    if (auto* main = qobject_cast<TfrmQVMainFrame*>(MainForm()))
        main->SwitchTo(main->SelectionPage());
}

