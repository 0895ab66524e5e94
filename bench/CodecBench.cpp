// (a) The codec: the message of a typical call built as the broker sends it, and its reply read as
// the broker reads it, against a plain copy of the same bytes.
#include "GoalTable.h"

#include "broker/KOFWinsock.h"
#include "broker/Params.h"
#include "broker/wire/AnsiCodec.h"
#include "platform/StringList.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
// The copy of a short message is too quick for one reading of the clock: it is timed this often.
constexpr int kCopiesPerReading = 100;

void MeasureCodec(benchmark::State& State, const QString& Api, TParams& Params, const QByteArray& Reply) {
    TKOFWinsock winsock;
    const QByteArray message = ToAnsi(winsock.BuildPar(0, Api, Params, QStringLiteral("0")));
    std::vector<char> copy(message.size() + Reply.size());
    double codec = 0, plain = 0;
    for (auto _ : State) {
        const TClock::time_point start = TClock::now();
        const QByteArray built = ToAnsi(winsock.BuildPar(0, Api, Params, QStringLiteral("0")));
        TStringList lines;
        lines.SetText(FromAnsi(Reply));
        benchmark::DoNotOptimize(built.constData());
        benchmark::DoNotOptimize(lines.Count());
        const TClock::time_point coded = TClock::now();
        for (int i = 0; i < kCopiesPerReading; ++i) {
            std::memcpy(copy.data(), message.constData(), message.size());
            std::memcpy(copy.data() + message.size(), Reply.constData(), Reply.size());
            benchmark::ClobberMemory();
        }
        const TClock::time_point copied = TClock::now();
        codec += std::chrono::duration<double>(coded - start).count();
        plain += std::chrono::duration<double>(copied - coded).count() / kCopiesPerReading;
    }
    State.counters["ratio"] = codec / plain;
    State.counters["bytes"] = static_cast<double>(message.size() + Reply.size());
}

// 300 lines of a note, one chunk of the upload, as the note's text goes to the server.
void BM_CodecUploadAgainstCopy(benchmark::State& State) {
    TParams params(nullptr);
    params[0].SetPType(TParamType::literal);
    params[0].SetValue(QStringLiteral("5000000001"));
    params[1].SetPType(TParamType::list);
    for (int line = 1; line <= 300; ++line)
        params[1].Mult().SetMultArray(QStringLiteral("\"TEXT\",%1,0").arg(line),
                                      QStringLiteral("Line %1 of the group's progress note, as a clinician types it.")
                                          .arg(line));
    params[1].Mult().SetMultArray(QStringLiteral("\"HDR\""), QStringLiteral("1^1"));
    params[2].SetPType(TParamType::literal);
    params[2].SetValue(QStringLiteral("0"));
    MeasureCodec(State, QStringLiteral("PEK SET DOCUMENT TEXT"), params, QByteArrayLiteral("5000000001^1^1^"));
}
BENCHMARK(BM_CodecUploadAgainstCopy);

void BM_CodecUserInfoAgainstCopy(benchmark::State& State) {
    TParams params(nullptr);
    MeasureCodec(State, QStringLiteral("QLWU USERINFO"), params,
                 QByteArrayLiteral("10001^ZZDEMO,PROVIDER^1^1^0^3^0^0^1^1^1^180^0^^1^0^ZZ GROUP^2001^1^0^1^0^1"));
}
BENCHMARK(BM_CodecUserInfoAgainstCopy);

} // namespace
