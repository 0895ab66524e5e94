#include "FakeTimerClock.h"

#include <algorithm>
#include <utility>

TFakeTimerClock::TFakeTimerClock() : FPrevious(SetTimerClock(this)) {}

TFakeTimerClock::~TFakeTimerClock() {
    SetTimerClock(FPrevious);
}

int TFakeTimerClock::Schedule(int Interval, std::function<void()> Elapsed) {
    const int handle = FNextHandle++;
    FSchedules.emplace(handle, TSchedule{FNow + Interval, Interval, std::move(Elapsed)});
    return handle;
}

void TFakeTimerClock::Cancel(int Handle) {
    FSchedules.erase(Handle);
}

void TFakeTimerClock::Advance(qint64 Milliseconds) {
    const qint64 until = FNow + Milliseconds;
    for (;;) {
        // Handles grow with each schedule, so the first of the earliest is the oldest of them.
        const auto next = std::min_element(FSchedules.begin(), FSchedules.end(), [](const auto& a, const auto& b) {
            return a.second.Due < b.second.Due;
        });
        if (next == FSchedules.end() || next->second.Due > until)
            break;
        FNow = next->second.Due;
        next->second.Due += next->second.Interval;
        const std::function<void()> elapsed = next->second.Elapsed; // it may cancel itself
        elapsed();
    }
    // A schedule that advanced the clock itself may have moved it beyond until already.
    FNow = std::max(FNow, until);
}
