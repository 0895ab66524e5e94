#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class TCalvane;

// What "ZEP SIGNON SETUP" told the sign-on window: its server, volume, UCI and port labels.
struct TSignonSetup {
    QString Server;
    QString Volume;
    QString UCI;
    QString Port;
};

// The windows and boxes of the sign-on. The sign-on reaches them only through this interface,
// so that it runs and is tested without a display; the program installs the windows
// (broker/windows/SignonWindows.h). All of them are modal.
class ISignonUi {
public:
    virtual ~ISignonUi() = default;

    // The sign-on window for access and verify codes. Its OK button runs ValidateSignonCodes,
    // its Cancel button CancelSignon (Signon.h). True when it closed with its success mark.
    virtual bool SignonWindow(TCalvane& Broker, const TSignonSetup& Setup) = 0;
    // The system-use notification after a token sign-on, with its connection line.
    virtual void SystemUseNotification(TCalvane& Broker, const QString& ConnectionLine) = 0;
    // The division window over division lines ("IEN^name^station^default"); the raw line
    // chosen, or nothing when the user gave up.
    virtual std::optional<QString> ChooseDivision(const QStringList& Divisions) = 0;
    // The verify-code change with the old code known; true when the server took a new code.
    virtual bool ChangeVerifyCode(TCalvane& Broker, const QString& OldVerifyCode) = 0;

    // While the window sign-on runs, exceptions that reach the application are shown in the
    // sign-on error box. The sign-on restores the previous handling on every path.
    virtual void ReplaceExceptionHandler() = 0;
    virtual void RestoreExceptionHandler() = 0;

    // The sign-on error box (error icon, no caption).
    virtual void ErrorBox(const QString& Text) = 0;
    virtual void WarningBox(const QString& Text) = 0;
    virtual void InformationBox(const QString& Text) = 0;
};

// The windows every sign-on uses. None are installed until the program installs them; a sign-on
// that needs one then fails with an Exception.
void SetSignonUi(ISignonUi* Ui);
ISignonUi& SignonUi();
