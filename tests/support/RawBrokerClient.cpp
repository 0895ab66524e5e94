/*
 * Exchanges raw bytes with the server over one blocking socket. Received data lands in a buffer
 * that ReadByte hands out one byte at a time, refilling it only when it is empty; ReadReply builds
 * on that to find the end of a reply. Bytes left over stay buffered for the next read, so the
 * checks for a closed connection or waiting data look there before they ask the socket. Failures
 * and timeouts surface as exceptions.
 */
#include "RawBrokerClient.h"

#include "WireCodec.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Only a guard against a hung test; nothing here measures time.
constexpr int kGiveUpMs = 20000;

// It holds no zero byte, so the plain constructor takes it whole, unlike the reply in Connect,
// which needs its size of 9 spelled out.
const QByteArray kConnectMessage("[KOF]10504\x0ATCPConnect5000009127.0.0.1f0000010f000009localhostf\x04");

} // namespace

RawBrokerClient::RawBrokerClient(int port) {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (FSocket < 0 || ::connect(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to halvod");
}

RawBrokerClient::~RawBrokerClient() {
    ::close(FSocket);
}

void RawBrokerClient::Send(QByteArrayView bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
        // The call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
        // connection closed by the server into an error here instead of a SIGPIPE that would end
        // the test program.
        const ssize_t n = ::send(FSocket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0)
            throw std::runtime_error("send failed");
        sent += n;
    }
}

char RawBrokerClient::ReadByte() {
    if (FPending.isEmpty()) {
        pollfd ready{FSocket, POLLIN, 0};
        if (::poll(&ready, 1, kGiveUpMs) != 1)
            throw std::runtime_error("no reply from halvod");
        char chunk[65536];
        const ssize_t n = ::recv(FSocket, chunk, sizeof chunk, 0);
        if (n == 0)
            throw std::runtime_error("halvod closed the connection");
        if (n < 0)
            throw std::runtime_error(errno == ECONNRESET ? "halvod reset the connection" : "recv failed");
        FPending = QByteArray(chunk, n);
        FNext = 0;
    }
    const char byte = FPending[FNext++];
    // An empty buffer is the sign that nothing is left unread, so it must be cleared as soon as
    // its last byte goes out.
    if (FNext == FPending.size())
        FPending.clear();
    return byte;
}

QByteArray RawBrokerClient::ReadReply() {
    QByteArray reply;
    for (int segment = 0; segment < 2; ++segment) {
        const char length = ReadByte();
        reply += length;
        // Without the cast a length of 255 could read as -1 and the segment would be skipped.
        for (int i = 0; i < static_cast<unsigned char>(length); ++i)
            reply += ReadByte();
    }
    // Starts after both segments, because a length byte may itself be 4 and must not pass for the
    // end.
    for (char byte = 0; byte != '\x04';) {
        byte = ReadByte();
        reply += byte;
    }
    return reply;
}

QByteArray RawBrokerClient::Exchange(QByteArrayView bytes) {
    Send(bytes);
    return ReadReply();
}

void RawBrokerClient::Connect() {
    if (Exchange(kConnectMessage) != QByteArray("\0\0accept\x04", 9))
        throw std::runtime_error("handshake refused");
}

RawBrokerClient::End RawBrokerClient::WaitForEnd() {
    if (!FPending.isEmpty())
        throw std::runtime_error("halvod sent more bytes");
    // The end of a connection also makes the socket readable, so poll wakes up for it.
    pollfd ready{FSocket, POLLIN, 0};
    if (::poll(&ready, 1, kGiveUpMs) != 1)
        throw std::runtime_error("halvod kept the connection open");
    char byte = 0;
    const ssize_t n = ::recv(FSocket, &byte, 1, 0);
    if (n > 0)
        throw std::runtime_error("halvod sent more bytes");
    if (n < 0 && errno != ECONNRESET)
        throw std::runtime_error("recv failed");
    // A recv of zero bytes is an orderly close; ECONNRESET, the only error let through above, is a
    // reset.
    return n == 0 ? End::Closed : End::Reset;
}

bool RawBrokerClient::HasPendingBytes() {
    if (!FPending.isEmpty())
        return true;
    pollfd ready{FSocket, POLLIN, 0};
    // A timeout of 0 makes poll answer at once.
    return ::poll(&ready, 1, 0) == 1;
}

QByteArray CallMessage(const QString& name, const QList<WireParam>& params) {
    // Kind, count width and the section flag keep the defaults of WireRequest.
    WireRequest request;
    request.RpcVersion = QStringLiteral("0");
    request.Name = name;
    request.Params = params;
    return EncodeRequest(request);
}

WireParam Literal(const QString& value) {
    return {WireParamType::Literal, value, {}};
}

WireParam List(const QList<WireEntry>& entries) {
    return {WireParamType::List, {}, entries};
}

QByteArray ReplyBytes(const WireReply& reply) {
    return EncodeReply(reply);
}
