/*
 * Measures what a request and a reply cost on a loopback TCP connection when nothing is computed
 * between them. The constructor opens both ends in one process and hands the accepted socket to a
 * thread. That thread reads a header, takes in the rest of the request and sends as many bytes
 * back as the header asks for, while Exchange times the round trip on the caller's thread. The
 * stream has no other framing, so both ends must count the same bytes.
 */
#include "BarePeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kReadings = 3;

// The header of an exchange: the request's size, then the reply's, so the peer knows both.
struct THeader {
    uint64_t RequestBytes;
    uint64_t ReplyBytes;
};

bool SendAll(int Socket, const char* Data, size_t Size) {
    while (Size > 0) {
        // With MSG_NOSIGNAL a send to a closed connection returns an error here instead of raising
        // SIGPIPE, which by default ends the process.
        const ssize_t sent = ::send(Socket, Data, Size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        Data += sent;
        Size -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int Socket, char* Data, size_t Size) {
    while (Size > 0) {
        const ssize_t received = ::recv(Socket, Data, Size, 0);
        // Zero means that the other end has closed; Answer's loop relies on this to stop.
        if (received <= 0)
            return false;
        Data += received;
        Size -= static_cast<size_t>(received);
    }
    return true;
}

void NoDelay(int Socket) {
    const int on = 1;
    ::setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

} // namespace

TBarePeer::TBarePeer() {
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at 0, so the system picks a free one; getsockname writes it into address,
    // which the connect below needs.
    if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListener, 1) != 0 || ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the bare peer cannot listen on loopback");
    FClient = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FClient < 0 || ::connect(FClient, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("the bare peer cannot be reached");
    NoDelay(FClient);
    // The connect can finish before this accept, because the listening socket queues the
    // connection; one thread can therefore do both in turn.
    const int accepted = ::accept(FListener, nullptr, nullptr);
    if (accepted < 0)
        throw std::runtime_error("the bare peer did not accept");
    NoDelay(accepted);
    FPeer = std::thread([this, accepted] { Answer(accepted); });
}

TBarePeer::~TBarePeer() {
    ::shutdown(FClient, SHUT_RDWR);
    ::close(FClient);
    // The shutdown ends the peer's wait for a header, so Answer returns; without it the join would
    // wait forever.
    FPeer.join();
    ::close(FListener);
}

void TBarePeer::Answer(int Socket) {
    std::vector<char> buffer;
    THeader header{};
    while (ReceiveAll(Socket, reinterpret_cast<char*>(&header), sizeof header)) {
        // One buffer serves both directions: the reply is whatever bytes it holds, since only
        // their number matters.
        buffer.resize(std::max(header.RequestBytes, header.ReplyBytes));
        if (!ReceiveAll(Socket, buffer.data(), header.RequestBytes) ||
            !SendAll(Socket, buffer.data(), header.ReplyBytes))
            break;
    }
    ::close(Socket);
}

double TBarePeer::Exchange(size_t RequestBytes, size_t ReplyBytes) {
    // The header travels in the request's first bytes, as a length prefix would; a reply of at
    // least a byte makes the exchange wait for the peer.
    const size_t request = std::max(RequestBytes, sizeof(THeader));
    const size_t replyBytes = std::max<size_t>(ReplyBytes, 1);
    std::vector<char> message(request), reply(replyBytes);
    // The header counts only what follows it: a request of 100 bytes announces 84 after the
    // header's 16, and Exchange(0, 1) sends 16 and announces 0.
    const THeader header{request - sizeof(THeader), replyBytes};
    std::memcpy(message.data(), &header, sizeof header);
    double quickest = 0;
    for (int reading = 0; reading < kReadings; ++reading) {
        const TClock::time_point start = TClock::now();
        if (!SendAll(FClient, message.data(), message.size()) || !ReceiveAll(FClient, reply.data(), reply.size()))
            throw std::runtime_error("the bare peer broke off an exchange");
        const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
        // The first reading replaces the initial 0, which would otherwise stay the minimum.
        quickest = reading == 0 ? seconds : std::min(quickest, seconds);
    }
    return quickest;
}
