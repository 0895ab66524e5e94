#pragma once

#include "broker/Calvane.h"

#include <QString>
#include <memory>

// What later tests sign on with: the demo users of server/demo/seed.json, and a broker signed on
// to a running halvod with their codes and holding the application context.

struct DemoUser {
    QString Name;
    QString AccessCode;
    QString VerifyCode;
    QString Codes() const { return AccessCode + ";" + VerifyCode; }
};

// The demo user of that name, with the codes the demo prints; throws when the seed lacks one.
DemoUser DemoSeedUser(const QString& Name);

// The users of the sign-on tests' own seed (tests/server/signon-seed.json), hashed cheaply.
inline const char* const kSignonTestSeed = SIGNON_TEST_SEED_PATH;

// Connected to 127.0.0.1:Port, signed on silently with Codes ("ACCESS;VERIFY"), the context
// "QL ZAMR GUI CHART" created; throws EBrokerError otherwise.
std::unique_ptr<TCalvane> SignedOnBroker(int Port, const QString& Codes);
