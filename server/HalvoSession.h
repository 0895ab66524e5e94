#pragma once

#include "SessionState.h"
#include "WireCodec.h"

#include <QByteArray>
#include <QObject>

class QTcpSocket;
class RpcDispatcher;

// One client connection. Requests are read and answered strictly one after another, one reply
// each; sessions share the thread, so no handler may wait on the network.
//
// A message that cannot be read, or a break of the protocol (a call before TCPConnect, an unknown
// command), ends the session: the client gets the reason in the security segment, then the
// connection closes. Guessing where a broken message ends, by chr(4) or otherwise, could read the
// rest of it as further requests, and every extra reply would shift the client's
// request-and-reply pairs for the rest of the connection; a closed connection it recovers from by
// reconnecting.
class HalvoSession : public QObject {
    Q_OBJECT

public:
    // Takes the socket over.
    HalvoSession(QTcpSocket* socket, const RpcDispatcher& dispatcher, QObject* parent);

private:
    enum class Mode {
        Reading,    // requests are parsed and answered
        Withholding, // a request is left without a reply; input is dropped until the client goes
        Closing,    // the last reply is on its way; input is dropped until the client goes
    };

    void ReadAvailable();
    void HandleBuffer();
    void Handle(const WireRequest& request);
    void HandleCommand(const WireRequest& request);
    void Send(const WireReply& reply);
    void SendAndClose(const WireReply& reply);
    void Refuse(const QString& why);
    void WriteFinished();
    void ResetConnection();
    void Finish();

    QTcpSocket* FSocket;
    const RpcDispatcher& FDispatcher;
    RequestParser FParser;
    QByteArray FBuffer;
    SessionState FState;
    Mode FMode = Mode::Reading;
};
