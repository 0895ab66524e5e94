#pragma once
#include "fQV_Page.h"

class QLabel;
class QPushButton;
class QSplitter;
class QWidget;
class TQLComboBox;

// The patient selection page: where the group is put together and the group visit is taken.
// It holds what the main window works with; the list sources, the demographics and the group
// panels fill it in.
class TfrmQVPtSel : public TfrmPage {
    Q_OBJECT
public:
    explicit TfrmQVPtSel(TComponent* AOwner, QWidget* Parent = nullptr);

    // A double-click or Enter in the patient list adds the patient rather than showing him.
    bool OneCLick() const { return fOneClickSelection; }
    void SetOneCLick(bool Value) { fOneClickSelection = Value; }

    // The group visit's provider, location and date/time go into the current encounter.
    void setEncounter();
    // The group visit has its provider, location and date/time.
    bool isComplete() const;
    void setLayout(const QString& aLayout);
    // The buttons of the page follow the group.
    void setActionStatus();
    // The rows of the selected-patients list.
    int PatientsCount() const;
    void SetFontSize(int NewFontSize) override;

    QWidget* const pnlTop;
    QLabel* const lblPatient;
    TQLComboBox* const cboPatient;
    QWidget* const pnlSelectedPatients;
    QSplitter* const splPatients;
    QWidget* const pnlButtons;
    QPushButton* const cmdOK;
    QPushButton* const cmdCancel;

private:
    bool fOneClickSelection = true;
    QString FLayout;
};
