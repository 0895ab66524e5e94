#include "fQV_Encounter.h"

#include "SplitterPanes.h"
#include "fQV_MainFrame.h"
#include "fQV_PtSel.h"
#include "uQV_Messages.h"

#include "controls/ActionButton.h"
#include "controls/uQV_Utils.h"
#include "data/oQV_PtData.h"
#include "data/uCore.h"
#include "platform/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kBaseNoteInfo = QStringLiteral("Progress note: content shared by all patients");
const QString kIndvNoteInfo = QStringLiteral("Progress note: content for individual patient");

} // namespace

TfrmQVEncounter::TfrmQVEncounter(TComponent* AOwner, QWidget* Parent)
    : TfrmPage(AOwner, Parent),
      actForAllPatients(new QAction(QStringLiteral("For All &Patients"), this)),
      acSelectPatients(new QAction(QStringLiteral("Select Patients"), this)),
      acDebugView(new QAction(QStringLiteral("Debug View"), this)),
      pnlLeft(new QWidget),
      lstPatients(new QListWidget),
      splPatients(new QSplitter(Qt::Horizontal)),
      pnlNote(new QWidget),
      pnlBaseNote(new QWidget),
      lblBaseNoteInfo(new QLabel(kBaseNoteInfo)),
      lblIndvNoteInfo(new QLabel(kIndvNoteInfo)) {
    SetName(QStringLiteral("frmQVEncounter"));
    setWindowTitle(QStringLiteral("Quorvel/Encounters"));
    actForAllPatients->setObjectName(QStringLiteral("actForAllPatients"));
    actForAllPatients->setCheckable(true);
    actForAllPatients->setEnabled(false);
    acSelectPatients->setObjectName(QStringLiteral("acSelectPatients"));
    acSelectPatients->setVisible(false);
    acDebugView->setObjectName(QStringLiteral("acDebugView"));
    acDebugView->setCheckable(true);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlNote->setObjectName(QStringLiteral("pnlNote"));
    pnlBaseNote->setObjectName(QStringLiteral("pnlBaseNote"));
    splPatients->setObjectName(QStringLiteral("splPatients"));
    lstPatients->setObjectName(QStringLiteral("lstPatients"));

    auto* patientsLabel = new QLabel(QStringLiteral("Selected patients:"));
    patientsLabel->setBuddy(lstPatients);
    auto* left = new QVBoxLayout(pnlLeft);
    left->addWidget(patientsLabel);
    left->addWidget(lstPatients, 1);
    auto* forAll = new QCheckBox;
    FollowAction(forAll, actForAllPatients);
    left->addWidget(forAll);

    auto* baseNote = new QVBoxLayout(pnlBaseNote);
    baseNote->addWidget(lblBaseNoteInfo);
    auto* individualNote = new QWidget;
    auto* individual = new QVBoxLayout(individualNote);
    individual->addWidget(lblIndvNoteInfo);
    auto* notes = new QSplitter(Qt::Vertical);
    notes->addWidget(pnlBaseNote);
    notes->addWidget(individualNote);
    notes->setStretchFactor(1, 1);
    auto* noteLayout = new QVBoxLayout(pnlNote);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->addWidget(notes);

    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(new QWidget); // the encounter summary
    right->addWidget(pnlNote);
    right->setStretchFactor(0, 1);
    splPatients->addWidget(pnlLeft);
    splPatients->addWidget(right);
    splPatients->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splPatients);
}

void TfrmQVEncounter::TellMainWindow(int Msg) {
    if (TForm* main = MainForm())
        SendMessage(main, Msg, 0, 0);
}

void TfrmQVEncounter::SetNotesCreated(bool Value) {
    FNotesCreated = Value;
    TellMainWindow(UM_QVNOTES_CREATED);
}

void TfrmQVEncounter::SetEncountersCreated(bool Value) {
    FEncountersCreated = Value;
    TellMainWindow(UM_QVENCOUNTERS_CREATED);
}

void TfrmQVEncounter::SetPatientList(TPatientList* List) {
    _PtList = List;
    lstPatients->clear();
    if (!List)
        return;
    for (const auto& data : *List) {
        auto* row = new QListWidgetItem(data->Patient().Name(), lstPatients);
        row->setData(Qt::UserRole, data->Patient().DFN());
    }
}

QString TfrmQVEncounter::ChosenPatientDFN() const {
    const QList<QListWidgetItem*> chosen = lstPatients->selectedItems();
    return chosen.size() == 1 ? chosen.first()->data(Qt::UserRole).toString() : QString();
}

void TfrmQVEncounter::doForAll(bool Value) {
    ForAllPatients = Value;
    if (Value)
        lstPatients->selectAll();
}

void TfrmQVEncounter::setLayout(const QString& aLayout) {
    FLayout = aLayout;
}

int TfrmQVEncounter::getMinWidth() const {
    return pnlLeft->minimumSizeHint().width() + pnlNote->minimumSizeHint().width();
}

void TfrmQVEncounter::SetBaseNoteHeight(int Value) {
    FBaseNoteHeight = Value;
    SetPaneExtent(pnlBaseNote, Value);
}

void TfrmQVEncounter::DoStartOver() {
    // Notes of the group are finished first once the page creates them.
    CloseGroupNotes(false);
    SelectedPatients.clear();
    if (Changes)
        Changes->Clear();
    SetPatientList(nullptr);
    LastPatientDFN.clear();
    ForAllPatients = false;
    StartedOver = true;
    SetNotesCreated(false);
    SetEncountersCreated(false);
    lblBaseNoteInfo->setText(kBaseNoteInfo);
    lblIndvNoteInfo->setText(kIndvNoteInfo);
    if (Encounter)
        Encounter->Clear();
    if (auto* main = qobject_cast<TfrmQVMainFrame*>(MainForm()))
        main->SwitchTo(main->SelectionPage());
}

void TfrmQVEncounter::CloseGroupNotes(bool Unattended) {}

void TfrmQVEncounter::showEvent(QShowEvent* Event) {
    TfrmPage::showEvent(Event);
    TellMainWindow(UM_QVMENU);
}
