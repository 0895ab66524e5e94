#pragma once

#include <QString>
#include <functional>

// The server chooser of start-up: given what the command line named, it completes the server
// and the port and answers true, or answers false for Cancel.
using TServerChooser = std::function<bool(QString& Server, QString& Port)>;

// Tests install a chooser of their own here; otherwise the server list and its "Connect To" window
// choose.
void SetServerChooser(TServerChooser Chooser);
bool ChooseServer(QString& Server, QString& Port);
