#include "ServerChoice.h"

#include "broker/ServerChooser.h"

namespace {

TServerChooser& Chooser() {
    static TServerChooser chooser;
    return chooser;
}

} // namespace

void SetServerChooser(TServerChooser Chooser_) {
    Chooser() = std::move(Chooser_);
}

bool ChooseServer(QString& Server, QString& Port) {
    if (Chooser())
        return Chooser()(Server, Port);
    // The chosen entry's SSH user is not used: the tunnel takes its user from the command line.
    QString sshUser;
    return GetServerInfo(Server, Port, sshUser) == kServerInfoOk;
}
