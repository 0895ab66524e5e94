#pragma once

#include <QString>

class HalvoStore;
struct SessionState;

// The context every application procedure of this program needs.
inline const QString kApplicationContext = QStringLiteral("QL ZAMR GUI CHART");

// Who may call what. Only a signed-on user may call the user and division procedures; the
// application procedures also need the application context, which only a user granted it can
// create. With --open (test-only: the broker's own tests, which provoke every kind of answer
// without a context) every session may call application procedures and create every context.
class AccessPolicy {
public:
    AccessPolicy(const HalvoStore& store, bool open) : FStore(store), FOpen(open) {}

    bool IsSignedOn(const SessionState& session) const;
    bool MayCallApplication(const SessionState& session) const;
    // Option must be one of the store's options.
    bool MayUseOption(const SessionState& session, const QString& option) const;

private:
    const HalvoStore& FStore;
    bool FOpen;
};
