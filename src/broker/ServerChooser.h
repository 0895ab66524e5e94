#pragma once

#include "ConnectUi.h"

#include <QString>
#include <QStringList>

// The servers the workstation knows: the values of "Software\Halvo\Broker\Servers", named
// server + "," + port, whose data is the SSH user for that server. The machine's list comes
// first; new entries go to the user's.
inline const QString kServersKey = QStringLiteral("Software\\Halvo\\Broker\\Servers");

// The machine's lines, then every line of the user's that the machine's list does not hold,
// compared without regard to case.
QStringList ListedServers();

// "server,port=SSH user" taken apart.
TServerEntry ServerEntryFromLine(const QString& Line);

// Stores a new entry in the user's list and returns its line.
QString AddServerEntry(const TServerEntry& Entry);

// The answers of GetServerInfo: the modal results OK and Cancel of the window.
inline constexpr int kServerInfoOk = 1;
inline constexpr int kServerInfoCancel = 2;

// The server, port and SSH user to connect to when the command line does not name both:
// kServerInfoOk with the outputs set, or kServerInfoCancel with them untouched. No listed
// server at all stores and takes a default entry; a single one is taken without asking.
int GetServerInfo(QString& Server, QString& Port, QString& SSHUser);
