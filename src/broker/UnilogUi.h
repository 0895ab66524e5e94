#pragma once

#include "UnilogRequests.h"

#include <QList>
#include <optional>

struct TUnilogIdentity;

// The two windows of the security-token sign-on. The sign-on reaches them only through this
// interface, so that it runs and is tested without a display; the program installs the windows
// (broker/windows/UnilogWindows.h). Both are modal.
class IUnilogUi {
public:
    virtual ~IUnilogUi() = default;

    // "Select Halvo Logon Type": the card, or the network user name and password, or cancel.
    virtual TNetworkLogon AskLogonType() = 0;
    // "Halvo Logon - Certificate Selection" over Identities: the one chosen, or nothing when the
    // user cancelled.
    virtual std::optional<qsizetype> ChooseCertificate(const QList<TUnilogIdentity>& Identities) = 0;
};
