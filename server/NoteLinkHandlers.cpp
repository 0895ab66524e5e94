#include "NoteLinkHandlers.h"

#include "ClinicalCalls.h"
#include "NoteLinkStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"

#include <QLocale>

namespace {

// A patient the user may see; nothing otherwise, answered like one without cases.
std::optional<qint64> VisibleDfn(RpcContext& context, int param) {
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(param));
    if (!dfn || !VisiblePatients(context).Find(*dfn))
        return std::nullopt;
    return dfn;
}

// The date as the flag's history shows it.
QString ActionDate(const QString& tabulon) {
    const std::optional<QDate> day = TabulonDay(tabulon);
    return day ? QLocale::c().toString(*day, QStringLiteral("MMM dd, yyyy")) : QString();
}

RpcResult ShowSurgeryTab(RpcContext& context) {
    SignedOnUser(context);
    return WireReply::Value(Flag(NoteLinkStore(context.Store).AnySurgeryTitle()));
}

RpcResult IsSurgeryTitle(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<qint64> title = EntryNumber(context.Params.Text(1));
    return WireReply::Value(Flag(title && NoteLinkStore(context.Store).IsSurgeryTitle(*title)));
}

RpcResult CaseList(RpcContext& context) {
    SignedOnUser(context);
    QStringList lines;
    if (const std::optional<qint64> dfn = VisibleDfn(context, 1))
        for (const SurgeryCase& c : NoteLinkStore(context.Store).SurgeryCases(*dfn))
            lines += QStringList{QString::number(c.Ien), c.Procedure, c.At, c.Surgeon}.join(u'^');
    return WireReply::Lines(lines);
}

RpcResult FlagActions(RpcContext& context) {
    SignedOnUser(context);
    QStringList lines;
    const std::optional<qint64> title = EntryNumber(context.Params.Text(1));
    const std::optional<qint64> dfn = VisibleDfn(context, 2);
    if (title && dfn)
        for (const FlagAction& a : NoteLinkStore(context.Store).FlagActions(*dfn, *title))
            lines += QStringList{a.Flag, QString::number(a.FlagIen), a.Action, QString::number(a.ActionIen), QString(),
                                 ActionDate(a.At), a.Note}
                         .join(u'^');
    return WireReply::Lines(lines);
}

} // namespace

void RegisterNoteLinkHandlers(RpcDispatcher& dispatcher) {
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("QLWVX SHOW SURG TAB", ShowSurgeryTab);
    add("PEK IS THIS A SURGERY?", IsSurgeryTitle);
    add("QLWVX CASELIST", CaseList);
    add("PEK GET PRF ACTIONS", FlagActions);
}
