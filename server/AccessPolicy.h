#pragma once

#include <QString>

class HalvoStore;
struct SessionState;

// Who may call what. With --open (demos and client tests that do not sign on) every session may
// call application procedures and create every context; otherwise only a signed-on user may, and
// only the contexts granted to that user.
class AccessPolicy {
public:
    AccessPolicy(const HalvoStore& store, bool open) : FStore(store), FOpen(open) {}

    bool MayCallApplication(const SessionState& session) const;
    // Option must be one of the store's options.
    bool MayUseOption(const SessionState& session, const QString& option) const;

private:
    const HalvoStore& FStore;
    bool FOpen;
};
