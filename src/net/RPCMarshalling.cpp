/*
 * Turns the arguments of one call into the broker's parameters. SetParams names the procedure,
 * then converts the arguments in order, passing text, lists and floating-point numbers to the
 * helpers above it. It writes to the shared broker and NetState, so another call must not run
 * between it and the sending.
 */
#include "RPCMarshalling.h"

#include "NetState.h"

#include "platform/Exception.h"

#include <charconv>
#include <cmath>

namespace {

// Text that begins with chr(1) names something on the server rather than being a value.
void SetTextParam(TParamRecord& Param, const QString& Text) {
    // The marker itself is not sent: chr(1) + "ABC" becomes a reference with the value "ABC".
    // Other text keeps the literal type set by SetParams.
    if (!Text.isEmpty() && Text.front() == QChar(1)) {
        Param.SetPType(TParamType::reference);
        Param.SetValue(Text.mid(1));
    } else {
        Param.SetValue(Text);
    }
}

void SetListParam(TParamRecord& Param, const TStringList& Lines) {
    Param.SetPType(TParamType::list);
    for (int i = 0; i < Lines.Count(); ++i)
        Param.Mult().SetMultArray(QString::number(i + 1), Lines.Strings(i));
}

} // namespace

QString FloatParamText(double Value) {
    if (!std::isfinite(Value) || std::fabs(Value) < 1e-13)
        return QStringLiteral("0");
    // The digits and the exponent of the value rounded to 15 significant digits, then written
    // out in full.
    char buffer[64];
    // One digit before the point and 14 after it make 15. 1234.5 gives "1.23450000000000e+03",
    // whatever the locale.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific, 14);
    const QString scientific = QString::fromLatin1(buffer, written.ptr - buffer);
    const qsizetype e = scientific.indexOf(u'e');
    const bool negative = scientific.startsWith(u'-');
    QString digits = scientific.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove(u'.');
    const int exponent = scientific.mid(e + 1).toInt();

    QString integer, fraction;
    // For 1234.5 the exponent 3 takes four digits as the integer, "1234". For 1e20 the 15 digits
    // are filled up with zeros to 21.
    if (exponent >= 0) {
        const int integerDigits = exponent + 1;
        integer = digits.left(integerDigits).leftJustified(integerDigits, u'0');
        fraction = digits.mid(integerDigits);
    } else {
        integer = QStringLiteral("0");
        // 0.00123 has the exponent -3, so two zeros precede its digits: "0.00123" once the
        // trailing zeros go.
        fraction = QString(-exponent - 1, u'0') + digits;
    }
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + integer +
           (fraction.isEmpty() ? QString() : QStringLiteral(".") + fraction);
}

void SetParams(const QString& RPCName, const TRPCArgs& Params) {
    // Set before the name is tested, so a call refused here still leaves its trace.
    NetState().LastRPCState = RPCName + QStringLiteral(" (SetParam begin)");
    if (RPCName.isEmpty())
        throw Exception(QStringLiteral("No RPC Name"));
    CreateBrokerIfNeeded();
    TCalvane& broker = *SharedBroker();
    broker.SetClearParameters(true);
    broker.SetRemoteProcedure(RPCName);
    for (int i = 0; i < Params.size(); ++i) {
        const TRPCArg& arg = Params.at(i);
        TParamRecord& param = broker.Param()[i];
        param.SetPType(TParamType::literal);
        switch (arg.Kind()) {
        case TRPCArg::akInteger:
        case TRPCArg::akInt64:
            param.SetValue(QString::number(arg.Integer()));
            break;
        case TRPCArg::akBoolean:
            param.SetValue(arg.Integer() ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case TRPCArg::akChar:
        case TRPCArg::akWideChar:
            // A single character stays a literal even when it is chr(1), unlike the strings below.
            param.SetValue(arg.Text());
            break;
        case TRPCArg::akFloat:
            param.SetValue(FloatParamText(arg.Float()));
            break;
        case TRPCArg::akPChar:
        case TRPCArg::akUnicodeString:
            SetTextParam(param, arg.Text());
            break;
        // A later nil keeps its place as an empty parameter, so the arguments after it keep their
        // positions.
        case TRPCArg::akNil:
            // A nil first argument stands for a call without parameters.
            if (i == 0)
                broker.SetClearParameters(true);
            else
                param.SetPType(TParamType::empty);
            break;
        case TRPCArg::akObject:
            SetListParam(param, *arg.List());
            break;
        case TRPCArg::akInterface:
            arg.Custom()->FillParam(param);
            break;
        }
    }
    NetState().LastRPCState = RPCName + QStringLiteral(" (SetParam end)");
}
