/*
 * Answers the calls that load a problem for editing, save its revision and give the user's list
 * settings. Loading and saving both start at ReachableProblem, then build the current values in
 * CurrentValues by laying the stored edits over what the problem's own line gives. Loading sends
 * these values to the client; saving compares the client's lines with them and passes just the
 * differences to ProblemEditStore. Refusals are thrown as ApplicationFault, which the dispatcher
 * turns into an error reply.
 */
#include "ProblemEditHandlers.h"

#include "ClinicalCalls.h"
#include "ProblemEditStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// Values contain "^" themselves, so the parts of a line need a separator of their own.
const QChar kPartSeparator = QChar(0x00FE);

// Compared as text, not as numbers: "1.1" is a field, "1.10" is refused. Comment subscripts are
// checked apart from this set, in ParseFilerLine.
const QSet<QString> kFields = {".01",  ".03",  ".05",  ".08",  ".12",  ".13",  "1.01",  "1.02",
                               "1.03", "1.04", "1.05", "1.06", "1.07", "1.08", "1.09",  "1.1",
                               "1.11", "1.12", "1.13", "1.14", "1.15", "1.16", "1.17",  "1.18",
                               "1.19", "80001", "80002", "80101", "80102", "80201", "80202"};

// Everything but "10D" gets the ICD-9-CM name, so LineValues tests for an empty system before
// asking.
QString CodeSystemName(const QString& system) {
    return system == QStringLiteral("10D") ? QStringLiteral("ICD-10-CM") : QStringLiteral("ICD-9-CM");
}

// The values the problem's own line gives, before any revision.
QHash<QString, QString> LineValues(const QString& line) {
    // Sections count from 0, so 13 is the fourteenth piece. The line holds no internal values for
    // code and narrative: "5^Asthma^J45.909" gives .01 as "^J45.909" and .05 as "^Asthma", with
    // nothing before the "^".
    const QString system = line.section(u'^', 13, 13);
    return {{QStringLiteral(".01"), u'^' + line.section(u'^', 2, 2)},
            {QStringLiteral(".05"), u'^' + line.section(u'^', 1, 1)},
            {QStringLiteral(".12"), QStringLiteral("A^ACTIVE")},
            {QStringLiteral("1.02"), QStringLiteral("P^PERMANENT")},
            {QStringLiteral("80202"), system.isEmpty() ? QString() : system + u'^' + CodeSystemName(system)}};
}

qint64 ProblemIen(const StoredProblem& problem) {
    return problem.Line.section(u'^', 0, 0).toLongLong();
}

QHash<QString, QString> CurrentValues(RpcContext& context, const StoredProblem& problem) {
    QHash<QString, QString> values = LineValues(problem.Line);
    const QHash<QString, QString> edits = ProblemEditStore(context.Store).Edits(ProblemIen(problem));
    // The edits go in last and so win over the line's values; fields without an edit keep what the
    // line gave.
    for (auto e = edits.cbegin(); e != edits.cend(); ++e)
        values.insert(e.key(), e.value());
    return values;
}

// The problem, when its patient is one the session may reach; a refusal otherwise.
StoredProblem ReachableProblem(RpcContext& context, int param) {
    const std::optional<qint64> ien = EntryNumber(context.Params.Text(param));
    const std::optional<StoredProblem> problem = ien ? ProblemEditStore(context.Store).FindProblem(*ien) : std::nullopt;
    // One message serves for an unknown problem and for one whose patient is out of reach, so the
    // reply does not tell which it was.
    if (!problem || !VisiblePatients(context).Find(problem->Dfn))
        throw ApplicationFault(QStringLiteral("The problem does not exist or cannot be edited by this user."));
    return *problem;
}

void OwnUser(RpcContext& context, int param) {
    if (EntryNumber(context.Params.Text(param)) != SignedOnUser(context))
        throw ApplicationFault(QStringLiteral("Problem-list data can be asked only for the signed-on user."));
}

QString ValueLine(const char* kind, const QString& field, const QString& value) {
    return QString::fromLatin1(kind) + kPartSeparator + field + kPartSeparator + value;
}

RpcResult LoadProblem(RpcContext& context) {
    SignedOnUser(context);
    const StoredProblem problem = ReachableProblem(context, 1);
    const QHash<QString, QString> values = CurrentValues(context, problem);
    QStringList fields, comments;
    for (auto v = values.cbegin(); v != values.cend(); ++v)
        (v.key().startsWith(QStringLiteral("10,")) ? comments : fields) += v.key();
    // A QHash has no fixed order, so both lists are sorted to make the reply the same each time.
    std::sort(fields.begin(), fields.end(),
              [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
    // Compares the number after the comma; as text, "10,10" would come before "10,2".
    std::sort(comments.begin(), comments.end(), [](const QString& a, const QString& b) {
        return a.section(u',', 1).toInt() < b.section(u',', 1).toInt();
    });
    QStringList lines;
    for (const QString& field : fields)
        lines += ValueLine("NEW", field, values.value(field));
    lines += ValueLine("NEW", QStringLiteral("10,0"), QStringLiteral("0^"));
    for (const QString& comment : comments)
        lines += ValueLine("NEW", comment, values.value(comment));
    // Comments get no ORG lines. Saving does not depend on these lines, as it compares with the
    // stored values.
    for (const QString& field : fields)
        lines += ValueLine("ORG", field, values.value(field));
    return WireReply::Lines(lines);
}

struct FilerLine {
    bool Original = false; // VUDORIG: the client's copy of the unedited value, not stored
    QString Subscript;
    QString Value;
};

// VUDFLD(subscript)="value" or VUDORIG(...), a subscript of digits and "." with at most one
// ",", the value quoted with "" for a quote. The line is only read, never evaluated.
FilerLine ParseFilerLine(const QString& text) {
    static const QRegularExpression grammar(
        QStringLiteral(R"re(^(VUDFLD|VUDORIG)\(([0-9.]+(?:,[0-9.]+)?)\)="((?:[^"]|"")*)"$)re"));
    const QRegularExpressionMatch m = grammar.match(text);
    if (!m.hasMatch())
        throw ApplicationFault(QStringLiteral("The problem filer cannot read the line: ") + text);
    FilerLine line{m.captured(1) == QStringLiteral("VUDORIG"), m.captured(2), m.captured(3)};
    // The grammar lets quotes through in pairs only, so this replacement cannot split one: "^Chest
    // ""tight""" arrives as ^Chest "tight".
    line.Value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    static const QRegularExpression comment(QStringLiteral(R"(^10,[0-9]+$)"));
    // The grammar also accepts shapes such as 1.2.3 or 1.01,2; they are refused here.
    if (!kFields.contains(line.Subscript) && !comment.match(line.Subscript).hasMatch())
        throw ApplicationFault(QStringLiteral("The problem has no field ") + line.Subscript + u'.');
    return line;
}

RpcResult SaveProblem(RpcContext& context) {
    const StoredProblem problem = ReachableProblem(context, 1);
    OwnUser(context, 2);
    const QHash<QString, QString> current = CurrentValues(context, problem);
    // Every line is read before anything is kept; only what changed is stored, so the
    // revision's own fields are what the problem list shows as revised.
    QHash<QString, QString> changed;
    for (const WireEntry& entry : context.Params.Entries(5)) {
        const FilerLine line = ParseFilerLine(entry.Value);
        if (line.Original || line.Subscript == QStringLiteral("10,0"))
            continue;
        // A field with no value yet counts as "^", so an empty field sent back as "^" is no
        // change, while "^" for a field that holds "^Asthma" is stored and clears it.
        if (line.Value != current.value(line.Subscript, QStringLiteral("^")))
            changed.insert(line.Subscript, line.Value);
    }
    // With nothing changed the map is empty, no row is written, and the client still gets its "1".
    ProblemEditStore(context.Store).SaveEdits(ProblemIen(problem), changed);
    return WireReply::Lines({QStringLiteral("1")});
}

// The demo's settings, alike for every user.
RpcResult UserParams(RpcContext& context) {
    OwnUser(context, 1);
    return WireReply::Lines({"0", "", "1", "0", "1", "1", "A", "0^All", "", "", "", "", "0", "0"});
}

} // namespace

void RegisterProblemEditHandlers(RpcDispatcher& dispatcher) {
    dispatcher.Register(QStringLiteral("QLQQPL EDIT LOAD"), RpcAccess::Application, LoadProblem);
    dispatcher.Register(QStringLiteral("QLQQPL EDIT SAVE"), RpcAccess::Application, SaveProblem);
    dispatcher.Register(QStringLiteral("QLQQPL INIT USER"), RpcAccess::Application, UserParams);
}
