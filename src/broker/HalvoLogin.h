#pragma once

#include "platform/Component.h"
#include "platform/StringList.h"

#include <QString>

// How a silent sign-on proves who the user is: codes, a one-time handle (or a clinical context
// manager's user token), or a security token.
enum class TLoginMode { lmAVCodes, lmAppHandle, lmUnilog };

// The sign-on settings and outcome of a broker. Callers set the codes, the handle, the mode and
// the division for a silent sign-on; the sign-on leaves the outcome in the rest.
class THalvoLogin : public TComponent {
public:
    explicit THalvoLogin(TComponent* AOwner) : TComponent(AOwner) {}

    QString LogInHandle;
    QString NTToken;
    QString AccessCode;
    QString VerifyCode;
    QString Division;
    TLoginMode Mode = TLoginMode::lmAVCodes;
    // The reply of "ZEP DIVISION GET": line 0 the count, then one division a line.
    TStringList& DivList() { return FDivLst; }
    bool MultiDivision = false;
    QString DUZ;
    QString ErrorText;
    bool PromptDivision = false;
    bool IsProductionAccount = false;
    QString DomainName;

private:
    TStringList FDivLst;
};

// The user a broker signed on, as "ZEP GET USER INFO" and the division choice tell.
class THalvoUser : public TComponent {
public:
    explicit THalvoUser(TComponent* AOwner) : TComponent(AOwner) {}

    QString DUZ;
    QString Name;
    QString StandardName;
    // The division of the user information, or the whole division line the user chose.
    QString Division;
    bool VerifyCodeChngd = false; // the verify code was changed during this sign-on
    QString Title;
    QString ServiceSection;
    QString Language;
    QString DTime; // the user's time-out in seconds
    QString Zpid;
};
