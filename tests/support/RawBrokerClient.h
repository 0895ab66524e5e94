#pragma once

#include "WireMessage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A client that speaks raw bytes to halvod over a blocking POSIX socket, so a test sees exactly
// what went over the wire, resets included.
class RawBrokerClient {
public:
    explicit RawBrokerClient(int port);
    ~RawBrokerClient();
    RawBrokerClient(const RawBrokerClient&) = delete;
    RawBrokerClient& operator=(const RawBrokerClient&) = delete;

    void Send(QByteArrayView bytes);
    // One whole reply, read the way the client reads it: two length-prefixed segments, then data
    // up to chr(4). Throws when the connection ends first.
    QByteArray ReadReply();
    QByteArray Exchange(QByteArrayView bytes);
    // The handshake; throws unless it is accepted.
    void Connect();

    enum class End { Closed, Reset };
    // Reads until the server ends the connection and says how; throws on stray reply bytes.
    End WaitForEnd();
    // Whether bytes are waiting right now, without blocking.
    bool HasPendingBytes();

private:
    char ReadByte();

    int FSocket = -1;
    QByteArray FPending; // received, not yet read
    qsizetype FNext = 0;
};

// The bytes of a call with the given parameters (encoded by the codec under test elsewhere).
QByteArray CallMessage(const QString& name, const QList<WireParam>& params = {});
WireParam Literal(const QString& value);
WireParam List(const QList<WireEntry>& entries);
// A reply as EncodeReply makes it, for readable expectations.
QByteArray ReplyBytes(const WireReply& reply);
