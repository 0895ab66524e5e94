/*
 * Builds the program name and argument list for an SSH tunnel and refuses values that could be
 * read as something else. TunnelCommand checks the user and server before it joins them into the
 * destination, then lays out the list for plink or ssh around the same forward. It takes the
 * target's ports as they stand; TunnelLocalPort is where a port given as text is checked. Nothing
 * is started here, and a refused value leaves as an EBrokerError.
 */
#include "TunnelCommand.h"

#include "BrokerError.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

EBrokerError TunnelError(const QString& Message) {
    return EBrokerError(Message, QStringLiteral("SSH tunnel"), 0, BrokerErrorMnemonic(0));
}

// Nothing the tunnel program could take for an option, or split into several arguments.
bool IsPlainArgument(const QString& Text) {
    // A hyphen counts only at the start: "web-admin" passes, "-web" does not.
    if (Text.isEmpty() || Text.startsWith(u'-'))
        return false;
    for (const QChar c : Text)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool IsHostName(const QString& Host) {
    // A label has at most 63 characters: the first, up to 61 in the middle, and the last, with
    // hyphens only in the middle. Since split keeps empty parts, "a..b" and a name with a trailing
    // dot are refused.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (Host.isEmpty() || Host.size() > 253)
        return false;
    for (const QString& part : Host.split(u'.'))
        if (!label.match(part).hasMatch())
            return false;
    return true;
}

// An IPv6 host goes in brackets, so that its colons are not read as the forward's separators.
QString ForwardSpec(const TTunnelTarget& Target) {
    const QString host = Target.Server.contains(u':') ? u'[' + Target.Server + u']' : Target.Server;
    // Server "::1" with local port 9200 and listener port 9300 ends in "9200:[::1]:9300", behind
    // the loopback host.
    return QStringLiteral("%1:%2:%3:%4").arg(kTunnelHost).arg(Target.LocalPort).arg(host).arg(Target.ListenerPort);
}

} // namespace

bool IsValidSSHUser(const QString& User) {
    return IsPlainArgument(User);
}

bool IsValidSSHHost(const QString& Host) {
    // The address test is needed beside the name test because the colons of an IPv6 address never
    // match a host label.
    return IsPlainArgument(Host) && (!QHostAddress(Host).isNull() || IsHostName(Host));
}

int TunnelLocalPort(const QString& SSHport, int ListenerPort) {
    if (SSHport.isEmpty())
        return ListenerPort;
    bool ok = false;
    const int port = SSHport.toInt(&ok);
    // ok is false for text that is no number or overflows an int; the range then refuses 0 and
    // 65536.
    if (!ok || port < 1 || port > 65535)
        throw TunnelError(QStringLiteral("\"%1\" is not a port number for the SSH tunnel.").arg(SSHport));
    return port;
}

TTunnelCommand TunnelCommand(TSecure Mode, const TTunnelTarget& Target, const QString& PasswordFile) {
    if (!IsValidSSHUser(Target.User))
        throw TunnelError(QStringLiteral("\"%1\" is not a valid SSH user name.").arg(Target.User));
    if (!IsValidSSHHost(Target.Server))
        throw TunnelError(QStringLiteral("\"%1\" is not a server name or address for the SSH tunnel.").arg(Target.Server));
    const QString destination = Target.User + u'@' + Target.Server;
    // Every mode other than securePlink gets the ssh command, and PasswordFile is used for plink
    // alone.
    if (Mode == TSecure::securePlink)
        // plink knows no "--"; the checks above keep every value from reading as an option.
        return {QStringLiteral("plink"),
                {QStringLiteral("-ssh"), QStringLiteral("-batch"), QStringLiteral("-noshare"), QStringLiteral("-N"),
                 QStringLiteral("-L"), ForwardSpec(Target), QStringLiteral("-pwfile"), PasswordFile, destination}};
    // ExitOnForwardFailure ends ssh when it cannot set up the forward, instead of leaving it
    // running without one. The two Control options keep it from sharing another ssh's connection,
    // so the forward belongs to this process.
    return {QStringLiteral("ssh"),
            {QStringLiteral("-N"), QStringLiteral("-L"), ForwardSpec(Target), QStringLiteral("-o"),
             QStringLiteral("ExitOnForwardFailure=yes"), QStringLiteral("-o"), QStringLiteral("ControlMaster=no"),
             QStringLiteral("-o"), QStringLiteral("ControlPath=none"), QStringLiteral("--"), destination}};
}
