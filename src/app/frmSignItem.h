#pragma once

#include "controls/fBase508Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The electronic-signature prompt: the code is typed once, checked with the server, and only its
// enciphered form leaves the window; what was typed is wiped as soon as it is no longer needed.
class TfrmSignItem : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmSignItem(TComponent* AOwner, QWidget* Parent = nullptr);

    QLabel* const lblText;
    QLineEdit* const txtESCode;
    QPushButton* const cmdOK;
    QPushButton* const cmdCancel;

    // OK: a code the server accepts closes the window, any other keeps it open and says why.
    void OKClick();
    // Esc is Cancel.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // The accepted code enciphered, and the field emptied; "" before an accepted OK.
    QString TakeEncipheredCode();

private:
    QString FEncipheredCode;
};

// Code is "" unless the user confirmed a code the server accepted; then it is that code
// enciphered, as the signing sends it.
void AskSignatureCode(const QString& Text, const QString& Caption, QString& Code);
