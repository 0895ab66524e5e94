/*
 * Finds the server to connect to by merging the machine's and the user's registry lists, and asks
 * through an installed window interface when there is more than one line. Each line is split into
 * server, port and SSH user on the way out. The window object must be installed before a choice is
 * needed; a single line or an empty list does without it.
 */
#include "ServerChooser.h"

#include "common/Pieces.h"
#include "platform/Exception.h"
#include "platform/Registry.h"

namespace {

// The same placeholder the broker starts with: the stand-in server on this workstation.
const QString kDefaultServerLine = QStringLiteral("localhost,9200");

IConnectUi*& InstalledUi() {
    static IConnectUi* ui = nullptr;
    return ui;
}

} // namespace

void SetConnectUi(IConnectUi* Ui) {
    InstalledUi() = Ui;
}

IConnectUi& ConnectUi() {
    if (!InstalledUi())
        throw Exception(QStringLiteral("The connect windows are not installed."));
    return *InstalledUi();
}

QStringList ListedServers() {
    TStringList pairs; // IndexOf ignores case
    RegList(pairs, TRegRoot::HKEY_LOCAL_MACHINE, kServersKey);
    TStringList users;
    RegList(users, TRegRoot::HKEY_CURRENT_USER, kServersKey);
    // Whole lines are compared, SSH user included, so the same server and port with another user
    // stays as a second choice.
    for (int i = 0; i < users.Count(); ++i)
        if (pairs.IndexOf(users[i]) < 0)
            pairs.Add(users[i]);
    return pairs.ToQStringList();
}

TServerEntry ServerEntryFromLine(const QString& Line) {
    // Splits at the first equals sign: "localhost,9200=ann" gives "localhost", "9200" and "ann".
    // Later equals signs stay in the user, and a line without one has an empty user.
    const qsizetype equals = Line.indexOf(u'=');
    const QString name = equals < 0 ? Line : Line.left(equals);
    return {Piece(name, u',', 1), Piece(name, u',', 2), equals < 0 ? QString() : Line.mid(equals + 1)};
}

// Listed the way RegList gives the stored value back, so a new entry reads like the others.
QString AddServerEntry(const TServerEntry& Entry) {
    const QString name = Entry.Server + u',' + Entry.Port;
    RegWrite(TRegRoot::HKEY_CURRENT_USER, kServersKey, name, Entry.SSHUser);
    return name + u'=' + Entry.SSHUser;
}

int GetServerInfo(QString& Server, QString& Port, QString& SSHUser) {
    QStringList lines = ListedServers();
    if (lines.isEmpty())
        lines += AddServerEntry(ServerEntryFromLine(kDefaultServerLine));
    // The default added above guarantees a first line here. An empty answer from the window means
    // cancel and returns before the outputs are written.
    const std::optional<TServerEntry> chosen =
        lines.size() < 2 ? ServerEntryFromLine(lines.first()) : ConnectUi().ChooseServer(lines);
    if (!chosen)
        return kServerInfoCancel;
    Server = chosen->Server;
    Port = chosen->Port;
    SSHUser = chosen->SSHUser;
    return kServerInfoOk;
}
