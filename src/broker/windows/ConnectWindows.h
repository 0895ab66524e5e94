#pragma once

#include "broker/ConnectUi.h"

// The windows of choosing a server and starting an SSH tunnel, on Qt Widgets. The program
// installs one with SetConnectUi.
class TConnectWindows : public IConnectUi {
public:
    std::optional<TServerEntry> ChooseServer(const QStringList& ServerLines) override;
    QString AskSSHUser() override;
    QString AskPlinkPassword() override;
};
