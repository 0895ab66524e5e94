/*
 * Answers the calls that fill an encounter form: a location's item lists, a patient's active
 * problems, the shown text of a diagnosis and the procedure modifiers. The handlers read a number
 * or code from the request, fetch lines from EncounterStore and pack them for the wire. A number
 * that cannot be read is answered like an entry without data, not with a fault.
 */
#include "EncounterFormHandlers.h"

#include "ClinicalCalls.h"
#include "EncounterStore.h"
#include "ProblemEditStore.h"
#include "RpcDispatcher.h"

namespace {

// The count of the items goes in front, as the form procedures answer.
QStringList WithItemCount(const QStringList& lines) {
    qsizetype items = 0;
    for (const QString& line : lines)
        items += line.startsWith(u'^') ? 0 : 1;
    return QStringList{QString::number(items)} + lines;
}

RpcHandler Form(const QString& form) {
    // The form name is captured by copy, because the handler runs long after Form has returned.
    return [form](RpcContext& context) {
        SignedOnUser(context);
        const std::optional<qint64> location = EntryNumber(context.Params.Text(1));
        const QStringList lines = location ? EncounterStore(context.Store).FormLines(*location, form) : QStringList();
        return RpcResult(WireReply::Lines(WithItemCount(lines)));
    };
}

RpcResult ActiveProblems(RpcContext& context) {
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(1));
    // A patient who is not among the visible ones gets the same answer as one without problems.
    if (!dfn || !VisiblePatients(context).Find(*dfn))
        return WireReply::Lines({});
    QStringList problems = EncounterStore(context.Store).ActiveProblems(*dfn);
    const ProblemEditStore revisions(context.Store);
    // Piece 1 of the line is the problem's number; the edits kept under it are worked into the
    // line before it goes out.
    for (QString& problem : problems)
        problem = RevisedProblemLine(problem, revisions.Edits(problem.section(u'^', 0, 0).toLongLong()));
    return WireReply::Lines(problems.isEmpty() ? QStringList()
                                               : QStringList{QString::number(problems.size())} + problems);
}

RpcResult DiagnosisText(RpcContext& context) {
    SignedOnUser(context);
    const QString narrative = context.Params.Text(1);
    const QString code = context.Params.Text(2);
    return WireReply::Value(narrative.isEmpty() ? code : narrative + QStringLiteral(" (") + code + u')');
}

QString ModifierLine(const Modifier& m) {
    return QString::number(m.Ien) + u'^' + m.Name + u'^' + m.Code;
}

RpcResult FindModifier(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<qint64> ien = EntryNumber(context.Params.Text(1));
    const std::optional<Modifier> modifier = ien ? EncounterStore(context.Store).FindModifier(*ien) : std::nullopt;
    return WireReply::Lines(modifier ? QStringList{ModifierLine(*modifier)} : QStringList());
}

RpcResult ProcedureModifiers(RpcContext& context) {
    SignedOnUser(context);
    QStringList lines;
    for (const Modifier& m : EncounterStore(context.Store).ProcedureModifiers(context.Params.Text(1)))
        lines += ModifierLine(m);
    return WireReply::Lines(lines);
}

} // namespace

void RegisterEncounterFormHandlers(RpcDispatcher& dispatcher) {
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    for (const char* form : {"VISIT", "DIAG", "PROC", "IMM", "SK", "PED", "HF", "XAM"})
        add(QByteArray("QLWJOV ").append(form).constData(), Form(QString::fromLatin1(form)));
    add("QLWJOV ACTPROB", ActiveProblems);
    add("QLWJOV GET DX TEXT", DiagnosisText);
    add("QLWJOV GETMOD", FindModifier);
    add("QLWJOV CPTMODS", ProcedureModifiers);
}
