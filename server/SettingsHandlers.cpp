#include "SettingsHandlers.h"

#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "SessionState.h"
#include "SettingsStore.h"
#include "SignatureCodeGuard.h"

namespace {

// Longer names or sizes come from no form of the client; refusing them keeps the table sane.
constexpr int kMaxSizeNameLength = 120;
constexpr int kMaxSizeTextLength = 60;

// What the client takes for "this server cannot tell its version".
const QString kUnknownVersion = QStringLiteral("0.0.0.0");

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A session of an --open test server may call without signing on; it has no settings.
qint64 SignedOnUser(const RpcContext& context) {
    if (context.Session.Duz == 0)
        throw ApplicationFault(QStringLiteral("No user is signed on."));
    return context.Session.Duz;
}

QList<ParameterEntry> Entries(RpcContext& context, const QString& name) {
    return SettingsStore(context.Store).ParameterEntries(SignedOnUser(context), name);
}

RpcResult UserParameter(RpcContext& context) {
    const QList<ParameterEntry> entries = Entries(context, context.Params.Text(1));
    return WireReply::Value(entries.isEmpty() ? QString() : entries.first().Value);
}

// One line per instance, "instance^value", as multi-valued parameters are read.
RpcResult UserParameterList(RpcContext& context) {
    QStringList lines;
    for (const ParameterEntry& entry : Entries(context, context.Params.Text(1)))
        lines += entry.Instance + u'^' + entry.Value;
    return WireReply::Lines(lines);
}

// The period asked for (such as "10D") names the instance of the parameter.
RpcResult IdtValidText(RpcContext& context) {
    const QString period = context.Params.Text(1);
    for (const ParameterEntry& entry : Entries(context, QStringLiteral("QLWQV IDTVALID")))
        if (entry.Instance == period)
            return WireReply::Value(entry.Value);
    return WireReply::Value(QString());
}

RpcResult ValidSignature(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    const SignatureCodeCheck check = CheckSignatureCode(context, duz, context.Params.Text(1));
    return WireReply::Value(Flag(check == SignatureCodeCheck::Accepted));
}

// For the call-log window of a developer, and never a secret: what the session itself knows.
RpcResult SymbolTable(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    if (!SettingsStore(context.Store).IsDeveloper(duz))
        throw ApplicationFault(QStringLiteral("The symbol table is shown to developers only."));
    return WireReply::Lines({QStringLiteral("DUZ"), QString::number(duz), QStringLiteral("DIVISION"),
                             QString::number(context.Session.DivisionIen), QStringLiteral("CONTEXT"),
                             context.Session.Context, QStringLiteral("SERVER"),
                             context.Store.ReadServerInfo().Name});
}

RpcResult PatchInstalled(RpcContext& context) {
    return WireReply::Value(Flag(SettingsStore(context.Store).HasPatch(context.Params.Text(1))));
}

// Parameter 2, the client's own version, changes nothing: the client compares.
RpcResult ServerVersion(RpcContext& context) {
    const QString version = SettingsStore(context.Store).ServerVersion(context.Params.Text(1));
    return WireReply::Value(version.isEmpty() ? kUnknownVersion : version);
}

// Nothing saved yet: an empty line, which the client reads as its default size.
RpcResult LoadFont(RpcContext& context) {
    const std::optional<int> size = SettingsStore(context.Store).FontSize(SignedOnUser(context));
    return WireReply::Value(size ? QString::number(*size) : QString());
}

RpcResult SaveFont(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    SettingsStore(context.Store).SetFontSize(duz, static_cast<int>(context.Params.Number(1, 1, 72)));
    return WireReply::Value(QStringLiteral("1"));
}

RpcResult LoadSize(RpcContext& context) {
    return WireReply::Value(SettingsStore(context.Store).Size(SignedOnUser(context), context.Params.Text(1)));
}

// "B^name^size" lines; the bounds kind is the only one the client saves.
SavedSize SizeFromLine(const QString& line) {
    const QStringList pieces = line.split(u'^');
    if (pieces.size() != 3 || pieces[0] != QStringLiteral("B") || pieces[1].isEmpty() ||
        pieces[1].size() > kMaxSizeNameLength || pieces[2].size() > kMaxSizeTextLength)
        throw ApplicationFault(QStringLiteral("Not a size line: %1").arg(line.left(kMaxSizeNameLength)));
    return {pieces[1], pieces[2]};
}

RpcResult SaveAllSizes(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    QList<SavedSize> sizes;
    for (const WireEntry& entry : context.Params.Entries(1))
        sizes += SizeFromLine(entry.Value);
    SettingsStore(context.Store).SaveSizes(duz, sizes);
    return WireReply::Value(QStringLiteral("1"));
}

// The sectioned form: "~Bounds" with an "i" line per size, then the sections this server keeps
// nothing in.
RpcResult LoadAllSizes(RpcContext& context) {
    QStringList lines{QStringLiteral("~Bounds")};
    for (const SavedSize& size : SettingsStore(context.Store).Sizes(SignedOnUser(context)))
        lines += u'i' + size.Name + u'^' + size.Size;
    lines += {QStringLiteral("~Widths"), QStringLiteral("~Columns")};
    return WireReply::Lines(lines);
}

} // namespace

void RegisterSettingsHandlers(RpcDispatcher& dispatcher) {
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("QLWU PARAM", UserParameter);
    add("QLWU PARAMS", UserParameterList);
    add("QLWQV IDTVALID", IdtValidText);
    add("QLWU VALIDSIG", ValidSignature);
    add("QLWUX SYMTAB", SymbolTable);
    add("QLWU PATCH", PatchInstalled);
    add("QLWU VERSRV", ServerVersion);
    add("QLWCH LDFONT", LoadFont);
    add("QLWCH SAVFONT", SaveFont);
    add("QLWCH LOADSIZ", LoadSize);
    add("QLWCH SAVEALL", SaveAllSizes);
    add("QLWCH LOADALL", LoadAllSizes);
}
