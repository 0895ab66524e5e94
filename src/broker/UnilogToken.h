#pragma once

#include "UnilogCertificates.h"
#include "UnilogRequests.h"
#include "UnilogSignon.h"

#include <optional>

class IUnilogUi;

// The machine settings of the token service (the first value of each key).
inline const QString kUnilogCertificateServiceKey = QStringLiteral("Software\\Halvo\\Common\\IAM");
inline const QString kUnilogNetworkServiceKey = QStringLiteral("Software\\Halvo\\Common\\IAM_AD");
inline const QString kUnilogServiceNameKey = QStringLiteral("Software\\Halvo\\Common\\RIOSERVER");
inline const QString kUnilogPortNameKey = QStringLiteral("Software\\Halvo\\Common\\RIOPORT");
// How the workstation's own last logon went.
inline const QString kLogonUiKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Authentication\\LogonUI");

// One acquisition of a token, never shown: the way the user signs on, what they typed or chose,
// and the token service's answers. Whatever it held is wiped when it goes.
class TKOFUnilogFrm {
public:
    TKOFUnilogFrm(IUnilogUi& Ui, bool ShowCertDialog);
    ~TKOFUnilogFrm();
    TKOFUnilogFrm(const TKOFUnilogFrm&) = delete;
    TKOFUnilogFrm& operator=(const TKOFUnilogFrm&) = delete;

    // Asks the user as the workstation's logon type says and requests the token; empty when
    // none was obtained. After three refused network logons, the last refusal.
    QString Run();

    TUnilogLogonType LogonType = TUnilogLogonType::lTypePIV;
    QString tokenMemo; // the token service's last answer, exactly as it came
    QString UserName;
    std::optional<TUnilogIdentity> lCertContext; // the certificate chosen

private:
    QString TokenByCertificate();
    QString TokenByUserName(const QString& Name, const QString& Password);
    TUnilogServiceAddress ServiceAddress() const;

    IUnilogUi& FUi;
    bool FShowCertDialog;
};

// The security-token sign-on the program installs with SetUnilogSignon.
class TKOFUnilogToken : public IUnilogSignon {
public:
    explicit TKOFUnilogToken(IUnilogUi& Ui) : FUi(Ui) {}

    TUnilogValues Acquire(bool ShowCertDialog) override;
    void BindIdentity(TCalvane& Broker) override;

private:
    IUnilogUi& FUi;
};
