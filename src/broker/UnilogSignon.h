#pragma once

#include <QString>

class TCalvane;

// What the security-token service gave for the user at the workstation; no token when Token is
// empty.
struct TUnilogValues {
    QString Token;
    QString SECID;
    QString ADUPN;
    QString LogonName;
};

// Where the security-token sign-on plugs into the sign-on. Until one is installed, no token is
// ever obtained and the sign-on goes on to the window.
class IUnilogSignon {
public:
    virtual ~IUnilogSignon() = default;

    // Asks the user and the token service for a token.
    virtual TUnilogValues Acquire(bool ShowCertDialog) = 0;
    // Binds the token's identity to the user who has just signed on with codes after the server
    // refused the token. Errors are the binder's to swallow.
    virtual void BindIdentity(TCalvane& Broker) = 0;
};

void SetUnilogSignon(IUnilogSignon* Signon);
IUnilogSignon* UnilogSignon();
