// (d) Long list: one page of 44 persons asked from halvod through OnNeedData, as the signer
// lists ask, and painted offscreen in a TQLListBox; in client time.
#include "GoalTable.h"
#include "ServerTimes.h"

#include "support/HalvodProcess.h"
#include "support/SeedVariant.h"
#include "support/TempSettings.h"

#include "controls/QLListBox.h"
#include "data/rListPages.h"
#include "net/QLNet.h"
#include "net/SharedCalvane.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <chrono>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kPageRows = 44; // halvod's page
constexpr int kPersons = 120; // more than a page, so that the page is full

// The demo data with persons enough for several pages, their codes hashed cheaply.
void ManyPersons(QJsonObject& Seed) {
    QJsonArray users = Seed[QStringLiteral("users")].toArray();
    // Each new person starts as a copy of the second user, so the fields not replaced below keep
    // that user's values; the seed must hold at least two users.
    const QJsonObject model = users[1].toObject();
    for (int i = 0; i < kPersons; ++i) {
        QJsonObject person = model;
        // Three digits with leading zeros keep the order of the names the same as that of the
        // numbers: 7 becomes "007", which gives "ZZBENCH,PERSON 007" with duz 20007.
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        person[QStringLiteral("duz")] = 20000 + i;
        person[QStringLiteral("name")] = QStringLiteral("ZZBENCH,PERSON ") + n;
        person[QStringLiteral("standardName")] = QStringLiteral("Person ") + n + QStringLiteral(" Zzbench");
        person[QStringLiteral("personId")] = QStringLiteral("20000") + n;
        person[QStringLiteral("accessCode")] = QStringLiteral("BENCHA") + n;
        person[QStringLiteral("verifyCode")] = QStringLiteral("BENCHV") + n + QStringLiteral("!");
        person[QStringLiteral("signatureCode")] = QStringLiteral("BENCHS") + n;
        users.append(person);
    }
    // toArray gave a copy, so the longer array has to be put back into the seed.
    Seed[QStringLiteral("users")] = users;
    Seed[QStringLiteral("verifyCodeIterations")] = 1000;
}

void BM_LongListPageClientTime(benchmark::State& State) {
    TempSettings settings;
    SeedVariant seed(QStringLiteral(DEMO_SEED_PATH), ManyPersons);
    HalvodProcess server({"--testing", "--seed", seed.Path()});
    const DemoUser provider = DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER"));
    CreateBrokerIfNeeded();
    // The codes are set on the shared broker before the sign-on, whose arguments name only the
    // context and the server.
    SharedBroker()->AccessVerifyCodes = provider.Codes();
    if (!ConnectAndSignOn(QStringLiteral("QL ZAMR GUI CHART"),
                          {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=%1").arg(server.Port())})) {
        State.SkipWithError("the call layer did not sign on");
        return;
    }
    TServerTimes times(server.Port(), provider);

    QWidget window;
    auto* list = new TQLListBox(&window);
    list->SetPieces(QStringLiteral("2"));
    list->SetLongList(true);
    // The page is fetched and handed to the list inside the callback, so a request made while the
    // list fills falls within the timed span.
    list->OnNeedData = [list](QObject*, const QString& StartFrom, int Direction, int) {
        list->ForDataUse(PersonListPage(StartFrom, Direction));
    };
    // Room for exactly one page: 44 rows plus the frame above and below. With rows of 16 pixels
    // and a frame of 1 that is 704 + 2 = 706.
    list->setGeometry(0, 0, 300, kPageRows * list->RowHeight() + 2 * list->frameWidth());
    window.resize(list->size());
    window.show();
    // A widget that is not visible ignores repaint, so the painting would be missing from the
    // time.
    if (!QTest::qWaitForWindowExposed(&window)) {
        State.SkipWithError("the list's window was not shown");
        return;
    }

    double client = 0, total = 0, halvod = 0;
    int calls = 0, rows = 0;
    for (auto _ : State) {
        // Drops the calls handled before this iteration, and does so before the clock starts so
        // that the ask itself is not timed.
        times.Take();
        const TClock::time_point start = TClock::now();
        list->InitLongList(QString());
        // Layout and painting are forced here because Qt would otherwise put them off until the
        // event loop runs, after the clock has been read.
        list->doItemsLayout();
        list->repaint();
        const double elapsed = std::chrono::duration<double>(TClock::now() - start).count();
        const THandled handled = times.Take();
        rows = list->Count();
        // A short page would mean less to fetch and paint, and so a flattering time; the run stops
        // with an error instead.
        if (rows < kPageRows) {
            State.SkipWithError("halvod's page did not fill the list");
            break;
        }
        total += elapsed;
        halvod += handled.Seconds;
        calls += handled.Calls;
        client += times.ClientTime(elapsed, handled);
    }
    SharedBroker()->Free();
    const double runs = static_cast<double>(State.iterations());
    State.counters["client_ms"] = client / runs * 1e3;
    State.counters["total_ms"] = total / runs * 1e3;
    State.counters["halvod_ms"] = halvod / runs * 1e3;
    State.counters["calls"] = calls / runs;
    State.counters["rows"] = rows;
}
BENCHMARK(BM_LongListPageClientTime)->Unit(benchmark::kMillisecond);

} // namespace
