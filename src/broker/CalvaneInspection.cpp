// What the debug view shows of a broker: its connection, the next call and the signed-on user.
// Codes, handles, tokens, passwords and phrases show masked (InspectedValue).
#include "Calvane.h"

namespace {

// The comma expression drops what the registration call gives and yields true, which lets a
// namespace-scope constant make the call during static initialisation.
const bool kRegistered = (RegisterInspectableType(QStringLiteral("broker::TCalvane")), true);

} // namespace

// The bare class name; the registration above uses the name with its namespace, so a rename has to
// change both strings.
QString TCalvane::InspectedClassName() const {
    return QStringLiteral("TCalvane");
}

// Builds a new list from the broker's present state on each call, so a list that a caller keeps
// does not follow later changes. The "LogIn." and "User." entries are read through FLogIn and
// FUser, and both objects must therefore exist for as long as the broker can be inspected.
QList<TInspectedField> TCalvane::InspectedFields() const {
    return {
        InspectedValue(QStringLiteral("Name"), Name()),
        InspectedValue(QStringLiteral("Server"), FServer),
        InspectedValue(QStringLiteral("ListenerPort"), FListenerPort),
        InspectedBool(QStringLiteral("Connected"), FConnected),
        InspectedValue(QStringLiteral("CurrentContext"), FCurrentContext),
        InspectedValue(QStringLiteral("RemoteProcedure"), FRemoteProcedure),
        InspectedValue(QStringLiteral("RPCTimeLimit"), FRPCTimeLimit),
        InspectedBool(QStringLiteral("DebugMode"), FDebugMode),
        InspectedBool(QStringLiteral("KernelLogIn"), FKernelLogIn),
        InspectedValue(QStringLiteral("BrokerVersion"), FBrokerVersion),
        InspectedValue(QStringLiteral("AccessVerifyCodes"), AccessVerifyCodes),
        InspectedValue(QStringLiteral("LogIn.LogInHandle"), FLogIn->LogInHandle),
        InspectedValue(QStringLiteral("LogIn.Division"), FLogIn->Division),
        InspectedValue(QStringLiteral("User.DUZ"), FUser->DUZ),
        InspectedValue(QStringLiteral("User.Name"), FUser->Name),
        InspectedValue(QStringLiteral("User.Division"), FUser->Division),
        InspectedValue(QStringLiteral("SSHport"), SSHport),
        InspectedValue(QStringLiteral("SSHUser"), SSHUser),
        InspectedValue(QStringLiteral("SSHpw"), SSHpw),
        InspectedValue(QStringLiteral("SecurityPhrase"), SecurityPhrase),
        InspectedValue(QStringLiteral("UnilogToken"), UnilogToken),
    };
}
