/*
 * Answers what the client asks about the signed-on user, display names, printers and fixed policy.
 * Each handler calls SignedOnUser, even where it has no use for the number returned, and then
 * reads from stores opened on the context for that one call. Input that cannot be read as an entry
 * number gives the same empty answer as an unknown entry. The handlers keep no state between
 * calls.
 */
#include "UserInfoHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "FacilityStore.h"
#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "SessionState.h"

#include <QCoreApplication>

namespace {

// Gives the station of the division chosen for the session, or of the user's default division when
// the session has none (0). A chosen division that is not among the user's gives an empty text,
// not the default's station.
QString StationOf(RpcContext& context, qint64 duz) {
    for (const Division& division : context.Store.UserDivisions(duz))
        if (division.Ien == context.Session.DivisionIen || (context.Session.DivisionIen == 0 && division.IsDefault))
            return division.Station;
    return {};
}

RpcResult UserInfo(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    const std::optional<UserDetails> user = context.Store.ReadUserDetails(duz);
    const ClinicianProfile profile = ClinicianStore(context.Store).Profile(duz);
    const ServerInfo server = context.Store.ReadServerInfo();
    // Starts as 28 empty texts so that each value can be set by its place. The index is one less
    // than the piece number: pieces[7] is piece 8. Inserting a value in the middle would shift
    // every piece after it.
    QStringList pieces(28);
    pieces[0] = QString::number(duz);
    // The user's details may be missing; the name is then empty and the time-out below falls back
    // to 300 seconds.
    pieces[1] = user ? user->Name : QString();
    pieces[2] = QStringLiteral("0");                       // user class
    pieces[3] = Flag(profile.IsProvider);                  // may sign orders
    pieces[4] = Flag(profile.IsProvider);
    pieces[5] = profile.IsProvider ? QStringLiteral("2") : QStringLiteral("1"); // order role
    pieces[6] = QStringLiteral("0");                       // ordering allowed
    pieces[7] = QString::number(user ? user->TimeOutSeconds : 300);
    pieces[8] = QStringLiteral("10");                      // seconds of the closing count-down
    pieces[9] = QStringLiteral("1");                       // the verify code may be changed
    pieces[10] = QStringLiteral("0");
    pieces[11] = QStringLiteral("5");
    pieces[12] = server.Domain;
    pieces[13] = QStringLiteral("0");
    pieces[14] = QStringLiteral("180");
    pieces[15] = QStringLiteral("1");
    pieces[16] = QStringLiteral("0");
    pieces[17] = QStringLiteral("0");                      // "1" would take web access away
    pieces[18] = QStringLiteral("0");
    // This flag and the list in the next piece go together: "1" exactly when the list is not
    // empty.
    pieces[19] = Flag(!profile.RestrictedList.isEmpty());
    pieces[20] = profile.RestrictedList;
    // Both tabs are off for a restricted user: with the chart tabs the client drops the
    // restricted list, and with the reports tab alone it takes him for a reports-only user.
    pieces[21] = Flag(profile.RestrictedList.isEmpty());
    pieces[22] = Flag(profile.RestrictedList.isEmpty());
    pieces[23] = StationOf(context, duz);
    pieces[24] = QStringLiteral("0");
    pieces[25] = Flag(server.Production);
    pieces[26] = QStringLiteral("1");                      // "0" would act on orders in one step
    // The process number of this server, so it can differ after a restart.
    pieces[27] = QString::number(QCoreApplication::applicationPid());
    return WireReply::Value(pieces.join(u'^'));
}

RpcResult ExternalName(RpcContext& context) {
    SignedOnUser(context);
    // An unreadable number is carried on as "no entry", so both files below answer it with an
    // empty name. The file is still checked: a bad number with another file ends in the fault, not
    // in an empty answer.
    const std::optional<qint64> ien = EntryNumber(context.Params.Text(1));
    const QString file = context.Params.Text(2);
    if (file == QStringLiteral("44")) {
        const std::optional<Location> location = ien ? FacilityStore(context.Store).FindLocation(*ien) : std::nullopt;
        return WireReply::Value(location ? location->Name : QString());
    }
    if (file == QStringLiteral("200")) {
        const std::optional<Person> person = ien ? ClinicianStore(context.Store).FindPerson(*ien) : std::nullopt;
        return WireReply::Value(person ? person->Name : QString());
    }
    // A generic look-up would hand out any file the server keeps.
    throw ApplicationFault(QStringLiteral("Names are given for files 44 and 200 only."));
}

RpcResult DefaultPrinter(RpcContext& context) {
    SignedOnUser(context);
    // The printer is looked up for the user named in parameter 1; the location the client also
    // sends plays no part.
    const std::optional<qint64> duz = EntryNumber(context.Params.Text(1));
    return WireReply::Value(duz ? ClinicianStore(context.Store).Profile(*duz).DefaultPrinter : QString());
}

// Takes no user from the client: the answer is always about the signed-on one.
RpcResult AuthorizedUser(RpcContext& context) {
    return WireReply::Value(Flag(ClinicianStore(context.Store).Profile(SignedOnUser(context)).MayWriteGroupNotes));
}

// Fixed answers: the demo server has one policy for everybody.
RpcHandler Constant(const char* answer) {
    // The handler keeps the pointer, not a copy of the text, so the answer must live as long as
    // the dispatcher. String literals do.
    return [answer](RpcContext& context) {
        SignedOnUser(context);
        return RpcResult(WireReply::Value(QString::fromLatin1(answer)));
    };
}

} // namespace

void RegisterUserInfoHandlers(RpcDispatcher& dispatcher) {
    // The handler is taken by value, so that plain functions and the handlers made by Constant can
    // both be moved into the dispatcher.
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("QLWU USERINFO", UserInfo);
    add("QLWU EXTNAME", ExternalName);
    add("QLWRP GET DEFAULT PRINTER", DefaultPrinter);
    add("QLWQV AUTHUSR", AuthorizedUser);
    // 30 days back and 1 day ahead, in line with the 1 day that "QLWTPD1 GETEAFL" allows below.
    add("QLWTPD1 GETEFDAT", Constant("30^1"));
    add("QLWTPD1 GETEDATS", Constant("30^1"));
    add("QLWTPD1 GETEAFL", Constant("1"));
    add("QLWJOV I10IMPDT", Constant("3141001"));
}
