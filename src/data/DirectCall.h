#pragma once

#include "broker/BrokerLock.h"

#include <QString>
#include <QStringList>

class TCalvane;

// A call whose parameters are filled here rather than marshalled, for subscripts the call forms
// cannot name ("1208", "TEXT",1,0). It holds the broker lock from the first parameter until
// the reply has been read, so no other call comes between.
class TDirectCall {
public:
    explicit TDirectCall(const QString& RPCName);
    TDirectCall(const TDirectCall&) = delete;
    TDirectCall& operator=(const TDirectCall&) = delete;

    void Literal(int Index, const QString& Value);
    void ListEntry(int Index, const QString& Subscript, const QString& Value);
    // The reply lines; none when the call could not be made.
    QStringList Call();

private:
    TBrokerLockGuard FLock;
    TCalvane* FBroker; // nullptr while no call can be made
};
