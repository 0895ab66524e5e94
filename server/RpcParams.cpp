/*
 * Gives handlers checked access to the parameters of one call. The readers of text, numbers and
 * lists all fetch through At, which holds the only range check, and a parameter of the wrong shape
 * ends the call with an application fault.
 */
#include "RpcParams.h"

#include "RpcFault.h"
#include "SubscriptOrder.h"

#include <algorithm>

const WireParam& RpcParams::At(int number) const {
    // Static, so the reference handed out for an out-of-range number stays valid after the return.
    static const WireParam missing;
    return number >= 1 && number <= Count() ? FParams[number - 1] : missing;
}

QString RpcParams::Text(int number) const {
    const WireParam& param = At(number);
    if (param.IsList())
        throw ApplicationFault(QStringLiteral("Parameter %1 must be a single value, not a list.").arg(number));
    return param.Value;
}

qint64 RpcParams::Number(int number, qint64 Min, qint64 Max) const {
    bool ok = false;
    const qint64 value = Text(number).toLongLong(&ok);
    // Empty text fails the conversion and is refused, not read as 0.
    if (!ok || value < Min || value > Max)
        throw ApplicationFault(
            QStringLiteral("Parameter %1 must be a whole number from %2 to %3.").arg(number).arg(Min).arg(Max));
    return value;
}

QList<WireEntry> RpcParams::Entries(int number) const {
    const WireParam& param = At(number);
    if (!param.IsList() && param.Type != WireParamType::Empty)
        throw ApplicationFault(QStringLiteral("Parameter %1 must be a list.").arg(number));
    QList<WireEntry> entries = param.Entries;
    // Stable, so entries with equal subscripts keep the order they had in the request.
    std::stable_sort(entries.begin(), entries.end(), [](const WireEntry& a, const WireEntry& b) {
        return CompareSubscripts(a.Subscript, b.Subscript) < 0;
    });
    return entries;
}
