/*
 * Holds one set of calls for the whole process; installing a set replaces the earlier one
 * entirely.
 */
#include "RPCLogServerCalls.h"

namespace {

TRPCLogServerCalls& Calls() {
    static TRPCLogServerCalls calls;
    return calls;
}

} // namespace

void SetRPCLogServerCalls(TRPCLogServerCalls Calls_) {
    Calls() = std::move(Calls_);
}

const TRPCLogServerCalls& RPCLogServerCalls() {
    return Calls();
}
