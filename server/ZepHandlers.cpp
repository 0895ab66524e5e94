#include "ZepHandlers.h"

#include "AccessPolicy.h"
#include "CipherText.h"
#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "SessionState.h"
#include "SignonChecks.h"
#include "TokenSignon.h"

#include "broker/wire/KOFCipher.h"

#include <algorithm>

namespace {

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Parameter 1 carries the workstation's identifier or a security phrase. Neither proves
// anything, so it is never read: only a session this server has authenticated counts as
// signed on (line 5).
RpcResult SignonSetup(RpcContext& context) {
    const ServerInfo info = context.Store.ReadServerInfo();
    return WireReply::Lines({info.Name, info.Volume, info.Uci, QStringLiteral("/dev/null"), QStringLiteral("5"),
                             Flag(context.Access.IsSignedOn(context.Session)), info.Domain, Flag(info.Production)});
}

// Enciphered "ACCESS;VERIFY", or a one-time handle as it was issued.
RpcResult AvCode(RpcContext& context) {
    const QString credential = context.Params.Text(1);
    if (!IsEnciphered(credential))
        return WireReply::Lines(SignOnWithHandle(context, credential));
    const QString codes = Decrypt(credential);
    return WireReply::Lines(
        SignOnWithCodes(context, BrokerPiece(codes, QStringLiteral(";"), 1), BrokerPiece(codes, QStringLiteral(";"), 2)));
}

// The token comes in pieces, the subscripts "0", "1", ... of one global.
RpcResult EssoValidate(RpcContext& context, const QByteArray& tokenKey) {
    QString token;
    for (const WireEntry& piece : context.Params.Entries(1))
        token += piece.Value;
    return WireReply::Lines(SignOnWithToken(context, tokenKey, token));
}

// Encrypt(old) ^ Encrypt(new) ^ Encrypt(confirmation): the cipher's rows hold no "^".
RpcResult Cvc(RpcContext& context) {
    const QStringList parts = context.Params.Text(1).split(u'^');
    if (parts.size() != 3 || !std::all_of(parts.begin(), parts.end(), IsEnciphered))
        return WireReply::Lines({QStringLiteral("1"), QStringLiteral("The codes could not be read.")});
    return WireReply::Lines(ChangeVerifyCode(context, Decrypt(parts[0]), Decrypt(parts[1]), Decrypt(parts[2])));
}

RpcResult IntroMessage(RpcContext& context) {
    return WireReply::Lines(context.Store.ReadServerInfo().IntroText);
}

RpcResult AvHelp(RpcContext& context) {
    return WireReply::Lines({context.Store.ReadServerInfo().VerifyCodeHelp});
}

QString DivisionText(const Division& division) {
    return QStringLiteral("%1^%2^%3").arg(division.Ien).arg(division.Name, division.Station);
}

RpcResult UserInfo(RpcContext& context) {
    const std::optional<UserDetails> user = context.Store.ReadUserDetails(context.Session.Duz);
    if (!user)
        throw ApplicationFault(QStringLiteral("The signed-on user no longer exists."));
    QString division;
    for (const Division& d : context.Store.UserDivisions(user->Duz))
        if (d.Ien == context.Session.DivisionIen)
            division = DivisionText(d);
    return WireReply::Lines({QString::number(user->Duz), user->Name, user->StandardName, division, user->Title,
                             user->ServiceSection, user->Language, QString::number(user->TimeOutSeconds),
                             user->PersonId});
}

// None to choose from when the user works in one division only.
RpcResult DivisionGet(RpcContext& context) {
    const QList<Division> divisions = context.Store.UserDivisions(context.Session.Duz);
    if (divisions.size() < 2)
        return WireReply::Lines({QStringLiteral("0")});
    QStringList lines{QString::number(divisions.size())};
    for (const Division& division : divisions)
        lines += DivisionText(division) + u'^' + Flag(division.IsDefault);
    return WireReply::Lines(lines);
}

// The client sends a station number (window and token sign-on), a whole division line (silent
// sign-on), or the division of the user information (a handle sign-on): each names the station
// in its third piece when it has pieces at all.
RpcResult DivisionSet(RpcContext& context) {
    const QString value = context.Params.Text(1);
    const QString station = value.contains(u'^') ? value.section(u'^', 2, 2) : value;
    for (const Division& division : context.Store.UserDivisions(context.Session.Duz))
        if (!station.isEmpty() && division.Station == station) {
            context.Session.DivisionIen = division.Ien;
            return WireReply::Lines({QStringLiteral("1")});
        }
    return WireReply::Lines({QStringLiteral("0")});
}

RpcResult GetToken(RpcContext& context) {
    return WireReply::Lines({IssueSignonHandle(context)});
}

RpcResult NoContextManager(RpcContext&) {
    throw ApplicationFault(QStringLiteral("This server works with no clinical context manager."));
}

// The security id, the constant, and the user principal name when the token had one.
RpcResult IamBindUser(RpcContext& context) {
    return WireReply::Lines(
        {BindTokenIdentity(context, context.Params.Text(1), context.Params.Text(2), context.Params.Text(3))});
}

} // namespace

void RegisterZepHandlers(RpcDispatcher& dispatcher, const QByteArray& tokenKey) {
    const auto before = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Always, std::move(handler));
    };
    const auto after = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::SignedOn, std::move(handler));
    };
    before("ZEP SIGNON SETUP", SignonSetup);
    before("ZEP AV CODE", AvCode);
    before("ZEP ESSO VALIDATE", [tokenKey](RpcContext& context) { return EssoValidate(context, tokenKey); });
    before("ZEP CVC", Cvc); // checks for itself: also the user whose expired code is pending
    before("ZEP INTRO MSG", IntroMessage);
    before("ZEP AV HELP", AvHelp);
    after("ZEP GET USER INFO", UserInfo);
    after("ZEP DIVISION GET", DivisionGet);
    after("ZEP DIVISION SET", DivisionSet);
    after("ZEP GET TOKEN", GetToken);
    after("ZEP GET CCOW TOKEN", NoContextManager);
    after("ZEP CCOW VAULT PARAM", NoContextManager);
    after("ZEP IAM BIND USER", IamBindUser);
}
