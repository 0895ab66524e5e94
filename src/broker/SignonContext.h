#pragma once

#include <QString>

class IContextManager;
class TCalvane;

// The sign-on's side of a clinical context manager (ContextManager.h): a user token read from
// the current context signs on like a one-time handle, and a user who signed on otherwise is
// written into the context.

// The token of the current context, empty when there is none. It also fills the broker's
// CCOWLogon names and values.
QString GetCCOWtoken(TCalvane& Broker, IContextManager& Contextor);

// The context token the last sign-on used: empty when it used none.
QString& ContextToken();

// After a sign-on that used no context token: asks the server for a context token and writes the
// user into the broker's context manager. A server that gives none leaves everything as it was;
// a failing context manager is reported and dropped from the broker.
void PublishUserContext(TCalvane& Broker);
