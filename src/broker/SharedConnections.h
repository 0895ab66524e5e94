#pragma once

#include <QString>

class TCalvane;

// The process-wide registry of brokers by connection: several brokers may share one socket, and
// only the last one to leave it closes the connection.
namespace SharedConnections {

void Register(TCalvane& Broker);
void Unregister(TCalvane& Broker);
// The brokers registered under this socket handle.
int CountOnSocket(int Socket);
// The brokers registered under this server and port.
int CountOnServer(const QString& Server, int Port);

} // namespace SharedConnections
