#pragma once

#include "controls/fBase508Form.h"

class QLabel;
class QPushButton;
class TTimer;

// The warning the program shows when it has been idle: always on top, it counts the user's
// CountDown seconds down and then closes with OK, unless the user answers "Don't Close" (or Esc),
// which closes it with Cancel. The count starts when the window is shown.
class TfrmTimeout : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmTimeout(TComponent* AOwner);

    QWidget* const pnlWarning;
    QLabel* const imgWarning;
    QLabel* const lblTitle;
    QLabel* const lblDontClose;
    QLabel* const lblCount;
    QWidget* const pnlBottom;
    QPushButton* const btnClose;
    QPushButton* const cmdContinue;
    TTimer* const timCountDown;

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void timCountDownTimer();
    void ShowCount();
    void FitToMainForm();
    void LayOut();
    void PlaceButtons();

    // The user's CountDown, which the first tick recognises.
    const int FCountDown;
    int FCount;
};

// Shows the count-down window modally: True unless the user chose "Don't Close" or Esc.
bool ConfirmTimeoutClose();
