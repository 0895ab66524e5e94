#include "ConnectWindows.h"

#include "frmSSHPrompt.h"
#include "rpcConfig.h"

std::optional<TServerEntry> TConnectWindows::ChooseServer(const QStringList& ServerLines) {
    TrpcConfig form(ServerLines);
    form.exec();
    return form.Chosen();
}

QString TConnectWindows::AskSSHUser() {
    return TfrmSSHPrompt(QStringLiteral("Enter SSH username"),
                         {QStringLiteral("Enter the username for the SSH connection:"),
                          QStringLiteral("Or Enter it on the  command line as  SSHUser=username")},
                         false)
        .Ask();
}

// The switch SSHPW= shows the password to every local user, so this window does not suggest it.
QString TConnectWindows::AskPlinkPassword() {
    return TfrmSSHPrompt(QStringLiteral("Enter Plink Password"), {QStringLiteral("Enter your Plink Password:")}, true)
        .Ask();
}
