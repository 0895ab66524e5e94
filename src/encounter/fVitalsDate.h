#pragma once

#include "common/TabulonDates.h"
#include "controls/fBase508Form.h"

#include <QLabel>
#include <QPushButton>

class TQLDateBox;

// The date and time new vitals were taken, asked when the vitals date is missing or in the
// future.
class TfrmVitalsDate : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmVitalsDate(TComponent* AOwner);

    QLabel* lblDate;
    TQLDateBox* dteVitals;
    QPushButton* btnNow;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void showEvent(QShowEvent* Event) override;
};

// Shows the dialog preset to Date, in the main window's font; OK puts its date and time into
// Date. False for Cancel.
bool SelectVitalsDate(TTBDateTime& Date);

// The vitals date check with the user: the server's now, the warning with Yes and No, and the
// dialog (uVitals.h).
bool CheckVitalsDate(TTBDateTime& Date, bool AskFirst);
