/*
 * Turns a host name into address text by running an asynchronous Qt lookup inside a nested event
 * loop, so that the caller waits while events go on. The lookup's callback or AbortHostLookup
 * leaves a text in the shared state and quits the loop; AddressOfHost then clears the loop
 * pointer, which makes room for the next lookup.
 */
#include "HostAddress.h"

#include "platform/Screen.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QPointer>

namespace {

// One lookup at a time: the window asks again only after the user chose another entry, which
// it can do while the events of a lookup go on.
struct RunningLookup {
    int Id = -1;
    QPointer<QEventLoop> Loop;
    QString Result;
};

RunningLookup& Running() {
    static RunningLookup lookup;
    return lookup;
}

bool IsAddressText(const QString& Name) {
    for (const QChar c : Name)
        if (!(c == u'.' || (c >= u'0' && c <= u':') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// Only UnknownError gives the error text; a host that was not found has no addresses and gives
// "Unknown!".
QString FirstAddress(const QHostInfo& Info) {
    if (Info.error() == QHostInfo::UnknownError)
        return QStringLiteral("Error in GetHostByName");
    const QList<QHostAddress> addresses = Info.addresses();
    for (const QHostAddress& address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    return addresses.isEmpty() ? QStringLiteral("Unknown!") : addresses.first().toString();
}

} // namespace

QString AddressOfHost(const QString& Name) {
    if (Name.isEmpty())
        return QStringLiteral("No Name to Resolve!");
    if (IsAddressText(Name))
        return Name;
    RunningLookup& running = Running();
    if (running.Loop)
        return QStringLiteral("Call in Progress");
    THourglass hourglass;
    QEventLoop loop;
    running.Loop = &loop;
    // The loop is the context object, so the callback cannot run once the loop is gone.
    running.Id = QHostInfo::lookupHost(Name, &loop, [&running](const QHostInfo& info) {
        running.Result = FirstAddress(info);
        if (running.Loop)
            running.Loop->quit();
    });
    loop.exec();
    running.Loop.clear();
    running.Id = -1;
    return running.Result;
}

void AbortHostLookup() {
    RunningLookup& running = Running();
    if (!running.Loop)
        return;
    QHostInfo::abortHostLookup(running.Id);
    running.Result = QStringLiteral("Abort!");
    running.Loop->quit();
}
