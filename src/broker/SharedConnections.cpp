#include "SharedConnections.h"

#include "BrokerError.h"
#include "Calvane.h"
#include "platform/StringList.h"

#include <memory>
#include <new>

namespace {

// Two sorted lists that accept duplicates, each line carrying its broker: one keyed by the
// socket handle, one by server and port. Created on first use, freed when empty.
struct Registry {
    std::unique_ptr<TStringList> BySocket;
    std::unique_ptr<TStringList> ByServer;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

QString SocketKey(int Socket) {
    return QString::number(Socket);
}

QString ServerKey(const QString& Server, int Port) {
    return Server + "/" + QString::number(Port);
}

std::unique_ptr<TStringList> NewList() {
    try {
        auto list = std::make_unique<TStringList>();
        list->SetSorted(true);
        list->SetDuplicates(TDuplicates::dupAccept);
        return list;
    } catch (const std::bad_alloc&) {
        throw MakeBrokerError(QStringLiteral("store connection"), BrokerCode::ConnectionListFailed);
    }
}

// A broker is found by its object, since its server or socket may have changed since.
void Remove(std::unique_ptr<TStringList>& list, const TCalvane& broker) {
    if (!list)
        return;
    const int index = list->IndexOfObject(&broker);
    if (index >= 0)
        list->Delete(index);
    if (list->Count() == 0)
        list.reset();
}

int Count(const std::unique_ptr<TStringList>& list, const QString& key) {
    if (!list)
        return 0;
    int count = 0;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Strings(i) == key)
            ++count;
    return count;
}

} // namespace

namespace SharedConnections {

void Register(TCalvane& Broker) {
    Registry& r = TheRegistry();
    if (!r.BySocket)
        r.BySocket = NewList();
    if (!r.ByServer)
        r.ByServer = NewList();
    r.BySocket->AddObject(SocketKey(Broker.Socket()), &Broker);
    r.ByServer->AddObject(ServerKey(Broker.Server(), Broker.ListenerPort()), &Broker);
}

void Unregister(TCalvane& Broker) {
    Registry& r = TheRegistry();
    Remove(r.BySocket, Broker);
    Remove(r.ByServer, Broker);
}

int CountOnSocket(int Socket) {
    return Count(TheRegistry().BySocket, SocketKey(Socket));
}

int CountOnServer(const QString& Server, int Port) {
    return Count(TheRegistry().ByServer, ServerKey(Server, Port));
}

} // namespace SharedConnections
