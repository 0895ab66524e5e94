/*
 * Carries remote procedure calls over a blocking TCP socket. NetworkConnect opens the socket and
 * shakes hands, tCall builds a message and exchanges it through NetCall, and NetworkDisconnect
 * says goodbye and closes. A reply is two length-prefixed segments followed by data up to an end
 * mark. Failures leave through NetError, which throws; after a time-out or an interruption it also
 * sets xFlush, and the next NetCall then discards the late answer before it sends. The time limit
 * of the running call sits in one shared timing record that has to be set before NetCall.
 */
#include "KOFWinsock.h"

#include "BrokerError.h"
#include "SocketCodes.h"
#include "broker/wire/AnsiCodec.h"
#include "broker/wire/WirePack.h"
#include "platform/Screen.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using std::chrono::steady_clock;

namespace {

constexpr char kEot = '\x04';
constexpr int kChunk = 32767;
constexpr int kConnectLimitMs = 5000;
constexpr int kHandshakeLimitSeconds = 30;
constexpr int kByeLimitSeconds = 5;
// Has to differ from -1, because GetServerPacket tries again after an error but not after a
// time-out.
constexpr int kTimedOut = -2;

// Lingering for zero seconds makes close drop unsent data and reset the connection, instead of
// finishing the orderly TCP shutdown in the background.
void HardClose(int fd) {
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

// Closes a descriptor that has not been handed on, on every path out.
class SocketHolder {
public:
    explicit SocketHolder(int fd = -1) : FFd(fd) {}
    ~SocketHolder() { Reset(); }
    SocketHolder(const SocketHolder&) = delete;
    SocketHolder& operator=(const SocketHolder&) = delete;
    int Get() const { return FFd; }
    // Gives up ownership without closing; the caller must close the descriptor from then on.
    int Release() { return std::exchange(FFd, -1); }
    void Reset(int fd = -1) {
        if (FFd >= 0)
            HardClose(FFd);
        FFd = fd;
    }

private:
    int FFd;
};

// The broker takes handle 0 for "not connected", so a socket must never be descriptor 0.
int NonZeroDescriptor(int fd) {
    if (fd != 0)
        return fd;
    // Duplicates onto the lowest free descriptor from 1 up, so 0 can be closed afterwards. A
    // failed duplication gives -1, which callers treat like a failed socket call.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
    ::close(fd);
    return moved;
}

int NewStreamSocket(int family) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd < 0 ? fd : NonZeroDescriptor(fd);
}

// With IPV6_V6ONLY off, one IPv6 socket also reaches IPv4 hosts through mapped addresses, which
// NetStart's address lookup asks for.
bool SetDualStack(int fd) {
    int off = 0;
    return ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) == 0;
}

void SetBlocking(int fd, bool blocking) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// One connect attempt within the time left; 0 on success, else an errno value.
int ConnectWithin(int fd, const sockaddr* address, socklen_t length, steady_clock::time_point deadline) {
    // A blocking connect could outlast the deadline; a non-blocking one returns EINPROGRESS, and
    // poll then waits just for the time left.
    SetBlocking(fd, false);
    int error = 0;
    if (::connect(fd, address, length) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(std::max<qint64>(0, left.count())));
            if (ready == 0) {
                error = ETIMEDOUT;
            } else if (ready < 0) {
                error = errno;
            } else {
                // Writability only says that the attempt has ended. SO_ERROR tells how, and
                // overwrites EINPROGRESS with 0 on success.
                socklen_t size = sizeof error;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            }
        }
    }
    // Sending and receiving later rely on a blocking socket.
    SetBlocking(fd, true);
    return error;
}

// Returns an empty text and a non-zero ResolverError when the lookup fails; on success
// ResolverError is 0, and Name itself stands in if the resolver gives no canonical name.
QString CanonicalName(const QString& Name, int& ResolverError) {
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    ResolverError = ::getaddrinfo(Name.toUtf8().constData(), nullptr, &hints, &found);
    if (ResolverError != 0)
        return {};
    const QString canonical = found->ai_canonname ? QString::fromUtf8(found->ai_canonname) : Name;
    ::freeaddrinfo(found);
    return canonical;
}

QString HostName() {
    char name[256] = {};
    // Passing one byte less than the buffer keeps the last zero, so even a cut-off name is
    // terminated.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromUtf8(name);
}

} // namespace

// One record for the whole process, shared by all TKOFWinsock objects. The limit and start time
// belong to the latest call, so calls must not overlap.
TransportTiming& CallTiming() {
    static TransportTiming timing;
    return timing;
}

QString AddressText(const sockaddr* Address) {
    if (Address->sa_family == AF_INET) {
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(Address)->sin_addr, text, sizeof text);
        return QString::fromLatin1(text);
    }
    if (Address->sa_family != AF_INET6)
        return {};
    const auto* bytes = reinterpret_cast<const sockaddr_in6*>(Address)->sin6_addr.s6_addr;
    QStringList groups;
    // Each pair of bytes makes one four-digit group: 0x20 and 0x01 give "2001". Zeros are not
    // shortened, which the prefix test below depends on.
    for (int i = 0; i < 16; i += 2)
        groups.append(QStringLiteral("%1").arg((bytes[i] << 8) | bytes[i + 1], 4, 16, QChar(u'0')).toUpper());
    const QString text = groups.join(u':');
    if (text.startsWith(QStringLiteral("0000:0000:0000:0000:0000:FFFF"), Qt::CaseInsensitive))
        return QStringLiteral("%1.%2.%3.%4").arg(bytes[12]).arg(bytes[13]).arg(bytes[14]).arg(bytes[15]);
    return text;
}

// Three literal parameters in the same form as BuildPar writes them: "0", the packed value, "f".
// NetStart expects "accept" as the answer.
QString TKOFWinsock::ConnectMessage(const QString& ClientAddress, const QString& ClientName) {
    return "[KOF]10" + QString::number(kCountWidth) + "0" + "4" + SPack(QStringLiteral("TCPConnect")) + "5" + "0"
           + LPack(ClientAddress) + "f" + "0" + LPack(QStringLiteral("0")) + "f" + "0" + LPack(ClientName) + "f"
           + QChar(kEot);
}

QString TKOFWinsock::ByeMessage() {
    return "[KOF]10" + QString::number(kCountWidth) + "0" + "4" + SPack(QStringLiteral("#BYE#")) + QChar(kEot);
}

// IsConnected turns true only after NetStart has returned; a failed connect throws and leaves it
// false. xFlush is cleared because a new socket cannot hold the rest of an old answer. TimeOut is
// merely stored here: connecting and the handshake run under the fixed limits of this file.
int TKOFWinsock::NetworkConnect(bool ForegroundM, const QString& Server, int TimeOut, int ListenerPort) {
    xFlush = false;
    IsConnected = false;
    XHookTimeOut = TimeOut;
    int hSocket = 0;
    NetStart(ForegroundM, Server, hSocket, ListenerPort);
    IsConnected = true;
    return hSocket;
}

// Resolves the server, connects, and sends the handshake. hSocket is set only when the server
// accepts; on every other path NetError throws and the holder closes the socket.
int TKOFWinsock::NetStart(bool ForegroundM, const QString& Server, int& hSocket, int ListenerPort) {
    THourglass busy;
    IPprotocol = 0;
    // Otherwise NetError could measure a failure here against the start of an earlier call and
    // report a time-out.
    CallTiming().InCall = false;

    int resolverError = 0;
    const QString host = CanonicalName(Server, resolverError);
    if (resolverError != 0) {
        // NetError with type 0 reports SocketError, so the code has to be stored before the call.
        SocketError = SocketCodeFromResolver(resolverError);
        NetError(QStringLiteral("getaddrinfo (Server)"), 0);
    }

    int family = AF_INET6;
    SocketHolder socket(NewStreamSocket(family));
    if (socket.Get() < 0 && errno == EAFNOSUPPORT) { // a kernel without IPv6
        family = AF_INET;
        socket.Reset(NewStreamSocket(family));
    }
    if (socket.Get() < 0) {
        SocketError = SocketCodeFromErrno(errno);
        NetError(QStringLiteral("socket"), 0);
    }
    if (family == AF_INET6 && !SetDualStack(socket.Get())) {
        SocketError = SocketCodeFromErrno(errno);
        NetError(QStringLiteral("setsocketopt (Local)"), 0);
    }

    // Connect by name: every address of the host in turn, all within one time limit.
    addrinfo hints{};
    hints.ai_family = family;
    // An IPv6 socket can connect only to IPv6 addresses, so IPv4 ones are requested in mapped
    // form, alongside the real IPv6 ones.
    hints.ai_flags = family == AF_INET6 ? AI_V4MAPPED | AI_ALL : 0;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* addresses = nullptr;
    const int lookup = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(ListenerPort).constData(), &hints,
                                     &addresses);
    if (lookup != 0) {
        SocketError = SocketCodeFromResolver(lookup);
        NetError(QStringLiteral("WSAConnectByName"), 0);
    }
    // The limit covers the whole list, not each address: if the first attempt takes 3 of the 5
    // seconds, 2 are left for all the others.
    const auto deadline = steady_clock::now() + std::chrono::milliseconds(kConnectLimitMs);
    // The error reported if the loop makes no attempt at all.
    int connectError = EHOSTUNREACH;
    bool fresh = true;
    for (addrinfo* a = addresses; a; a = a->ai_next) {
        // A socket whose connect failed is not reused: each further address gets a new one.
        if (!fresh) {
            socket.Reset(NewStreamSocket(family));
            if (socket.Get() < 0 || (family == AF_INET6 && !SetDualStack(socket.Get()))) {
                connectError = errno;
                break;
            }
        }
        fresh = false;
        connectError = ConnectWithin(socket.Get(), a->ai_addr, a->ai_addrlen, deadline);
        if (connectError == 0 || steady_clock::now() >= deadline)
            break;
    }
    ::freeaddrinfo(addresses);
    if (connectError != 0) {
        SocketError = SocketCodeFromErrno(connectError);
        NetError(QStringLiteral("WSAConnectByName"), 0);
    }

    sockaddr_storage local{}, remote{};
    socklen_t localSize = sizeof local, remoteSize = sizeof remote;
    ::getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&local), &localSize);
    ::getpeername(socket.Get(), reinterpret_cast<sockaddr*>(&remote), &remoteSize);
    // A server reached through a mapped address counts as IPv4, since AddressText gives it without
    // a colon.
    IPprotocol = AddressText(reinterpret_cast<sockaddr*>(&remote)).contains(u':') ? 6 : 4;

    const QString clientAddress = AddressText(reinterpret_cast<sockaddr*>(&local));
    QString clientName = CanonicalName(clientAddress, resolverError);
    if (resolverError != 0) {
        SocketError = SocketCodeFromResolver(resolverError);
        NetError(QStringLiteral("getaddrinfo (Client)"), 0);
    }
    // A colon means that the lookup gave back an IPv6 address instead of a name; the machine's own
    // name is then sent, if there is one.
    if (clientName.contains(u':')) {
        const QString workstation = HostName();
        if (!workstation.isEmpty())
            clientName = workstation;
    }

    CallTiming().CallTimeLimit = kHandshakeLimitSeconds;
    const QString reply = NetCall(socket.Get(), ConnectMessage(clientAddress, clientName));
    if (reply == QStringLiteral("accept")) {
        // From here the caller owns the socket, and the holder no longer closes it on return.
        hSocket = socket.Release();
        return 0;
    }
    // A refused handshake is a failed connect: the socket closes here and no handle is returned.
    if (reply == QStringLiteral("(connection lost)"))
        NetError(QStringLiteral("NetStart"), BrokerCode::ConnectLost);
    NetError(QStringLiteral("NetCall"), BrokerCode::ServerError);
}

// Sec and App are filled only when the call succeeds; if NetCall throws, they keep their earlier
// contents. Building the message can change Parameters, as BuildPar replaces empty list values.
QString TKOFWinsock::tCall(int hSocket, const QString& api, int TimeOut, QString& App, QString& Sec,
                           TParams& Parameters, const QString& apVer) {
    CallTiming().CallTimeLimit = TimeOut;
    THourglass busy(api != QStringLiteral("KOF IM HERE"));
    const QString reply = NetCall(hSocket, BuildPar(hSocket, api, Parameters, apVer));
    Sec = SecuritySegment.left(255);
    App = ApplicationSegment.left(255);
    return reply;
}

// Writes the version, the procedure name and then each parameter as a type digit, its packed value
// and "f". A list of two entries becomes "2", subscript, value, "t", subscript, value, "f".
// FCountWidth is passed to each LPack call here, and the header carries the same number, so the
// two must stay in step.
QString TKOFWinsock::BuildPar(int hSocket, const QString& api, TParams& Parameters, const QString& RPCVer) const {
    QString message = "[KOF]11" + QString::number(FCountWidth) + "0" + "2" + SPack(RPCVer) + SPack(api) + "5";
    bool written = false;
    for (int i = 0; i < Parameters.Count(); ++i) {
        TParamRecord& param = Parameters[i];
        switch (param.PType()) {
        case TParamType::literal: message += "0" + LPack(param.Value(), FCountWidth) + "f"; break;
        case TParamType::reference: message += "1" + LPack(param.Value(), FCountWidth) + "f"; break;
        case TParamType::stream: message += "5" + LPack(param.Value(), FCountWidth) + "f"; break;
        case TParamType::empty: message += "4f"; break;
        case TParamType::list:
        case TParamType::global: {
            message += param.PType() == TParamType::list ? "2" : "3";
            TMult& mult = param.Mult();
            if (mult.Count() == 0)
                message += LPack(QString(), FCountWidth);
            // By position: looking each subscript up again would build a long list in quadratic
            // time. An empty subscript ends the list, as it ends a walk by subscript.
            for (int i = 0; i < mult.Count() && !mult.Subscript(i).isEmpty(); ++i) {
                if (i > 0)
                    message += "t";
                QString value = mult.ValueAt(i);
                // The server cannot tell an empty value from a missing one; chr(1) stands for it.
                if (value.isEmpty()) {
                    value = QChar(1);
                    // Stores the substitute in the caller's parameter as well, so the list still
                    // holds chr(1) after the call although this method is const.
                    mult.SetValueAt(i, value);
                }
                message += LPack(mult.Subscript(i), FCountWidth) + LPack(value, FCountWidth);
            }
            message += "f";
            break;
        }
        // This continues the loop over the parameters and so skips the line that sets written; a
        // call with nothing but undefined parameters counts as having none.
        case TParamType::undefined: continue; // later parameters move up one place
        }
        written = true;
    }
    // A call without parameters is sent like one with a single empty parameter.
    if (!written)
        message += "4f";
    return message + QChar(kEot);
}

// Sends one message and returns the reply data, leaving the two leading segments in
// SecuritySegment and ApplicationSegment. The segments and the data must be read in this order, as
// they follow each other in the stream.
QString TKOFWinsock::NetCall(int hSocket, const QString& imsg) {
    if (hSocket <= 0)
        NetError(QStringLiteral("send"), BrokerCode::NotSocket);
    if (xFlush)
        Drain(hSocket);
    const QByteArray bytes = ToAnsi(imsg);
    TransportTiming& timing = CallTiming();
    // Clears InCall also when an exception leaves the method. NetError looks at the flag before it
    // throws, so it still sees the call as running.
    struct InCallReset {
        ~InCallReset() { CallTiming().InCall = false; }
    } inCallReset;
    QString reply;
    for (int sends = 1;; ++sends) {
        timing.InCall = true;
        // The clock starts anew with each send, so the time limit applies to each attempt and not
        // to all of them together.
        timing.SendStart = steady_clock::now();
        SendAll(hSocket, bytes);
        SecuritySegment = GetServerPacket(hSocket);
        ApplicationSegment = GetServerPacket(hSocket);
        reply = ReadData(hSocket);
        timing.InCall = false;
        // "U411" asks for the same message again. The reply has been read to its end by then, so
        // the stream is clear for the next send; after the fourth send with this answer the call
        // fails.
        if (ApplicationSegment != QStringLiteral("U411"))
            break;
        if (sends == 4)
            NetError(QStringLiteral("Repeated Incomplete Reads on the server"), BrokerCode::RepeatedIncompleteReads);
    }
    // A reply that begins with chr(24) is an error message from the server; the text after that
    // character goes into the exception.
    if (reply.startsWith(QChar(24)))
        NetError(reply.mid(1), BrokerCode::ServerError);
    return reply;
}

// The wait for poll: with a limit of 30 seconds and 12 gone it is 18000. A limit of 0 or less
// gives -1, which makes poll wait without end; a passed deadline gives 0, so data that has already
// arrived is still read.
int TKOFWinsock::RemainingMs() const {
    const TransportTiming& timing = CallTiming();
    if (timing.CallTimeLimit <= 0)
        return -1;
    const auto deadline = timing.SendStart + std::chrono::seconds(timing.CallTimeLimit);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now()).count();
    return static_cast<int>(std::max<qint64>(0, left));
}

bool TKOFWinsock::WaitReadable(int hSocket, int waitMs) {
    pollfd p{hSocket, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, waitMs);
        // A failed poll also returns true, so that the recv which follows meets the error and
        // reports it.
        if (ready >= 0 || errno != EINTR)
            return ready != 0;
    }
}

// One read of at most size bytes: the count (0 when the peer closed), -1 on an error (SocketError
// tells which), kTimedOut when the call's time is up.
qint64 TKOFWinsock::Receive(int hSocket, char* buffer, qint64 size, const QString& Action) {
    if (!WaitReadable(hSocket, RemainingMs()))
        return kTimedOut;
    for (;;) {
        const ssize_t n = ::recv(hSocket, buffer, static_cast<size_t>(size), 0);
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            SocketError = SocketCodeFromErrno(errno);
            return -1;
        }
    }
}

void TKOFWinsock::SendAll(int hSocket, const QByteArray& bytes) {
    qint64 sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error code; without it SIGPIPE
        // would end the process. send may take only part of the bytes, hence the loop.
        const ssize_t n = ::send(hSocket, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent),
                                 MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SocketError = SocketCodeFromErrno(errno);
            NetError(QStringLiteral("send"), 0);
        }
        sent += n;
    }
}

// Reads one length byte and then that many bytes. A zero length gives an empty segment, and so
// does a connection closed before the length byte; in that case ReadData comes upon the closed
// connection and throws.
QString TKOFWinsock::GetServerPacket(int hSocket) {
    char length = 0;
    qint64 n = Receive(hSocket, &length, 1, QStringLiteral("recv"));
    if (n == -1) {
        // An error on the length byte gets one more try after a short pause; errors within the
        // segment fail at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        n = Receive(hSocket, &length, 1, QStringLiteral("recv"));
    }
    if (n == kTimedOut)
        NetError(QStringLiteral("recv"), BrokerCode::TimedOut);
    if (n < 0)
        NetError(QStringLiteral("recv"), 0);
    if (n == 0)
        return {};
    // The cast keeps lengths above 127 positive: byte 0xC8 means 200, where a signed char would
    // give -56.
    QByteArray segment(static_cast<unsigned char>(length), Qt::Uninitialized);
    qint64 have = 0;
    while (have < segment.size()) {
        const qint64 got = Receive(hSocket, segment.data() + have, segment.size() - have, QStringLiteral("recv"));
        if (got == kTimedOut)
            NetError(QStringLiteral("recv"), BrokerCode::TimedOut);
        if (got < 0)
            NetError(QStringLiteral("recv"), 0);
        if (got == 0)
            break; // closed: the segment ends early
        have += got;
    }
    segment.truncate(have);
    return FromAnsi(segment);
}

// Collects chunks until one ends with the end mark. Only the last byte of a chunk is tested, so a
// mark further inside stays part of the data. A close before the mark is an error, and what was
// read until then is lost.
QString TKOFWinsock::ReadData(int hSocket) {
    QByteArray data;
    char chunk[kChunk];
    for (;;) {
        const qint64 n = Receive(hSocket, chunk, kChunk, QStringLiteral("recv"));
        if (n == kTimedOut)
            NetError(QStringLiteral("recv"), BrokerCode::TimedOut);
        if (n < 0)
            NetError(QStringLiteral("recv"), 0);
        if (n == 0) {
            SocketError = 0;
            NetError(QStringLiteral("connection lost"), 0);
        }
        data.append(chunk, n);
        if (chunk[n - 1] == kEot)
            break;
    }
    // Takes off the end mark.
    data.chop(1);
    return FromAnsi(data);
}

void TKOFWinsock::Drain(int hSocket) {
    TransportTiming& timing = CallTiming();
    // The limit already holds the value for the call about to start, so it is set aside here and
    // put back at the end.
    const int limit = std::exchange(timing.CallTimeLimit, 0);
    timing.InCall = true;
    char chunk[kChunk];
    // The rest of an interrupted answer: bounded, since nothing may be pending at all.
    while (WaitReadable(hSocket, kDrainWaitMs)) {
        const ssize_t n = ::recv(hSocket, chunk, kChunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Stops at the end mark, on a closed connection or on an error; a still broken connection
        // shows again in the send that follows.
        if (n <= 0 || chunk[n - 1] == kEot)
            break;
    }
    xFlush = false;
    timing.CallTimeLimit = limit;
}

// Clearing xFlush keeps NetCall from waiting for old data before the goodbye. Only broker errors
// are swallowed here.
void TKOFWinsock::NetworkDisconnect(int hSocket) {
    xFlush = false;
    try {
        NetStop(hSocket);
    } catch (const EBrokerError&) {
        // The connection is closed either way; a server that cannot hear "#BYE#" has gone already.
    }
}

void TKOFWinsock::NetStop(int hSocket) {
    if (!IsConnected)
        return;
    // Cleared before the goodbye is sent, so a second call does nothing even if the first one
    // failed.
    IsConnected = false;
    if (hSocket <= 0) {
        SetScreenCursor(TCursor::crDefault);
        return;
    }
    THourglass busy;
    SocketHolder socket(hSocket); // closed hard on every path, also when the bye fails
    CallTiming().CallTimeLimit = kByeLimitSeconds;
    NetCall(hSocket, ByeMessage());
}

// Never returns normally, and callers rely on that to end their error branches. A positive ErrType
// is the code itself; 0 means the stored SocketError, or a time-out if the running call has passed
// its limit. A recv error 31 seconds into a 30-second call is therefore reported as TimedOut.
void TKOFWinsock::NetError(const QString& Action, int ErrType) {
    SetScreenCursor(TCursor::crDefault);
    int code = 0;
    if (ErrType > 0) {
        code = ErrType;
    } else if (ErrType == 0) {
        const TransportTiming& timing = CallTiming();
        const bool overTime = timing.InCall && timing.CallTimeLimit > 0
                              && steady_clock::now() - timing.SendStart > std::chrono::seconds(timing.CallTimeLimit);
        code = overTime ? BrokerCode::TimedOut : SocketError;
    }
    // The answer to an abandoned call may still arrive; without the flag the next call would read
    // it as its own reply.
    if (code == BrokerCode::Interrupted || code == BrokerCode::TimedOut)
        xFlush = true;
    throw MakeBrokerError(Action, code);
}
