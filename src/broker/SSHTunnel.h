#pragma once

#include "TunnelCommand.h"

#include <QProcess>
#include <QTemporaryFile>
#include <memory>

class TComponent;

// A started tunnel program; it is ended when the object goes, and by the kernel when this program
// ends in any other way.
class TSSHTunnel {
public:
    // How long the tunnel has to open its local port.
    static constexpr int kOpenTimeoutMs = 5000;

    // Starts Command and returns once the loopback's LocalPort accepts while the program runs, at
    // most kOpenTimeoutMs later. A port that accepts before the program starts belongs to
    // someone else, who would receive the sign-on, so that is refused. PasswordFile, when given,
    // is removed as soon as the tunnel is open, since the program has read it by then. Throws
    // EBrokerError when the tunnel does not open. Hide sends the program's messages nowhere;
    // otherwise its errors go to this program's error output.
    TSSHTunnel(const TTunnelCommand& Command, int LocalPort, bool Hide,
               std::unique_ptr<QTemporaryFile> PasswordFile = nullptr);
    ~TSSHTunnel();
    TSSHTunnel(const TSSHTunnel&) = delete;
    TSSHTunnel& operator=(const TSSHTunnel&) = delete;

    int LocalPort() const { return FLocalPort; }
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }

private:
    void Stop();

    QProcess FProcess;
    int FLocalPort;
    std::unique_ptr<QTemporaryFile> FPasswordFile;
};

// Whether something accepts connections on the loopback at Port.
bool LoopbackPortAccepts(int Port);

// The tunnel start of the broker's connect: asks for the SSH user when there is none (it becomes
// the broker's SSHUser) and, for plink, for a password not given on the command line; builds the
// command and starts it. The broker then connects to kTunnelHost at the tunnel's LocalPort.
std::unique_ptr<TSSHTunnel> StartSSHTunnel(TCalvane& Broker);

// The broker's owner, when it is a window, shows in its caption that the tunnel is in use.
void MarkSecureConnection(TComponent* Owner);
void UnmarkSecureConnection(TComponent* Owner);
