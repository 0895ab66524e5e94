// The call-log entry of one call, built over a procedure, parameters of every type and a reply
// or a broker error taken from the input, then stored in the call log and read back.
//
// What must hold: the stored entry reads back line for line, and the entry does not depend on
// the value of a parameter IsSensitiveParam names: built again with another value there, every
// line is the same, so the value is in no line.
//
// Input: a byte choosing the procedure, a byte with the parameter count and whether a broker
// error ends the call, then per parameter a type byte and its text up to a \x01; a list's text
// holds "subscript=value" entries separated by \x02. The rest is the reply's lines.
#include "FuzzSupport.h"

#include "broker/Calvane.h"
#include "net/RPCLogEntry.h"
#include "net/RPCLogStore.h"
#include "net/SensitiveParams.h"

#include <QStringList>

namespace {

const QStringList kProcedures{QStringLiteral("QLWU VALIDSIG"), QStringLiteral("PEK SIGN RECORD"),
                              QStringLiteral("QLWU USERINFO"), QStringLiteral("XTEST ECHO")};
const TParamType kTypes[] = {TParamType::literal, TParamType::reference, TParamType::list,
                             TParamType::global,  TParamType::empty,     TParamType::stream};

QString NextText(FuzzInput& In) {
    QByteArray bytes;
    for (;;) {
        const QByteArrayView one = In.Take(1);
        if (one.isEmpty() || one[0] == '\x01')
            break;
        bytes += one[0];
    }
    return QString::fromLatin1(bytes);
}

struct TCallRecipe {
    QString Procedure;
    QList<TParamType> Types;
    QStringList Texts;
    bool BrokerError = false;
    QStringList Reply;
};

TCallRecipe ReadRecipe(FuzzInput& In) {
    TCallRecipe call;
    call.Procedure = kProcedures.at(In.Byte() % kProcedures.size());
    const uint8_t shape = In.Byte();
    call.BrokerError = shape & 0x80;
    for (int i = 0; i < (shape & 7); ++i) {
        call.Types += kTypes[In.Byte() % std::size(kTypes)];
        call.Texts += NextText(In);
    }
    call.Reply = QString::fromLatin1(In.Rest()).split(u'\n');
    return call;
}

// The entry of the call, with Marker put before every value of a sensitive parameter.
QStringList EntryOf(const TCallRecipe& Call, const QString& Marker) {
    // One broker for the whole run: making one reads the settings, which is slow.
    static TCalvane broker(nullptr);
    broker.Param().Clear();
    broker.SetRemoteProcedure(Call.Procedure);
    for (int i = 0; i < Call.Types.size(); ++i) {
        TParamRecord& param = broker.Param()[i];
        const QString mark = IsSensitiveParam(Call.Procedure, i + 1) ? Marker : QString();
        param.SetPType(Call.Types[i]);
        if (Call.Types[i] != TParamType::list) {
            param.SetValue(mark + Call.Texts[i]);
            continue;
        }
        for (const QString& entry : Call.Texts[i].split(u'\x02')) {
            const QString subscript = entry.section(u'=', 0, 0);
            if (!subscript.isEmpty())
                param.Mult().SetMultArray(subscript, mark + entry.section(u'=', 1));
        }
    }
    TRPCLogEntry entry(broker, broker.CurrentContext(), 1, TRetryTestMode::rtNone);
    const QTime arrived(14, 30, 5, 120);
    if (Call.BrokerError) {
        entry.AddBrokerError(arrived, Call.Reply.join(u' '));
    } else {
        TStringList reply;
        reply.Assign(Call.Reply);
        entry.AddResults(arrived, 42, reply);
    }
    return entry.Lines();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInput in(Data, Size);
    const TCallRecipe call = ReadRecipe(in);
    const QStringList lines = EntryOf(call, QString());
    FUZZ_CHECK_MSG(EntryOf(call, QStringLiteral("code-")) == lines, Visible(lines.join(u'\n')));

    // One entry at a time, so that every run frees what the one before stored.
    SetRPCLogCapacity(1);
    MakeRoomInRPCLog();
    AddRPCLogEntry(lines);
    TStringList stored;
    LoadRPCLogEntry(stored, RPCLogCount() - 1);
    FUZZ_CHECK_MSG(stored.ToQStringList() == lines, Visible(lines.join(u'\n')));
    return 0;
}
