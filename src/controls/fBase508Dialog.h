#pragma once

#include "fBase508Form.h"

class QPushButton;
class QWidget;

// The OK/Cancel dialog: descendants put their controls on pnlBaseCanvas; OK and Cancel (the
// rightmost) sit in a button bar at the bottom and come last in the tab order. Esc cancels.
class TfrmBase508Dialog : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmBase508Dialog(TComponent* AOwner, QWidget* Parent = nullptr);

    QWidget* const pnlBaseButtons;
    QPushButton* const cmdOK;
    QPushButton* const cmdCancel;
    QWidget* const pnlBaseCanvas;

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void AfterConstruction() override;
};
