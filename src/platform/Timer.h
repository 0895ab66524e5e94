#pragma once

#include "Component.h"

#include <functional>

// The time source every TTimer runs on: Qt's event loop unless a test puts its own in place.
class TTimerClock {
public:
    virtual ~TTimerClock() = default;
    // Elapsed runs every Interval milliseconds (above 0) until the returned handle is cancelled.
    virtual int Schedule(int Interval, std::function<void()> Elapsed) = 0;
    // Elapsed may cancel its own handle, or any other.
    virtual void Cancel(int Handle) = 0;
};

// Puts Clock in place for the timers started from now on and returns the clock it replaces;
// nullptr stands for Qt's clock. A timer stays on the clock it was started on until it stops, so
// a clock must outlive the timers running on it.
TTimerClock* SetTimerClock(TTimerClock* Clock);

// The class library's timer: while enabled with an interval above 0 it calls OnTimer every
// Interval milliseconds. A new timer is enabled with 1000 ms, as the library's is. Enabling starts
// a full interval; a new interval restarts a running timer; an interval of 0 or below never fires.
// OnTimer runs inside the event loop: handlers that can fail catch at their own boundary. It may
// change or free its own timer.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int Interval() const { return FInterval; }
    void SetInterval(int Value);

    std::function<void(TObject* Sender)> OnTimer;

private:
    void Restart();
    void Stop();
    void Tick();

    bool FEnabled = true;
    int FInterval = 1000;
    TTimerClock* FClock = nullptr; // the clock it runs on; none while stopped
    int FSchedule = 0;
};
