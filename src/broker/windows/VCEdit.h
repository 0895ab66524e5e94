#pragma once

#include <QDialog>
#include <QString>
#include <exception>

class ISignonUi;
class QLineEdit;
class QPushButton;
class TCalvane;

// "Change Halvo Verify Code". OK checks the three fields, then asks the server ("ZEP CVC"); the
// window closes with OK only once the server took the new code. Its messages go to the sign-on's
// boxes.
class TfrmVCEdit : public QDialog {
public:
    // OldVC: the current code when it is known, shown greyed; empty when the user must type it.
    TfrmVCEdit(TCalvane& Broker, ISignonUi& Ui, const QString& OldVC, QWidget* Parent = nullptr);

    QLineEdit* edtOldVC;
    QLineEdit* edtNewVC;
    QLineEdit* edtConfirmVC;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    // What went wrong talking to the server, for the caller to raise once the window is closed.
    std::exception_ptr Failure() const { return FFailure; }

    void reject() override;

private:
    void FieldsChanged();
    void NewCodeLeft();
    void TryChange();
    void ShowHelp();
    void NotChanged(const QString& Why);

    TCalvane& FBroker;
    ISignonUi& FUi;
    bool FOldVCSet;
    int FConfirmFailCnt = 0;
    bool FNewVCEdited = false;
    QString FHelp;
    std::exception_ptr FFailure;
};

// The verify-code change on the broker being signed on.
class TVCEdit {
public:
    TVCEdit(TCalvane& Broker, ISignonUi& Ui) : FCalvane(Broker), FUi(Ui) {}

    // True when the server took a new code.
    bool ChangeVC();
    // The old code counts as known only with 8 or more characters.
    bool ChangeVCKnowOldVC(const QString& strOldVC);

private:
    TCalvane& FCalvane;
    ISignonUi& FUi;
    QString FOldVC;
};
