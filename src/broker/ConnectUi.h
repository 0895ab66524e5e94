#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One entry of the server list, whose registry line reads "server,port=SSH user".
struct TServerEntry {
    QString Server;
    QString Port;
    QString SSHUser;

    friend bool operator==(const TServerEntry&, const TServerEntry&) = default;
};

// The windows that choosing a server and starting an SSH tunnel need. The logic reaches them
// only through this interface, so that it runs and is tested without a display; the program
// installs the windows (broker/windows/ConnectWindows.h). All of them are modal.
class IConnectUi {
public:
    virtual ~IConnectUi() = default;

    // "Connect To" over at least two server lines; the entry taken with OK, nothing on Cancel.
    // Its "&New" button stores a new entry itself (AddServerEntry, ServerChooser.h).
    virtual std::optional<TServerEntry> ChooseServer(const QStringList& ServerLines) = 0;
    // "Enter SSH username" and "Enter Plink Password": what the user typed.
    virtual QString AskSSHUser() = 0;
    virtual QString AskPlinkPassword() = 0;
};

// None are installed until the program installs them; what needs one then fails with an
// Exception.
void SetConnectUi(IConnectUi* Ui);
IConnectUi& ConnectUi();
