/*
 * Turns command-line arguments into optional settings and copies the given ones onto a broker.
 * Reading has no side effects; applying leaves a broker setting alone when its switch is missing,
 * and shows the password warning at most once per process.
 */
#include "SecureSwitches.h"

#include <QCoreApplication>

TSecureSwitches ReadSecureSwitches(const QStringList& Args) {
    TSecureSwitches switches;
    // The name is matched in upper case but the value is cut from the original, so "sshuser=Ann"
    // gives "Ann". A bare "SSHUSER=" gives an empty string, which counts as given and replaces the
    // broker's value.
    const auto valueOf = [](const QString& arg, const QString& upper, const QString& name) -> std::optional<QString> {
        if (!upper.startsWith(name))
            return std::nullopt;
        return arg.mid(name.size());
    };
    for (const QString& arg : Args) {
        if (arg.isEmpty())
            break;
        const QString upper = arg.toUpper();
        // Once a mode is set, a later "SSH" or "PLINK" matches no branch and is ignored. The value
        // switches work the other way: the last one given wins.
        if (!switches.Mode && upper == QStringLiteral("SSH"))
            switches.Mode = TSecure::secureAttachmate;
        else if (!switches.Mode && upper == QStringLiteral("PLINK"))
            switches.Mode = TSecure::securePlink;
        else if (upper == QStringLiteral("SSHHIDE"))
            switches.Hide = true;
        else if (auto port = valueOf(arg, upper, QStringLiteral("SSHPORT=")))
            switches.Port = port;
        else if (auto user = valueOf(arg, upper, QStringLiteral("SSHUSER=")))
            switches.User = user;
        else if (auto password = valueOf(arg, upper, QStringLiteral("SSHPW=")))
            switches.Password = password;
    }
    return switches;
}

void ApplySecureSwitches(TCalvane& Broker, const QStringList& Args) {
    const TSecureSwitches switches = ReadSecureSwitches(Args);
    if (switches.Mode)
        Broker.SetUseSecureConnection(*switches.Mode);
    if (switches.Port)
        Broker.SSHport = *switches.Port;
    if (switches.User)
        Broker.SSHUser = *switches.User;
    if (switches.Password) {
        Broker.SSHpw = *switches.Password;
        static bool warned = false;
        if (!warned)
            ShowBrokerMessage(QStringLiteral("The SSHPW= switch shows your SSH password to every user of this "
                                             "computer. Leave it out and enter the password when you are asked."),
                              QStringLiteral("Warning"));
        warned = true;
    }
    if (switches.Hide)
        Broker.SSHHide = true;
}

QStringList CommandLineSwitches() {
    // The argument list exists only with an application object; without one there are no switches.
    return QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
}
