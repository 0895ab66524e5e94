/*
 * Carries the user's identity between the broker and a clinical context manager, in both
 * directions. GetCCOWtoken copies the context's items into the broker's CCOWLogon fields and hands
 * back the token; PublishUserContext fetches a token from the server, writes it with the user's
 * details into the context, and then fills the same fields. Both use the same item names, so what
 * one writes the other can read back.
 */
#include "SignonContext.h"

#include "BrokerError.h"
#include "Calvane.h"
#include "ContextManager.h"
#include "SignonCalls.h"
#include "SignonUi.h"

namespace {

const QString kLogonItem = QStringLiteral("user.id.logon.halvologon");
const QString kTokenItem = QStringLiteral("user.id.logon.halvotoken");
const QString kNameItem = QStringLiteral("user.id.logon.halvoname");
const QString kZpidItem = QStringLiteral("user.id.logon.zpid");

} // namespace

// One token serves the whole process, not one per broker. Callers read and assign it through the
// reference.
QString& ContextToken() {
    static QString token;
    return token;
}

QString GetCCOWtoken(TCalvane& Broker, IContextManager& Contextor) {
    const QString token = Contextor.ContextItem(kTokenItem);
    // Without a token the flag keeps its earlier value, while the CCOWLogon fields below are
    // overwritten in either case.
    if (!token.isEmpty())
        Broker.WasUserDefined = true;
    Broker.CCOWLogonIDName = kLogonItem;
    Broker.CCOWLogonName = kNameItem;
    Broker.CCOWLogonZpid = kZpidItem;
    Broker.CCOWLogonIDValue = Contextor.ContextItem(kLogonItem);
    Broker.CCOWLogonNameValue = Contextor.ContextItem(kNameItem);
    Broker.CCOWLogonZpidValue = Contextor.ContextItem(kZpidItem);
    return token;
}

// The broker must have a Contextor when this is called.
void PublishUserContext(TCalvane& Broker) {
    IContextManager* contextor = Broker.Contextor;
    QString token, logon, passcode;
    // Both server calls come before the context manager is touched, so a failure in either leaves
    // the context unchanged.
    try {
        const QStringList reply = GetCCOWToken(Broker);
        const QStringList vault = CCOWVaultParam(Broker);
        token = ReplyLine(reply, 0);
        logon = ReplyLine(reply, 1);
        passcode = ReplyLine(vault, 0) + ReplyLine(vault, 1);
    } catch (const EBrokerError&) {
        return; // a server without context tokens: the user stays out of the context
    }
    if (token.isEmpty())
        return;
    const THalvoUser& user = Broker.User();
    try {
        contextor->Run(QStringLiteral("BrokerLoginModule#"), passcode, QStringLiteral("*"), true);
        contextor->StartContextChange();
        contextor->SetContextItem(kLogonItem, logon);
        contextor->SetContextItem(kTokenItem, token);
        contextor->SetContextItem(kNameItem, user.Name);
        contextor->SetContextItem(kZpidItem, user.Zpid);
        contextor->SetContextItem(QStringLiteral("user.co.name"), user.Name);
        contextor->EndContextChange(true);
        // The broker's fields follow only once the change has ended, so an exception on the way
        // leaves them at their earlier values.
        Broker.CCOWLogonIDName = kLogonItem;
        Broker.CCOWLogonIDValue = logon;
        Broker.CCOWLogonName = kNameItem;
        Broker.CCOWLogonNameValue = user.Name;
        Broker.CCOWLogonZpid = kZpidItem;
        Broker.CCOWLogonZpidValue = user.Zpid;
        Broker.WasUserDefined = !user.Name.isEmpty();
    } catch (const Exception&) {
        SignonUi().ErrorBox(QStringLiteral("Problem with Contextor.Run"));
        // The sign-on itself still stands. Clearing the pointer keeps later code from using the
        // failed manager; the object is not deleted here.
        Broker.Contextor = nullptr;
    }
}
