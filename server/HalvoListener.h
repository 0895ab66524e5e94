#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class RpcDispatcher;

// Accepts connections and gives each its own session.
class HalvoListener : public QObject {
    Q_OBJECT

public:
    explicit HalvoListener(const RpcDispatcher& dispatcher, QObject* parent = nullptr);

    // Throws Exception when the address or port cannot be had.
    void Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const { return FServer.serverPort(); }

private:
    void AcceptPending();

    QTcpServer FServer;
    const RpcDispatcher& FDispatcher;
};
