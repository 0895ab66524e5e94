#pragma once

#include <QString>
#include <functional>

// The server chooser of start-up: given what the command line named, it completes the server
// and the port and answers true, or answers false for Cancel.
using TServerChooser = std::function<bool(QString& Server, QString& Port)>;

// The "Connect To" window installs itself here. Until then every choice is Cancel, so a command
// line without both the server and the port does not connect.
void SetServerChooser(TServerChooser Chooser);
bool ChooseServer(QString& Server, QString& Port);
