/*
 * Answers access questions from the session's Duz, where 0 means nobody is signed on; FOpen
 * short-circuits the last two checks but not IsSignedOn.
 */
#include "AccessPolicy.h"

#include "HalvoStore.h"
#include "SessionState.h"

bool AccessPolicy::IsSignedOn(const SessionState& session) const {
    return session.Duz != 0;
}

bool AccessPolicy::MayCallApplication(const SessionState& session) const {
    return FOpen || (session.Duz != 0 && session.Context == kApplicationContext);
}

bool AccessPolicy::MayUseOption(const SessionState& session, const QString& option) const {
    return FOpen || (session.Duz != 0 && FStore.UserMayUseOption(session.Duz, option));
}
