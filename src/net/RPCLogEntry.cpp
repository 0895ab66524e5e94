/*
 * Builds the lines of one attempt in two steps. The constructor writes what is known before the
 * call and leaves a gap for the timing; then AddResults or AddBrokerError fills the gap and
 * appends the outcome. An attempt that ends in another kind of exception gets neither, and its
 * timing line stays empty.
 */
#include "RPCLogEntry.h"

#include "LogTimeTexts.h"
#include "SensitiveParams.h"

namespace {

QString Rule(const QString& Title) {
    // Pads to 73 characters in all: "Params " has 7, so 66 hyphens follow.
    return Title + QString(73 - Title.size(), u'-');
}

QString AttemptLine(int Attempt, TRetryTestMode Mode) {
    QString testing;
    if (Mode != TRetryTestMode::rtNone)
        testing = QStringLiteral(" *** Testing RPC Retry") +
                  (Mode == TRetryTestMode::rtRetryFail ? QStringLiteral(" Until Fail") : QString()) +
                  QStringLiteral(" ***");
    // Attempt 2 in the fail mode gives "  (Return Data Required, attempt #2 *** Testing RPC Retry
    // Until Fail ***)".
    return QStringLiteral("  (Return Data Required, attempt #%1%2)").arg(Attempt).arg(testing);
}

} // namespace

TRPCLogEntry::TRPCLogEntry(const TCalvane& Broker, const QString& BaseContext, int Attempt, TRetryTestMode Mode) {
    FLines += Broker.RemoteProcedure();
    if (Attempt > 1)
        FLines += AttemptLine(Attempt, Mode);
    // The position is 1 on a first attempt and 2 on later ones. It stays valid because lines are
    // only appended after it.
    FTimingLine = FLines.size();
    FLines += QString();
    if (Broker.CurrentContext() != BaseContext)
        FLines += QStringLiteral("Context: ") + Broker.CurrentContext();
    FLines += QStringLiteral(" ");
    FLines += Rule(QStringLiteral("Params "));
    AddParams(Broker);
}

void TRPCLogEntry::AddParams(const TCalvane& Broker) {
    const QString& name = Broker.RemoteProcedure();
    const TParams& params = Broker.Param();
    for (int i = 0; i < params.Count(); ++i) {
        const TParamRecord* param = params.Find(i);
        // Parameters are numbered from 1 for this test but from 0 in the list. The answer also
        // covers the entries of a list parameter.
        const bool masked = IsSensitiveParam(name, i + 1);
        FLines += ParamTypeName(param->PType()) + u'\t' + (masked ? kMaskedValue : param->Value());
        if (param->PType() != TParamType::list)
            continue;
        const TMult& mult = param->Mult();
        // Order gives the subscript after the current one; an empty subscript ends the walk.
        for (QString subscript = mult.First(); !subscript.isEmpty(); subscript = mult.Order(subscript, 1))
            FLines += QStringLiteral("\t(") + subscript + QStringLiteral(")=") +
                      (masked ? kMaskedValue : mult.MultArray(subscript));
    }
}

void TRPCLogEntry::AddResults(const QTime& ArrivedAt, qint64 Milliseconds, const TStringList& Results) {
    // Both times go into this one element, separated by a line break, so the remembered position
    // needs no second line.
    FLines[FTimingLine] = QStringLiteral("Ran at:") + RanAtText(ArrivedAt) + QStringLiteral("\r\nRun time:") +
                          RunTimeText(Milliseconds);
    FLines += QStringLiteral(" ");
    FLines += Rule(QStringLiteral("Results "));
    FLines += Results.ToQStringList();
}

void TRPCLogEntry::AddBrokerError(const QTime& ArrivedAt, const QString& Message) {
    FLines[FTimingLine] = QStringLiteral("Ran at:") + RanAtText(ArrivedAt);
    FLines += QStringLiteral(" ");
    FLines += Rule(QStringLiteral("BROKER ERROR "));
    FLines += Message;
}
