// (b) One call: "QLWU USERINFO" through the broker to halvod on loopback, against the same message
// bytes sent over a bare socket to the same halvod, signed on the same way.
#include "GoalTable.h"
#include "ServerTimes.h"

#include "broker/KOFWinsock.h"
#include "broker/SignedOnBroker.h"
#include "broker/wire/AnsiCodec.h"
#include "platform/StringList.h"
#include "support/HalvodProcess.h"
#include "support/RawBrokerClient.h"

#include <chrono>

namespace {

using TClock = std::chrono::steady_clock;

void BM_CallAgainstBareSocket(benchmark::State& State) {
    HalvodProcess server({"--testing", "--seed", DEMO_SEED_PATH});
    const DemoUser provider = DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER"));
    // Both sessions are signed on before the loop, so neither sign-on is in the times.
    const std::unique_ptr<TCalvane> broker = SignedOnBroker(server.Port(), provider.Codes());
    RawBrokerClient bare(server.Port());
    SignOnBare(bare, provider);
    TKOFWinsock winsock;
    TParams none(nullptr);
    // Built once, outside the timed loop: the bare side pays only for sending and receiving, while
    // the broker's side also pays for what lstCall does around them.
    const QByteArray message = ToAnsi(winsock.BuildPar(0, QStringLiteral("QLWU USERINFO"), none, broker->RpcVersion()));

    double brokered = 0, bareTime = 0;
    for (auto _ : State) {
        const TClock::time_point start = TClock::now();
        broker->SetRemoteProcedure(QStringLiteral("QLWU USERINFO"));
        TStringList reply;
        broker->lstCall(reply);
        // One reading ends the broker's span and starts the bare one, so nothing falls between the
        // two.
        const TClock::time_point called = TClock::now();
        const QByteArray bareReply = bare.Exchange(message);
        const TClock::time_point exchanged = TClock::now();
        benchmark::DoNotOptimize(reply.Count());
        benchmark::DoNotOptimize(bareReply.constData());
        brokered += std::chrono::duration<double>(called - start).count();
        bareTime += std::chrono::duration<double>(exchanged - called).count();
    }
    // Both sums cover the same iterations, so their quotient needs no count: 120 us against 100 us
    // gives 1.2. The time per call does need it: 0.05 s over 100 iterations is 500 us.
    State.counters["ratio"] = brokered / bareTime;
    State.counters["call_us"] = brokered / static_cast<double>(State.iterations()) * 1e6;
}
BENCHMARK(BM_CallAgainstBareSocket);

} // namespace
