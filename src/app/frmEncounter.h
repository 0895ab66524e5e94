#pragma once
#include "controls/fBase508Form.h"

#include "common/TabulonDates.h"

#include <QChar>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TQLComboBox;
class TQLDateBox;
class TQLListBox;

// The visit dialog's checks, without the dialog.
// What keeps OK from closing: "" when the visit is complete.
QString VisitProblems(qint64 Location, TTBDateTime DateTime);
// The visit's day lies more than LimitText days (0 when no number) after the server's today.
bool VisitTooFarAhead(TTBDateTime DateTime, TTBDateTime Today, const QString& LimitText);
// "(T-30 thru T+1)": the clinic list's range in days before and after today.
QString DateRangeText(int From, int Thru);

// "Provider & Location for Current Activities": the encounter provider and the visit, one of the
// patient's clinic appointments or visits, one of his admissions, or a new visit.
class TfrmEncounter : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmEncounter(TComponent* AOwner, QWidget* Parent = nullptr);

    void Open(qint64 DefaultLocation, bool DoNotNeedLocation, TTBDateTime PCDate, qint64 Filter);
    // After OK: the choices into the current encounter.
    void WriteBack() const;
    bool OKPressed() const { return FOKPressed; }
    QChar VisitCategory() const { return FVisitCategory; }

    TQLComboBox* const cboPtProvider;
    QLineEdit* const txtLocation;
    QTabWidget* const pgeVisit;
    QWidget* const tabClinic;
    QWidget* const tabAdmit;
    QWidget* const tabNewVisit;
    TQLListBox* const lstClinic;
    QPushButton* const btnDateRange;
    TQLListBox* const lstAdmit;
    TQLComboBox* const cboNewVisit;
    TQLDateBox* const calVisitDate;
    QCheckBox* const ckbHistorical;
    QPushButton* const cmdOK;
    QPushButton* const cmdCancel;

    void OKClick();
    // The new visit's location or date changed.
    void NewVisitChange();

private:
    void TabChange();
    void ClinicChange();
    void AdmitChange();
    void CategoryRule();
    void ShowLocationText(const QString& DateText);
    void DateRangeClick();
    void UpdateClinicCaption();

    QString CLINIC_TXT;
    qint64 FFilter = 0;
    TTBDateTime FPCDate = 0;
    qint64 FProvider = 0;
    qint64 FLocation = 0;
    QString FLocationName;
    TTBDateTime FDateTime = 0;
    QChar FVisitCategory;
    bool FStandAlone = false;
    bool FFromSelf = false;
    TTBDateTime FFromDate = 0;
    TTBDateTime FThruDate = 0;
    QString FEncFutureLimit;
    bool FOKPressed = false;
    bool DoNotNeedLocation = false;
    qint64 FDefaultLocation = 0;
    QString FDefaultLocationName;
    QString FRangeText;
};

// True when the user confirmed and Encounter was updated.
bool ShowVisitDialog(qint64 DefaultLocation, bool DoNotNeedLocation, TTBDateTime PCDate, qint64 Filter);
