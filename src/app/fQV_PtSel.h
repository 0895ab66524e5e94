#pragma once
#include "fQV_Page.h"

#include "PtSelRules.h"

#include <QString>
#include <QStyle>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QSplitter;
class QWidget;
class TfrmPtSelDemog;
class TfrmPtSelOptns;
class TfrmQV_GroupEncounter;
class TfrmQV_SelectedPatients;
class TPatientData;
class TQLComboBox;

// The patient selection page: where the group is put together and the group visit is taken.
// Four panels of their own make it up: the list sources, the demographics of the highlighted
// patient, the group visit and the group's patients.
class TfrmQVPtSel : public TfrmPage {
    Q_OBJECT
public:
    explicit TfrmQVPtSel(TComponent* AOwner, QWidget* Parent = nullptr);

    // A double-click or Enter in the patient list adds the patient rather than showing him.
    bool OneCLick() const { return fOneClickSelection; }
    void SetOneCLick(bool Value) { fOneClickSelection = Value; }

    // The patient list's label for the current source, and its first rows.
    void SetCaptionTop();
    // Loads the top of the patient list for the current source and the entry IEN.
    void SetPtListTop(qint64 IEN);
    // The group visit's provider, location and date/time go into the current encounter.
    void setEncounter();
    // The group visit has its provider, location and date/time; else its first gap is focused.
    bool isComplete();
    void focusIncomplete();
    // "DEBUG" shows the group list's tool bar in place of its buttons.
    void setLayout(const QString& aLayout);
    // The buttons of the page follow the group.
    void setActionStatus();
    // The rows of the selected-patients list.
    int PatientsCount() const;
    void SetFontSize(int NewFontSize) override;

    // The patient with that DFN joins the group after the similar-patient check; Row is his row
    // of the patient list.
    void AddPatientToGroup(const QString& DFN, const QString& Row);
    const QString& LastDFN() const { return FLastDFN; }

    TfrmPtSelOptns* GroupOptions() const { return _GroupOptions; }
    TfrmPtSelDemog* GroupDemographics() const { return _GroupDemographics; }
    TfrmQV_GroupEncounter* GroupEncounter() const { return _GroupEncounter; }
    TfrmQV_SelectedPatients* SelectedPatientsPanel() const { return _SelectedPatients; }

    QWidget* const pnlTop;
    QWidget* const pnlOptions;
    QWidget* const pnlRight;
    QLabel* const lblSearch;
    QLabel* const lblPatient;
    TQLComboBox* const cboPatient;
    QWidget* const pnlSelect;
    QAction* const acSelect;
    QAction* const acInquiry;
    QAction* const acOneClickSelection;
    QPushButton* const bbSelect;
    QPushButton* const bbInquiry;
    QWidget* const pnlDemographics;
    QLabel* const lblEncounter;
    QWidget* const pnlGroupEncounter;
    QWidget* const pnlSelectedPatients;
    QSplitter* const splPatients;
    QWidget* const pnlButtons;
    QPushButton* const cmdOK;
    QPushButton* const cmdCancel;
    QCheckBox* const cbOneClick;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void InitSelectionPage();
    void PatientNeedData(const QString& StartFrom, int Direction);
    void PatientChange();
    void ShowIdSearchResult(const TStringList& Found);
    void PatientHighlighted();
    void PatientKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void PatientDblClick();
    void DrawPatientRow(QPainter* Painter, int Index, const QRect& Rect, QStyle::State State);
    void SetLastPatient(const QString& DFN);
    void ClearLastPatient();
    void SelectExecute();
    void ShowPatientInquiry();
    // The sensitive-record and deceased checks of one patient; False when he may not join.
    bool PatientPassesChecks(const QString& DFN);
    void AddSeparatorRows();
    void UpdateSelectEnabled();

    bool fOneClickSelection = true;
    QString FDfltSrc;
    QString FDfltSrcType;
    QString FLastDFN;
    bool fInside = false;
    bool _Started = false;
    int FFontSize = 0;
    TfrmQV_GroupEncounter* _GroupEncounter = nullptr;
    TfrmPtSelDemog* _GroupDemographics = nullptr;
    TfrmPtSelOptns* _GroupOptions = nullptr;
    TfrmQV_SelectedPatients* _SelectedPatients = nullptr;
};

// The user's restricted-list flag ("1": only the restricted list) as last taken, and the
// server's id of that list.
extern QString RestrictedListFlag;
extern QString RestrictedListId;

// The group holds a record of that patient.
bool IsPatientInGroup(const std::vector<std::unique_ptr<TPatientData>>& List, const QString& DFN);
// The server's answer on a sensitive record shown and asked about; the bulletin that the record
// was opened goes for DFN, the patient checked.
bool SensitiveRecordCheck(const QString& DFN, int Code, const QString& Message);
// A deceased patient joins only when the user says so.
bool DeceasedCheck(const QString& DFN);
// The similar patients' chooser: True with DFN the one chosen, False with DFN empty.
bool ShowSimilarPatients(QString& DFN, const TStringList& List);
// A selection page of its own, sizeable and modal, on the group as it stands.
void ShowPatientSelectorModal(const QString& Layout);

// The module's start: the page's panels are no dialogs to the screen reader.
void InitPtSelModule();
