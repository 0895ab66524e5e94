// (c) Group: the notes of 10 and of 50 patients created, saved and signed through the group note
// page, in-process against halvod, the encounter editor and the signature prompt answered as the
// main road answers them; against halvod's own handling plus, per call, a bare exchange of that
// call's request and reply sizes.
#include "BarePeer.h"
#include "GoalTable.h"
#include "ServerTimes.h"

#include "e2e/Road.h"
#include "e2e/RoadAnswers.h"
#include "support/SeedVariant.h"
#include "support/StoredValue.h"
#include "support/TempSettings.h"

#include "app/fQV_Encounter.h"
#include "app/fQV_MainFrame.h"
#include "broker/wire/AnsiCodec.h"
#include "common/MessageBox.h"
#include "net/QLNet.h"
#include "net/SharedCalvane.h"

#include <QJsonArray>
#include <QTest>
#include <QTextEdit>
#include <chrono>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kBenchPatients = 50;
constexpr qint64 kFirstBenchDFN = 100101;
constexpr qint64 kGroupClinic = 2001;

// The bench patients' last four after their initial: 3001, 3002, ..., none of the demo's own.
QString BenchLast4(int Patient) {
    return QStringLiteral("Z%1").arg(3001 + Patient);
}

// The road's demo data with fifty plain patients more, found by their last four; the codes are
// hashed cheaply, since the sign-ons are not what is measured.
void FiftyPatients(QJsonObject& Seed) {
    RoadSeed(Seed, kGroupClinic);
    QJsonObject clinical = Seed[QStringLiteral("clinical")].toObject();
    QJsonArray patients = clinical[QStringLiteral("patients")].toArray();
    for (int i = 0; i < kBenchPatients; ++i) {
        const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        QJsonObject patient;
        patient[QStringLiteral("dfn")] = kFirstBenchDFN + i;
        patient[QStringLiteral("name")] = QStringLiteral("ZZBENCH,PATIENT ") + n;
        patient[QStringLiteral("sex")] = i % 2 ? QStringLiteral("F") : QStringLiteral("M");
        patient[QStringLiteral("dob")] = QStringLiteral("2500101");
        patient[QStringLiteral("ssn")] = QStringLiteral("66603") + BenchLast4(i).mid(1);
        patient[QStringLiteral("veteran")] = true;
        patient[QStringLiteral("provider")] = kUser;
        patients.append(patient);
    }
    clinical[QStringLiteral("patients")] = patients;
    Seed[QStringLiteral("clinical")] = clinical;
    Seed[QStringLiteral("verifyCodeIterations")] = 1000;
}

// The sizes of every call the program's broker made while recording, as they went over the wire.
class TCallSizes {
public:
    TCallSizes() {
        SharedBroker()->OnRPCCall = [this](TCalvane& Broker) {
            if (!Recording)
                return;
            const TClock::time_point start = TClock::now();
            TKOFWinsock winsock;
            const qsizetype request =
                ToAnsi(winsock.BuildPar(0, Broker.RemoteProcedure(), Broker.Param(), Broker.RpcVersion())).size();
            // Two empty segments' lengths before the data, chr(4) after it.
            const qsizetype reply = 2 + ToAnsi(Broker.OnCallResultStr()).size() + 1;
            Calls.emplace_back(static_cast<size_t>(request), static_cast<size_t>(reply));
            Seconds += std::chrono::duration<double>(TClock::now() - start).count();
        };
    }
    ~TCallSizes() {
        if (SharedBroker())
            SharedBroker()->OnRPCCall = nullptr;
    }
    bool Recording = false;
    std::vector<std::pair<size_t, size_t>> Calls;
    // Spent measuring, inside the measured span: the walk's time leaves it out.
    double Seconds = 0;
};

struct TGroupRun {
    double Elapsed = 0;
    THandled Handled;
    std::vector<std::pair<size_t, size_t>> Calls;
};

// From the creation of the notes to the end of the signing, on the group note page of Patients.
void WalkTheGroup(TfrmQVMainFrame& Main, int Patients, TServerTimes& Times, TCallSizes& Sizes, TGroupRun& Run) {
    QStringList last4s;
    for (int i = 0; i < Patients; ++i)
        last4s += BenchLast4(i);
    TfrmQVEncounter& notes = OpenGroupNotePage(Main, QStringLiteral("ZZ GROUP"), kGroupClinic, last4s);
    Times.Take();
    Sizes.Recording = true;
    const TClock::time_point start = TClock::now();
    notes.actNewNote->trigger();
    notes.memCommNote->setFocus();
    notes.memCommNote->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes.memCommNote, QStringLiteral("Group discussed coping skills."));
    notes.actNewEncounter->trigger();
    notes.actSaveNoSig->trigger();
    notes.actSignNote->trigger();
    Sizes.Recording = false;
    Run.Elapsed = std::chrono::duration<double>(TClock::now() - start).count() - Sizes.Seconds;
    Run.Handled = Times.Take();
    Run.Calls = std::move(Sizes.Calls);
    Sizes.Calls.clear();
}

qint64 SignedBenchNotes(const HalvodProcess& Server) {
    return StoredValue(Server, "SELECT count(*) FROM documents WHERE dfn >= ? AND status = 'COMPLETED'",
                       {kFirstBenchDFN})
        .toLongLong();
}

void BM_GroupSignAgainstServer(benchmark::State& State) {
    const int patients = static_cast<int>(State.range(0));
    TempSettings settings;
    SeedVariant seed(QStringLiteral(DEMO_SEED_PATH), FiftyPatients);
    HalvodProcess server({"--testing", "--seed", seed.Path()});
    TServerTimes times(server.Port(), DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER")));
    TBarePeer peer;

    double elapsed = 0, halvod = 0, bare = 0;
    qint64 calls = 0, unsized = 0;
    for (auto _ : State) {
        CreateBrokerIfNeeded(); // the program's broker, made first so that its calls are seen
        TCallSizes sizes;
        TRoadAnswers answers;
        TGroupRun run;
        const qint64 signedBefore = SignedBenchNotes(server);
        const TRoad road = RunTheProgram(
            server, [&](TfrmQVMainFrame& Main) { WalkTheGroup(Main, patients, times, sizes, run); },
            {{QStringLiteral("Closing Quorvel"), mrYes}},
            {QStringLiteral("TfrmEncounterFrame"), QStringLiteral("TfrmSignItem")});
        if (road.Status != 0 || SignedBenchNotes(server) - signedBefore != patients ||
            ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) {
            State.SkipWithError("the group's notes were not all signed");
            break;
        }
        elapsed += run.Elapsed;
        halvod += run.Handled.Seconds;
        calls += run.Handled.Calls;
        // A call halvod handled that the program's broker did not make (a context of its own)
        // counts as the smallest exchange.
        for (size_t call = 0; call < static_cast<size_t>(run.Handled.Calls); ++call)
            bare += call < run.Calls.size() ? peer.Exchange(run.Calls[call].first, run.Calls[call].second)
                                            : peer.Exchange(0, 1);
        unsized += std::max<qint64>(run.Handled.Calls - static_cast<qint64>(run.Calls.size()), 0);
    }
    const double runs = static_cast<double>(State.iterations());
    State.counters["ratio"] = elapsed / (halvod + bare);
    State.counters["total_ms"] = elapsed / runs * 1e3;
    State.counters["halvod_ms"] = halvod / runs * 1e3;
    State.counters["bare_ms"] = bare / runs * 1e3;
    State.counters["calls"] = static_cast<double>(calls) / runs;
    State.counters["unsized"] = static_cast<double>(unsized) / runs;
}
BENCHMARK(BM_GroupSignAgainstServer)->Arg(10)->Arg(kBenchPatients)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
