#pragma once
#include "controls/fBase508Form.h"

class QGroupBox;
class QLabel;
class TQLComboBox;
class TQLDateBox;

// Provider, location and date/time of the group visit, copied into the current encounter when
// the group's notes are about to be made.
class TfrmQV_GroupEncounter : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmQV_GroupEncounter(TComponent* AOwner, QWidget* Parent = nullptr);

    // The lists page from the server, with the encounter's choices selected.
    void Init();
    void setEncounter();
    // Copies the panel into the encounter first.
    bool isComplete();
    void focusIncomplete();
    int getHeight() const;

    QGroupBox* const gb;
    QLabel* const lblProvider;
    TQLComboBox* const cboPtProvider;
    QLabel* const lblLocation;
    TQLComboBox* const cboNewVisit;
    QLabel* const lblDateTime;
    TQLDateBox* const dtVisit;

private:
    // A group visit cannot lie ahead: the server's now takes the place of a later moment.
    void VisitTimeChanged();
};
