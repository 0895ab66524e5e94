#pragma once

#include "QLNet.h"

// Fills the shared broker's RemoteProcedure and Param from the call's arguments; every call form
// runs it under the broker lock. Raises Exception "No RPC Name" for an empty name.
void SetParams(const QString& RPCName, const TRPCArgs& Params);

// A number as the server reads it: plain decimal text with at most 15 significant digits and "."
// whatever the locale, no grouping, no exponent; below 1e-13 in magnitude, or no number at all, 0.
QString FloatParamText(double Value);
