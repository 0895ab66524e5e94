/*
 * Drives timers with a fake clock, so that intervals of seconds pass at once and the tick counts
 * are exact. CountedTimer supplies the clock, a running timer and the counter; two case tables
 * change the timer through a function and state the ticks expected afterwards. The last test
 * leaves the fake clock out and waits on Qt's event loop instead.
 */
#include "platform/Timer.h"

#include "support/FakeTimerClock.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A timer of 1000 ms on the fake clock that counts its ticks.
struct CountedTimer {
    CountedTimer() {
        timer->SetInterval(1000);
        // The handler keeps this, so a CountedTimer has to stay at the address where it was built.
        timer->OnTimer = [this](TObject*) { ++ticks; };
    }
    // Declared before the timer, so the clock exists when the timer is made and is destroyed after
    // it.
    TFakeTimerClock clock;
    std::unique_ptr<TTimer> timer = std::make_unique<TTimer>(nullptr);
    int ticks = 0;
};

struct TRestartCase {
    const char* Name;
    std::function<void(TTimer&)> At600ms;
    // Both counts are totals since the start, not ticks since the previous check.
    int TicksAt1000ms;
    int TicksAt1600ms;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// type; failures then show the case's name.
void PrintTo(const TRestartCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// An untouched timer fires at 1000 ms and next at 2000, giving 1 and 1. Disabling and enabling at
// 600 moves the first tick to 1600, giving 0 and 1. An interval of 500 set at 600 fires at 1100
// and 1600, giving 0 and 2.
const TRestartCase RestartCases[] = {
    {"nothing done", [](TTimer&) {}, 1, 1},
    {"enabled again while enabled", [](TTimer& t) { t.SetEnabled(true); }, 1, 1},
    {"the same interval again", [](TTimer& t) { t.SetInterval(1000); }, 1, 1},
    {"disabled and enabled", [](TTimer& t) { t.SetEnabled(false); t.SetEnabled(true); }, 0, 1},
    {"a new interval", [](TTimer& t) { t.SetInterval(500); }, 0, 2},
};

class TimerRestart : public ::testing::TestWithParam<TRestartCase> {};

struct TSilentCase {
    const char* Name;
    std::function<void(TTimer&)> Setup;
};

void PrintTo(const TSilentCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

const TSilentCase SilentCases[] = {
    {"disabled", [](TTimer& t) { t.SetEnabled(false); }},
    {"an interval of 0", [](TTimer& t) { t.SetInterval(0); }},
    {"a negative interval", [](TTimer& t) { t.SetInterval(-5); }},
    {"an interval of 0 set while disabled, then enabled",
     [](TTimer& t) { t.SetEnabled(false); t.SetInterval(0); t.SetEnabled(true); }},
};

class TimerSilent : public ::testing::TestWithParam<TSilentCase> {};

} // namespace

TEST_P(TimerRestart, OnlyAFreshStartOrANewIntervalStartsAFullInterval) {
    const TRestartCase& c = GetParam();
    CountedTimer t;
    t.clock.Advance(600);
    c.At600ms(*t.timer);
    t.clock.Advance(400);
    EXPECT_EQ(t.ticks, c.TicksAt1000ms) << c.Name;
    t.clock.Advance(600);
    EXPECT_EQ(t.ticks, c.TicksAt1600ms) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerRestart, ::testing::ValuesIn(RestartCases));

TEST_P(TimerSilent, NeverFires) {
    const TSilentCase& c = GetParam();
    CountedTimer t;
    c.Setup(*t.timer);
    // A thousand of the fixture's 1000 ms intervals, so a timer still running would show.
    t.clock.Advance(1000000);
    EXPECT_EQ(t.ticks, 0) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerSilent, ::testing::ValuesIn(SilentCases));

TEST(Timer, TimersFireInTheOrderTheirTimesComeRound) {
    TFakeTimerClock clock;
    QString log;
    TTimer a(nullptr);
    TTimer b(nullptr);
    a.SetInterval(300);
    b.SetInterval(500);
    a.OnTimer = [&](TObject*) { log += u'a'; };
    b.OnTimer = [&](TObject*) { log += u'b'; };
    clock.Advance(1000);
    EXPECT_EQ(log, "abaab"); // at 300, 500, 600, 900 and 1000 ms
}

TEST(Timer, AHandlerMayStopOrFreeItsOwnTimer) {
    TFakeTimerClock clock;
    int stoppedTicks = 0;
    int freedTicks = 0;
    TTimer stopped(nullptr);
    stopped.OnTimer = [&](TObject*) {
        // No interval is set for these two timers, so they run on their default, which has to fit
        // into the 5000 ms.
        ++stoppedTicks;
        stopped.SetEnabled(false);
    };
    auto* freed = new TTimer(nullptr);
    freed->OnTimer = [&](TObject* Sender) {
        ++freedTicks;
        // Deleting the timer destroys the handler stored in it while that handler runs. It must be
        // the last statement, with the captured counter raised before it.
        delete Sender;
    };
    clock.Advance(5000);
    EXPECT_EQ(stoppedTicks, 1);
    EXPECT_EQ(freedTicks, 1);
}

TEST(Timer, RunsOnQtsEventLoopWithoutAFakeClock) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        // Stopping at the second tick holds the count at 2; a third tick before qWaitFor looked
        // would make its condition false for good.
        if (++ticks == 2)
            timer.SetEnabled(false);
    };
    timer.SetInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 2; }));
}
