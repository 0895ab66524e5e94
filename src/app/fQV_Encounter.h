#pragma once
#include "fQV_Page.h"

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QSplitter;
class QWidget;
class TPatientData;

// The group note page: the group's shared note text and each patient's own, with their notes and
// encounters. It holds what the main window works with; note creation, saving, signing and the
// encounter summary fill it in.
class TfrmQVEncounter : public TfrmPage {
    Q_OBJECT
public:
    using TPatientList = std::vector<std::unique_ptr<TPatientData>>;

    explicit TfrmQVEncounter(TComponent* AOwner, QWidget* Parent = nullptr);

    // Each setter tells the main window, whatever the value.
    bool NotesCreated() const { return FNotesCreated; }
    void SetNotesCreated(bool Value);
    bool EncountersCreated() const { return FEncountersCreated; }
    void SetEncountersCreated(bool Value);

    // The group the page works on; nullptr before the first note is asked for.
    void SetPatientList(TPatientList* List);
    // The DFN of the patient chosen in the page's patient list, "" for none or for all.
    QString ChosenPatientDFN() const;
    // The page works on every patient of the group (True) or on the one chosen.
    void doForAll(bool Value);
    void setLayout(const QString& aLayout);
    // The narrowest the page can be laid out.
    int getMinWidth() const;
    // Back to an empty group on the selection page.
    void DoStartOver();
    // The page's close handling: the notes of the group are stored and finished. Unattended (the
    // program closing itself after inactivity) asks nothing.
    void CloseGroupNotes(bool Unattended);

    int BaseNoteHeight() const { return FBaseNoteHeight; }
    void SetBaseNoteHeight(int Value);

    QAction* const actForAllPatients;
    QAction* const acSelectPatients;
    QAction* const acDebugView;
    QWidget* const pnlLeft;
    QListWidget* const lstPatients;
    QSplitter* const splPatients;
    QWidget* const pnlNote;
    QWidget* const pnlBaseNote;
    QLabel* const lblBaseNoteInfo;
    QLabel* const lblIndvNoteInfo;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void TellMainWindow(int Msg);

    bool FNotesCreated = false;
    bool FEncountersCreated = false;
    int FBaseNoteHeight = 0;
    TPatientList* _PtList = nullptr;
    QString FLayout;
};
