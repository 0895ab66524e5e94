/*
 * Plays a scripted server for client tests, serving one connection on a thread of its own. The
 * constructor binds the port before the thread starts; for each step the thread then reads up to
 * chr(4), counts the message, waits if told to and sends the reply. While it waits for input it
 * looks at FStop at least every 100 ms, which lets the destructor end it.
 */
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

ScriptedPeer::ScriptedPeer(std::vector<Step> steps) : FSteps(std::move(steps)) {
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(FListener, 1) != 0)
        throw std::runtime_error("cannot listen");
    ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size);
    // Port 0 was bound, so only getsockname knows the number the system chose.
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Run(); });
}

ScriptedPeer::~ScriptedPeer() {
    FStop = true;
    ::shutdown(FListener, SHUT_RDWR);
    // Joined before the close, so that Run() cannot use a closed descriptor.
    FThread.join();
    ::close(FListener);
}

QByteArray ScriptedPeer::Reply(const QByteArray& data, const QByteArray& security, const QByteArray& app) {
    // One length byte precedes each of the first two parts: Reply("accept") is two zero bytes,
    // "accept" and chr(4).
    return char(security.size()) + security + char(app.size()) + app + data + '\x04';
}

void ScriptedPeer::Run() {
    pollfd p{FListener, POLLIN, 0};
    while (!FStop && ::poll(&p, 1, 100) == 0) {
    }
    if (FStop)
        return;
    const int fd = ::accept(FListener, nullptr, nullptr);
    if (fd < 0)
        return;
    // Without this the kernel may merge the single bytes into larger segments.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    for (const Step& step : FSteps) {
        // A message ends with chr(4); the test messages hold no chr(4) inside.
        char c = 0;
        bool whole = false;
        pollfd in{fd, POLLIN, 0};
        while (!FStop && !whole) {
            if (::poll(&in, 1, 100) == 0)
                continue;
            if (::recv(fd, &c, 1, 0) <= 0)
                break;
            whole = c == '\x04';
        }
        // Stopped or hung up on: the loop after the script ends for the same reason and closes fd.
        if (!whole)
            break;
        ++FReceived;
        if (step.delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(step.delayMs));
        for (const char byte : step.reply) {
            ::send(fd, &byte, 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (step.close) {
            ::close(fd);
            return;
        }
    }
    // Past the script: answer the bye, then stay until the client closes.
    QByteArray tail;
    char sink[256];
    pollfd in{fd, POLLIN, 0};
    while (!FStop) {
        if (::poll(&in, 1, 100) <= 0)
            continue;
        const ssize_t n = ::recv(fd, sink, sizeof sink, 0);
        if (n <= 0)
            break;
        tail.append(sink, n);
        if (tail.endsWith('\x04')) {
            const QByteArray bye = Reply("#BYE#");
            ::send(fd, bye.constData(), bye.size(), MSG_NOSIGNAL);
            tail.clear();
        }
    }
    ::close(fd);
}
