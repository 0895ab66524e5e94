#pragma once

#include "SignonForm.h"

#include "broker/SignonUi.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Halvo Sign-on": the server's introductory text and the access and verify codes. OK checks
// the codes with the server (ValidateSignonCodes); the window closes with its success mark once
// they are taken.
class TfrmSignon : public TSignonForm {
public:
    TfrmSignon(TCalvane& Broker, ISignonUi& Ui, const TSignonSetup& Setup, QWidget* Parent = nullptr);

    bool SuccessMark() const { return FSuccess; }

    QLineEdit* accessCode;
    QLineEdit* verifyCode;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QCheckBox* cbxChangeVerifyCode;
    QLabel* lblServer;
    QLabel* lblVolume;
    QLabel* lblUCI;
    QLabel* lblPort;

    // Escape and the Cancel button: the user gave up.
    void reject() override;

private:
    void Validate();

    ISignonUi& FUi;
    bool FSuccess = false;
};
