#pragma once

#include "Calvane.h"

#include <QString>
#include <QStringList>

// How an SSH tunnel program is started: one argument per value, never through a shell.
struct TTunnelCommand {
    QString Program;
    QStringList Arguments;
};

// Where the tunnel listens and so where the broker connects: only this workstation's loopback,
// since the port forwarded carries the broker's traffic unencrypted up to the SSH client.
inline const QString kTunnelHost = QStringLiteral("127.0.0.1");

struct TTunnelTarget {
    QString User;   // the SSH user
    QString Server; // the SSH host, which also runs the broker listener
    int ListenerPort = 0;
    int LocalPort = 0;
};

// Neither may be taken for an option: no leading "-", no blanks or control characters; the host
// is a host name or an IP address.
bool IsValidSSHUser(const QString& User);
bool IsValidSSHHost(const QString& Host);

// The local port: SSHport, or the listener port when SSHport is empty. Throws EBrokerError for a
// text that is no port number.
int TunnelLocalPort(const QString& SSHport, int ListenerPort);

// "ssh" (OpenSSH) or "plink" (PuTTY) forwarding the loopback's LocalPort to the server's
// listener. The server's host key is checked as the SSH client always does; plink never asks,
// so an unknown key fails rather than waiting for an answer nobody can give. plink reads the
// password from PasswordFile. Throws EBrokerError for a user or server that is not valid.
TTunnelCommand TunnelCommand(TSecure Mode, const TTunnelTarget& Target, const QString& PasswordFile = {});
