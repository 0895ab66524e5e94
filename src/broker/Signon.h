#pragma once

#include <QString>

class ISignonUi;
class TCalvane;

// The sign-on of a broker, run by its connect once the TCP connection stands. It tries in turn a
// silent sign-on with what the caller supplied (codes, a one-time handle, a clinical context
// manager's token), a security token, and the sign-on window; then it loads the user, follows the
// server's time-out with the keep-alive and lets the user choose a division. The broker's
// parameters, procedure, version, clearing flags and KernelLogIn are what they were afterwards,
// whatever happened.
//
// Returns on success. On failure raises EBrokerError 20004 ("Sign-on was not completed."), the
// reason in the login's ErrorText; the connect then closes the connection.
void SignOn(TCalvane& Broker);

enum class TSignonValidation {
    Succeeded, // close the window with its success mark
    Failed,    // close the window without it
    TryAgain,  // empty both code fields and put the focus in the access-code field
};

// The sign-on window's OK button. An empty verify code means both codes were typed into the
// access-code field, joined by ";".
TSignonValidation ValidateSignonCodes(TCalvane& Broker, ISignonUi& Ui, QString AccessCode, QString VerifyCode,
                                      bool ChangeVerifyCode);
// The sign-on window's Cancel button.
void CancelSignon(TCalvane& Broker);

// The line of the system-use notification that tells who is connected to which server, and how.
QString ConnectionLine(const TCalvane& Broker);

// The workstation user's identifier that the window sign-on's set-up sends: the user's id on
// this system.
QString WorkstationUserId();
