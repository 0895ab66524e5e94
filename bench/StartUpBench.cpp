// (e) Start-up: the program's whole start in-process against halvod, the sign-on window answered
// as a user would, until the main window is shown; in client time.
#include "GoalTable.h"
#include "ServerTimes.h"

#include "broker/FakeSignonUi.h"
#include "support/HalvodProcess.h"
#include "support/TempSettings.h"

#include "app/ProgramMain.h"
#include "app/fQV_MainFrame.h"
#include "common/MessageBox.h"
#include "net/AppTermination.h"

#include <QApplication>
#include <QTimer>
#include <chrono>

namespace {

using TClock = std::chrono::steady_clock;

// Once the main window's first show is handled: notes the moment, takes halvod's times and
// closes the program as its user would.
class TMainWindowShown : public QObject {
public:
    // A filter on the application sees the events of every object in the main thread, so the
    // window can be caught although ProgramMain creates it out of reach of the benchmark.
    explicit TMainWindowShown(TServerTimes& Times) : FTimes(Times) { qApp->installEventFilter(this); }
    ~TMainWindowShown() override { qApp->removeEventFilter(this); }
    TClock::time_point Shown;
    THandled Handled;
    bool Seen = false;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        auto* main = qobject_cast<TfrmQVMainFrame*>(Watched);
        // Only the first show of a main window counts. The filter returns false on both paths, so
        // it never holds an event back.
        if (Event->type() != QEvent::Show || !main || Seen)
            return false;
        Seen = true;
        // The filter runs before the window handles the event. The zero timer waits for the event
        // loop, so the time includes that handling; with main as its context, it is dropped if the
        // window is destroyed first.
        QTimer::singleShot(0, main, [this, main] {
            // The moment is noted before the ask, which would otherwise lengthen the start, and
            // the window closes after it, so that calls made on closing are not in Handled.
            Shown = TClock::now();
            Handled = FTimes.Take();
            main->close();
        });
        return false;
    }

private:
    TServerTimes& FTimes;
};

void BM_StartUpClientTime(benchmark::State& State) {
    TempSettings settings;
    HalvodProcess server({"--testing", "--seed", DEMO_SEED_PATH});
    const DemoUser provider = DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER"));
    TServerTimes times(server.Port(), provider);
    // Ends the event loop but not the process, so that ProgramMain can return and the benchmark
    // can go on.
    SetTerminateProc([] { QCoreApplication::exit(); });
    // Answers each dialog at once, since nobody is there to click: yes to the closing question, OK
    // to the others.
    SetMessageDialogPresenter([](TMessageDialog& Dialog) {
        return static_cast<int>(Dialog.windowTitle() == QStringLiteral("Closing Quorvel") ? mrYes : mrOk);
    });

    double client = 0, total = 0, halvod = 0;
    int calls = 0;
    for (auto _ : State) {
        FakeSignonUi signon;
        signon.Typed = {{provider.AccessCode, provider.VerifyCode}};
        // Made anew for each iteration, so that Seen starts as false and the filter is gone when
        // the iteration ends.
        TMainWindowShown shown(times);
        times.Take(); // what the last run's end left
        const TClock::time_point start = TClock::now();
        // Returns after the program has closed again, which is why the elapsed time below ends at
        // Shown and not here.
        const int status = ProgramMain({QStringLiteral("S=127.0.0.1"), QStringLiteral("P=%1").arg(server.Port())});
        if (status != 0 || !shown.Seen) {
            State.SkipWithError("the program did not show its main window");
            break;
        }
        const double elapsed = std::chrono::duration<double>(shown.Shown - start).count();
        total += elapsed;
        halvod += shown.Handled.Seconds;
        calls += shown.Handled.Calls;
        client += times.ClientTime(elapsed, shown.Handled);
    }
    // Reached after an error too, since the loop is left by break; the answers set above do not
    // carry over to what runs next in this process.
    SetMessageDialogPresenter({});
    SetTerminateProc({});
    const double runs = static_cast<double>(State.iterations());
    State.counters["client_ms"] = client / runs * 1e3;
    State.counters["total_ms"] = total / runs * 1e3;
    State.counters["halvod_ms"] = halvod / runs * 1e3;
    State.counters["calls"] = calls / runs;
}
BENCHMARK(BM_StartUpClientTime)->Unit(benchmark::kMillisecond);

} // namespace
