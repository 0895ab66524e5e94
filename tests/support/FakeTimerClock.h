#pragma once

#include "platform/Timer.h"

#include <QtGlobal>
#include <functional>
#include <map>

// A clock that moves only when a test says so. It is the timers' clock while it lives (the one
// before it comes back afterwards), so make it before the timers and free it after them.
class TFakeTimerClock : public TTimerClock {
public:
    TFakeTimerClock();
    ~TFakeTimerClock() override;
    TFakeTimerClock(const TFakeTimerClock&) = delete;
    TFakeTimerClock& operator=(const TFakeTimerClock&) = delete;

    int Schedule(int Interval, std::function<void()> Elapsed) override;
    void Cancel(int Handle) override;

    // Moves the time on by Milliseconds, firing the schedules as they fall due, the earliest first
    // (those due at the same moment in the order they were made), each again a full interval on.
    // What a schedule does when it fires (a modal window's loop) may advance the clock itself.
    void Advance(qint64 Milliseconds);

private:
    struct TSchedule {
        qint64 Due;
        int Interval;
        std::function<void()> Elapsed;
    };

    TTimerClock* FPrevious;
    std::map<int, TSchedule> FSchedules;
    qint64 FNow = 0;
    int FNextHandle = 1;
};
