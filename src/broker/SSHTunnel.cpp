#include "SSHTunnel.h"

#include "BrokerError.h"
#include "ConnectUi.h"
#include "platform/Component.h"
#include "platform/Screen.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QVariant>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kSecureCaption = QStringLiteral(" (SSH Secure connection)");
constexpr int kAddressInUse = 10048; // the broker error table's number for it

EBrokerError TunnelError(const QString& Message, int Code) {
    return EBrokerError(Message, QStringLiteral("SSH tunnel"), Code, BrokerErrorMnemonic(Code));
}

// Created for the owner alone (QTemporaryFile makes it 0600); the password never reaches an
// argument list, where every local user could read it.
std::unique_ptr<QTemporaryFile> NewPasswordFile() {
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        throw TunnelError(QStringLiteral("The password file for the SSH tunnel could not be created."), 0);
    return file;
}

void WritePassword(QTemporaryFile& File, const QString& Password) {
    File.write(Password.toUtf8() + '\n');
    File.flush();
}

// The kernel ends the tunnel program when this program goes, however it goes: killed, crashed,
// or ended before its own close could run. Otherwise the forward would stay open to every local
// user and hold the port against the next start. The signal follows the thread that starts the
// program, which is the user-interface thread and lives as long as the program. A program that
// died during the fork has left the child to another parent already: the child then ends at once.
void EndWithThisProgram(QProcess& Process) {
    const pid_t program = ::getpid();
    // Runs in the child between fork and exec, so only async-signal-safe calls.
    Process.setChildProcessModifier([program] {
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != program)
            ::_exit(127);
    });
}

// Windows show the caption as the "windowTitle" property; owners without one are left alone.
QObject* CaptionedOwner(TComponent* Owner) {
    QObject* object = dynamic_cast<QObject*>(Owner);
    return object && object->property("windowTitle").isValid() ? object : nullptr;
}

} // namespace

bool LoopbackPortAccepts(int Port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(Port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return accepted;
}

TSSHTunnel::TSSHTunnel(const TTunnelCommand& Command, int LocalPort, bool Hide,
                       std::unique_ptr<QTemporaryFile> PasswordFile)
    : FLocalPort(LocalPort), FPasswordFile(std::move(PasswordFile)) {
    if (LoopbackPortAccepts(FLocalPort))
        throw TunnelError(QStringLiteral("The local port %1 of the SSH tunnel is already in use.").arg(FLocalPort),
                          kAddressInUse);
    FProcess.setStandardInputFile(QProcess::nullDevice());
    FProcess.setStandardOutputFile(QProcess::nullDevice());
    if (Hide)
        FProcess.setStandardErrorFile(QProcess::nullDevice());
    else
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithThisProgram(FProcess);
    THourglass hourglass;
    FProcess.start(Command.Program, Command.Arguments);
    try {
        if (!FProcess.waitForStarted())
            throw TunnelError(QStringLiteral("The SSH tunnel program \"%1\" could not be started.").arg(Command.Program),
                              0);
        const QDeadlineTimer deadline(kOpenTimeoutMs);
        while (!LoopbackPortAccepts(FLocalPort) && Running() && !deadline.hasExpired())
            FProcess.waitForFinished(50); // a pause that ends early when the program gives up
        if (!Running() || !LoopbackPortAccepts(FLocalPort))
            throw TunnelError(QStringLiteral("The SSH tunnel did not open the local port %1.").arg(FLocalPort),
                              BrokerCode::ConnectionRefused);
    } catch (...) {
        Stop();
        throw;
    }
    FPasswordFile.reset();
}

TSSHTunnel::~TSSHTunnel() {
    Stop();
}

void TSSHTunnel::Stop() {
    if (!Running())
        return;
    FProcess.terminate();
    if (!FProcess.waitForFinished(3000)) {
        FProcess.kill();
        FProcess.waitForFinished();
    }
}

std::unique_ptr<TSSHTunnel> StartSSHTunnel(TCalvane& Broker) {
    const int localPort = TunnelLocalPort(Broker.SSHport, Broker.ListenerPort());
    if (Broker.SSHUser.isEmpty())
        Broker.SSHUser = ConnectUi().AskSSHUser();
    const bool plink = Broker.UseSecureConnection() == TSecure::securePlink;
    std::unique_ptr<QTemporaryFile> passwordFile = plink ? NewPasswordFile() : nullptr;
    const TTunnelCommand command =
        TunnelCommand(Broker.UseSecureConnection(), {Broker.SSHUser, Broker.Server(), Broker.ListenerPort(), localPort},
                      passwordFile ? passwordFile->fileName() : QString());
    if (plink)
        WritePassword(*passwordFile, Broker.SSHpw.isEmpty() ? ConnectUi().AskPlinkPassword() : Broker.SSHpw);
    return std::make_unique<TSSHTunnel>(command, localPort, Broker.SSHHide, std::move(passwordFile));
}

void MarkSecureConnection(TComponent* Owner) {
    if (QObject* owner = CaptionedOwner(Owner)) {
        const QString caption = owner->property("windowTitle").toString();
        if (!caption.contains(kSecureCaption.trimmed()))
            owner->setProperty("windowTitle", caption + kSecureCaption);
    }
}

// Only the mark goes, wherever the caption has it by now.
void UnmarkSecureConnection(TComponent* Owner) {
    if (QObject* owner = CaptionedOwner(Owner)) {
        QString caption = owner->property("windowTitle").toString();
        const qsizetype at = caption.indexOf(kSecureCaption);
        if (at >= 0)
            owner->setProperty("windowTitle", caption.remove(at, kSecureCaption.size()));
    }
}
