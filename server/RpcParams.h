#pragma once

#include "WireMessage.h"

// The parameters of one call as a handler reads them, numbered from 1 as procedures document
// them. A parameter the client did not send reads like an empty one, since the wire cannot tell
// a missing parameter from an empty one at the end.
class RpcParams {
public:
    explicit RpcParams(const QList<WireParam>& params) : FParams(params) {}

    int Count() const { return static_cast<int>(FParams.size()); }
    const WireParam& At(int number) const;
    // A literal, stream or reference parameter as text. A reference names something on the
    // server; it is taken as plain text and never looked up.
    QString Text(int number) const;
    // A whole number from Min to Max.
    qint64 Number(int number, qint64 Min, qint64 Max) const;
    // The entries of a list or global parameter in subscript order (SubscriptOrder.h).
    QList<WireEntry> Entries(int number) const;

private:
    const QList<WireParam>& FParams;
};
