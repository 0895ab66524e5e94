/*
 * Stores each debug report call as one row of debug_report_entries. Both procedures run the
 * handler that StoreUnder builds and differ only in the kind it writes.
 */
#include "DebugReportHandlers.h"

#include "ClinicalCalls.h"
#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QStringList>
#include <QVariant>

namespace {

RpcHandler StoreUnder(const QString& Kind) {
    // Kind is captured by value because the handler outlives this call.
    return [Kind](RpcContext& context) {
        const qint64 duz = SignedOnUser(context);
        const QString key = context.Params.Text(1);
        // The whole first piece is compared: user 12 may store under "12^...", but not under
        // "123^...".
        if (key.section(u'^', 0, 0) != QString::number(duz))
            throw ApplicationFault(QStringLiteral("A debug report can only be stored under the user's own key."));
        QStringList lines;
        for (const WireEntry& entry : context.Params.Entries(2))
            lines += entry.Value;
        RunQuery(context.Store.Database(),
                 QStringLiteral("INSERT INTO debug_report_entries (report_key, duz, kind, line_count, lines)"
                                " VALUES (?, ?, ?, ?, ?)"),
                 {key, duz, Kind, static_cast<int>(lines.size()), StoredText(lines.join(u'\n'))});
        return RpcResult(WireReply::Value(QStringLiteral("1")));
    };
}

} // namespace

void RegisterDebugReportHandlers(RpcDispatcher& dispatcher) {
    dispatcher.Register(QStringLiteral("QLDEBUG SAVEDESC"), RpcAccess::Application, StoreUnder(QStringLiteral("DESC")));
    dispatcher.Register(QStringLiteral("QLDEBUG SAVERPCS"), RpcAccess::Application, StoreUnder(QStringLiteral("RPCS")));
}
