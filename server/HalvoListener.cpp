/*
 * Turns each incoming TCP connection into a HalvoSession. The sessions share one dispatcher, held
 * by reference, which therefore has to outlive the listener.
 */
#include "HalvoListener.h"

#include "HalvoSession.h"

#include "platform/Exception.h"

#include <QTcpSocket>

HalvoListener::HalvoListener(const RpcDispatcher& dispatcher, QObject* parent)
    : QObject(parent), FDispatcher(dispatcher) {
    // Connected before Listen can open the port, so no arrival goes unnoticed.
    connect(&FServer, &QTcpServer::newConnection, this, &HalvoListener::AcceptPending);
}

void HalvoListener::Listen(const QHostAddress& address, quint16 port) {
    if (!FServer.listen(address, port))
        throw Exception(QStringLiteral("Cannot listen on %1 port %2: %3")
                            .arg(address.toString())
                            .arg(port)
                            .arg(FServer.errorString()));
}

void HalvoListener::AcceptPending() {
    // One signal may stand for several waiting clients, so the queue is drained until it gives
    // null.
    while (QTcpSocket* socket = FServer.nextPendingConnection())
        new HalvoSession(socket, FDispatcher, this); // owned by the listener; deletes itself at the end
}
