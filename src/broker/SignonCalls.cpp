/*
 * Runs the sign-on's remote procedures on the broker: each routine names the procedure, sets its
 * parameters, calls, and reads the answer from the broker's Results as text lines. CallFor does
 * this for procedures with literal parameters or none, while EssoValidate builds its own call
 * because its token travels as a global. All of them work on the one broker's procedure,
 * parameters and results, so a call must be finished and its reply taken before the next begins.
 * Nothing is caught here: an exception from Call reaches the caller.
 */
#include "SignonCalls.h"

#include "Calvane.h"
#include "broker/wire/KOFCipher.h"


namespace {

// Literals[i] becomes parameter i, so the order of the list is the order the server sees.
QStringList CallFor(TCalvane& Broker, const QString& Name, const QStringList& Literals = {}) {
    Broker.SetRemoteProcedure(Name);
    for (int i = 0; i < Literals.size(); ++i) {
        Broker.Param()[i].SetPType(TParamType::literal);
        Broker.Param()[i].SetValue(Literals[i]);
    }
    Broker.Call();
    return Broker.Results().ToQStringList();
}

// The token travels as a global in pieces of 200 characters under "0", "1", "2" ...
constexpr int kTokenPiece = 200;

} // namespace

// Only the upper bound is checked, so N must be zero or more. An empty reply reads as an empty
// text, which DivisionSet then takes as a refusal.
QString ReplyLine(const QStringList& Reply, int N) {
    return N < Reply.size() ? Reply[N] : QString();
}

QStringList SignonSetup(TCalvane& Broker, const QString& Identification) {
    return CallFor(Broker, QStringLiteral("ZEP SIGNON SETUP"), {Identification, QStringLiteral("1")});
}

// The credential goes out as given; enciphering is the caller's part, because a one-time handle
// must stay unchanged.
QStringList AVCode(TCalvane& Broker, const QString& Credential) {
    return CallFor(Broker, QStringLiteral("ZEP AV CODE"), {Credential});
}

QStringList EssoValidate(TCalvane& Broker, const QString& Token) {
    Broker.SetRemoteProcedure(QStringLiteral("ZEP ESSO VALIDATE"));
    TParamRecord& param = Broker.Param()[0];
    param.SetPType(TParamType::global);
    // A token of 450 characters gives piece "0" and "1" with 200 characters each and "2" with the
    // last 50, as mid stops at the end of the text. An empty token adds no piece, yet the call is
    // still made.
    for (qsizetype at = 0, n = 0; at < Token.size(); at += kTokenPiece, ++n)
        param.Mult().SetMultArray(QString::number(n), Token.mid(at, kTokenPiece));
    Broker.Call();
    return Broker.Results().ToQStringList();
}

QStringList GetUserInfo(TCalvane& Broker) {
    return CallFor(Broker, QStringLiteral("ZEP GET USER INFO"));
}

QStringList GetBrokerInfo(TCalvane& Broker) {
    return CallFor(Broker, QStringLiteral("KOF GET BROKER INFO"));
}

QStringList DivisionGet(TCalvane& Broker) {
    return CallFor(Broker, QStringLiteral("ZEP DIVISION GET"));
}

bool DivisionSet(TCalvane& Broker, const QString& Division) {
    return ReplyLine(CallFor(Broker, QStringLiteral("ZEP DIVISION SET"), {Division}), 0) == QStringLiteral("1");
}

QStringList IntroMessage(TCalvane& Broker) {
    return CallFor(Broker, QStringLiteral("ZEP INTRO MSG"));
}

QStringList ChangeVerifyCodeOnServer(TCalvane& Broker, const QString& OldCode, const QString& NewCode,
                                     const QString& ConfirmCode) {
    // Each code is enciphered on its own and the delimiters are added afterwards, outside the
    // cipher. The three travel as a single parameter, so their order matters.
    const QString codes = Encrypt(OldCode) + KOFDelim + Encrypt(NewCode) + KOFDelim + Encrypt(ConfirmCode);
    return CallFor(Broker, QStringLiteral("ZEP CVC"), {codes});
}

QString VerifyCodeHelp(TCalvane& Broker) {
    return ReplyLine(CallFor(Broker, QStringLiteral("ZEP AV HELP")), 0);
}

QString GetToken(TCalvane& Broker) {
    return ReplyLine(CallFor(Broker, QStringLiteral("ZEP GET TOKEN")), 0);
}

QStringList GetCCOWToken(TCalvane& Broker) {
    return CallFor(Broker, QStringLiteral("ZEP GET CCOW TOKEN"));
}

QStringList CCOWVaultParam(TCalvane& Broker) {
    return CallFor(Broker, QStringLiteral("ZEP CCOW VAULT PARAM"));
}

// Without a UPN the call has two parameters, not an empty third. The reply is dropped, so a caller
// learns of a failure only by an exception.
void IamBindUser(TCalvane& Broker, const QString& SECID, const QString& Constant, const QString& ADUPN) {
    QStringList literals{SECID, Constant};
    if (!ADUPN.isEmpty())
        literals += ADUPN;
    CallFor(Broker, QStringLiteral("ZEP IAM BIND USER"), literals);
}
