#pragma once

#include "Params.h"

#include <QByteArray>
#include <QString>
#include <chrono>

// The transport of one broker: turns a call into one message on a TCP connection to the server's
// broker listener and the answer back into text. Sockets are blocking; every read waits at most
// the call's time limit, so a silent server cannot freeze the program.
class TKOFWinsock {
public:
    TKOFWinsock() = default;
    ~TKOFWinsock() = default;
    TKOFWinsock(const TKOFWinsock&) = delete;
    TKOFWinsock& operator=(const TKOFWinsock&) = delete;

    int CountWidth() const { return FCountWidth; }

    // Connects and sends the handshake; returns the socket handle. Every failure raises
    // EBrokerError and leaves no socket open.
    int NetworkConnect(bool ForegroundM, const QString& Server, int TimeOut, int ListenerPort);
    // Sends the call and returns the data of the answer. App and Sec receive the two segments.
    QString tCall(int hSocket, const QString& api, int TimeOut, QString& App, QString& Sec, TParams& Parameters,
                  const QString& apVer);
    QString BuildPar(int hSocket, const QString& api, TParams& Parameters, const QString& RPCVer) const;
    QString NetCall(int hSocket, const QString& imsg);
    // Says "#BYE#" and closes. Never raises: a connection that is gone is simply closed.
    void NetworkDisconnect(int hSocket);

    // The handshake and bye messages, as sent.
    static QString ConnectMessage(const QString& ClientAddress, const QString& ClientName);
    static QString ByeMessage();

    bool xFlush = false;
    int SocketError = 0;
    int XHookTimeOut = 0;
    QString SecuritySegment;
    QString ApplicationSegment;
    bool IsConnected = false;
    int IPprotocol = 0;

    // How long a drain of an interrupted answer waits for more bytes before it gives up.
    static constexpr int kDrainWaitMs = 2000;

private:
    int NetStart(bool ForegroundM, const QString& Server, int& hSocket, int ListenerPort);
    void NetStop(int hSocket);
    QString GetServerPacket(int hSocket);
    [[noreturn]] void NetError(const QString& Action, int ErrType);
    void Drain(int hSocket);
    // Waits for bytes until the call's deadline; false when the time is up.
    bool WaitReadable(int hSocket, int waitMs);
    int RemainingMs() const;
    qint64 Receive(int hSocket, char* buffer, qint64 size, const QString& Action);
    void SendAll(int hSocket, const QByteArray& bytes);
    QString ReadData(int hSocket);

    int FCountWidth = 5;
};

// Process-wide transport timing shared by every transport: at most one exchange runs at a time
// on the user-interface thread (the broker lock sees to that).
struct TransportTiming {
    int CallTimeLimit = 0; // seconds; 0 means no limit
    bool InCall = false;
    std::chrono::steady_clock::time_point SendStart;
};
TransportTiming& CallTiming();

// Text form of a socket address: dotted IPv4, or eight groups of four upper-case hexadecimal
// digits; an IPv4-mapped IPv6 address gives its dotted IPv4 part.
QString AddressText(const struct sockaddr* Address);
