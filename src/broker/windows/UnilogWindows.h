#pragma once

#include "broker/UnilogUi.h"

// The token sign-on's windows on Qt Widgets; the program installs them with the token sign-on.
class TUnilogWindows : public IUnilogUi {
public:
    TNetworkLogon AskLogonType() override;
    std::optional<qsizetype> ChooseCertificate(const QList<TUnilogIdentity>& Identities) override;
};
