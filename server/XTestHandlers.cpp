// Test fixture only: see the header. Nothing here may grow into a real procedure.
#include "XTestHandlers.h"

#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "ServerClock.h"
#include "SessionState.h"

#include <QStringList>

namespace {

// Makes a value printable on one line. The two entry separators are escaped only inside list
// entries, where "a=b" becomes "a\x3Db"; in a plain value they pass unchanged.
QString Escaped(const QString& text, bool inEntry) {
    QString out;
    for (const QChar c : text) {
        // The backslash is escaped as well, so a value that spells out "\x04" comes back as
        // "\x5Cx04" and cannot be mistaken for a real chr(4).
        if (c.unicode() < 32 || c == u'\\' || (inEntry && (c == u'^' || c == u'=')))
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

RpcResult Echo(RpcContext& context) {
    QStringList lines;
    // Parameters are addressed from 1, so the loop runs up to and including Count().
    for (int number = 1; number <= context.Params.Count(); ++number) {
        const WireParam& param = context.Params.At(number);
        QString payload;
        if (param.IsList()) {
            QStringList entries;
            for (const WireEntry& entry : param.Entries)
                entries += Escaped(entry.Subscript, true) + u'=' + Escaped(entry.Value, true);
            payload = entries.join(u'^');
        } else {
            payload = Escaped(param.Value, false);
        }
        // The payload is appended after both arg() calls: passed through them, a "%2" inside the
        // client's value would be taken for a placeholder.
        lines += QStringLiteral("%1^%2^").arg(number).arg(static_cast<int>(param.Type)) + payload;
    }
    return WireReply::Lines(lines);
}

RpcResult Lines(RpcContext& context) {
    const qint64 count = context.Params.Number(1, 0, 1000000);
    QStringList lines;
    lines.reserve(count);
    for (qint64 i = 1; i <= count; ++i)
        lines += QStringLiteral("line %1").arg(i);
    return WireReply::Lines(lines);
}

RpcResult ServerError(RpcContext& context) {
    throw ServerFault(context.Params.Text(1));
}

RpcResult MError(RpcContext& context) {
    throw ApplicationFault(context.Params.Text(1));
}

RpcResult Reset(RpcContext&) {
    // The mode decides the outcome here; the empty reply only fills the result's first member.
    return {WireReply(), ReplyMode::Reset};
}

RpcResult Silent(RpcContext&) {
    return {WireReply(), ReplyMode::Withhold};
}

RpcResult Incomplete(RpcContext& context) {
    // The count lives in the session, so other sessions keep getting their normal answers.
    context.Session.IncompleteRepliesDue = static_cast<int>(context.Params.Number(1, 0, 1000));
    return WireReply::Value(QStringLiteral("1"));
}

RpcResult Empty(RpcContext&) {
    return WireReply::Value(QString());
}

RpcResult AdvanceClock(RpcContext& context) {
    // The step is relative, so calls add up: 60 and then 30 put the clock 90 seconds ahead.
    context.Clock.Advance(context.Params.Number(1, 0, 100000000));
    return WireReply::Value(QStringLiteral("1"));
}

} // namespace

void RegisterXTestHandlers(RpcDispatcher& dispatcher) {
    // Registers every fixture procedure with the same access level, so that the list below holds
    // only names and handlers.
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("XTEST ECHO", Echo);
    add("XTEST LINES", Lines);
    add("XTEST SERVER ERROR", ServerError);
    add("XTEST M ERROR", MError);
    add("XTEST RESET", Reset);
    add("XTEST SILENT", Silent);
    add("XTEST INCOMPLETE", Incomplete);
    add("XTEST EMPTY", Empty);
    add("XTEST ADVANCE CLOCK", AdvanceClock);
}
