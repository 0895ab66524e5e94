#pragma once

#include "Calvane.h"

#include <QString>
#include <QStringList>
#include <optional>

// The command-line switches of an SSH tunnel, from the first argument up to the first empty one,
// the names in any case: "SSH" or "PLINK" (whichever comes first), "SSHPORT=", "SSHUSER=",
// "SSHPW=" (their values as typed) and "SSHHIDE". What is not given stays unset.
struct TSecureSwitches {
    std::optional<TSecure> Mode;
    std::optional<QString> Port;
    std::optional<QString> User;
    std::optional<QString> Password;
    bool Hide = false;
};

TSecureSwitches ReadSecureSwitches(const QStringList& Args);

// What the connect reads at every connect: the program's own switches onto the broker. A password
// given with "SSHPW=" has been readable by every local user from the process list, so its use is
// warned about, once.
void ApplySecureSwitches(TCalvane& Broker, const QStringList& Args);
// The program's arguments, its own name left out.
QStringList CommandLineSwitches();
