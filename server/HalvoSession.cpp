#include "HalvoSession.h"

#include "RpcDispatcher.h"
#include "ServerLog.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

// How long a closing session waits for the client to hang up before it cuts the line.
constexpr int kClosingGraceMs = 10000;

} // namespace

HalvoSession::HalvoSession(QTcpSocket* socket, const RpcDispatcher& dispatcher, QObject* parent)
    : QObject(parent), FSocket(socket), FDispatcher(dispatcher) {
    FSocket->setParent(this);
    connect(FSocket, &QTcpSocket::readyRead, this, &HalvoSession::ReadAvailable);
    connect(FSocket, &QTcpSocket::bytesWritten, this, &HalvoSession::WriteFinished);
    connect(FSocket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(FSocket, &QTcpSocket::errorOccurred, this, [this] {
        if (FSocket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
}

void HalvoSession::ReadAvailable() {
    const QByteArray bytes = FSocket->readAll();
    if (FMode != Mode::Reading)
        return;
    FBuffer += bytes;
    // Nothing may escape into Qt's event loop; a fault here is ours, not the client's, and the
    // connection cannot be trusted after it.
    try {
        HandleBuffer();
    } catch (const std::exception& failure) {
        LogWarning(QStringLiteral("the session with %1 failed: %2")
                       .arg(FSocket->peerAddress().toString(), QString::fromUtf8(failure.what())));
        ResetConnection();
    }
}

void HalvoSession::HandleBuffer() {
    while (FMode == Mode::Reading) {
        ParseResult parsed = FParser.Parse(FBuffer);
        switch (parsed.Status) {
        case ParseStatus::Incomplete:
            return;
        case ParseStatus::Malformed:
            Refuse(QStringLiteral("The server could not read the message: ") + parsed.Error);
            return;
        case ParseStatus::Complete:
            FBuffer.remove(0, parsed.Consumed);
            Handle(parsed.Request);
            break;
        }
    }
}

void HalvoSession::Handle(const WireRequest& request) {
    if (request.Kind == WireKind::Command)
        return HandleCommand(request);
    if (!FState.Connected)
        return Refuse(QStringLiteral("A call came before TCPConnect."));
    if (FState.IncompleteRepliesDue > 0) {
        --FState.IncompleteRepliesDue;
        return Send(WireReply::Incomplete());
    }
    QElapsedTimer handling;
    handling.start();
    const RpcResult result = FDispatcher.Dispatch(request, FState);
    switch (result.Mode) {
    case ReplyMode::Send: {
        const QByteArray encoded = EncodeReply(result.Reply);
        if (FDispatcher.CallAnswered(request.Name, handling.nsecsElapsed() / 1000))
            return ResetConnection();
        FSocket->write(encoded);
        return;
    }
    case ReplyMode::Withhold:
        FMode = Mode::Withholding;
        return;
    case ReplyMode::Reset:
        return ResetConnection();
    }
}

// The connection's own commands. TCPConnect carries the client's address, "0" and its name.
void HalvoSession::HandleCommand(const WireRequest& request) {
    if (request.Name == QStringLiteral("TCPConnect")) {
        if (FState.Connected)
            return Refuse(QStringLiteral("TCPConnect came twice."));
        const RpcParams params(request.Params);
        FState.Connected = true;
        FState.ClientAddress = params.At(1).Value;
        FState.ClientName = params.At(3).Value;
        return Send(WireReply::Value(QStringLiteral("accept")));
    }
    if (request.Name == QStringLiteral("#BYE#")) {
        FDispatcher.SessionSaidGoodbye();
        return SendAndClose(WireReply::Value(QStringLiteral("#BYE#")));
    }
    Refuse(QStringLiteral("Unknown command '%1'.").arg(request.Name));
}

void HalvoSession::Send(const WireReply& reply) {
    FSocket->write(EncodeReply(reply));
}

// The client may still be sending when the session gives up on it. Closing at once with unread
// input would answer with a reset, which can destroy the reply before the client reads it; so the
// session stops sending, reads until the client hangs up, and only cuts the line after a grace.
void HalvoSession::SendAndClose(const WireReply& reply) {
    FMode = Mode::Closing;
    FBuffer.clear();
    Send(reply);
    QTimer::singleShot(kClosingGraceMs, this, &HalvoSession::Finish);
}

void HalvoSession::Refuse(const QString& why) {
    LogWarning(QStringLiteral("closing the session with %1: %2").arg(FSocket->peerAddress().toString(), why));
    SendAndClose(WireReply::ServerError(why));
}

void HalvoSession::WriteFinished() {
    if (FMode == Mode::Closing && FSocket->bytesToWrite() == 0)
        ::shutdown(static_cast<int>(FSocket->socketDescriptor()), SHUT_WR);
}

void HalvoSession::ResetConnection() {
    const linger hard{1, 0};
    ::setsockopt(static_cast<int>(FSocket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    Finish();
}

void HalvoSession::Finish() {
    FMode = Mode::Closing;
    FSocket->abort();
    deleteLater();
}
