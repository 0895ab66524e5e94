#include "Timer.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimerEvent>
#include <map>
#include <utility>

namespace {

// One object's Qt timers, one for each schedule: killing a timer from its own event is safe in
// Qt, where deleting a QTimer from its own signal is not.
class TQtTimers : public QObject {
public:
    int Start(int Interval, std::function<void()> Elapsed) {
        const int id = startTimer(Interval);
        FElapsed.emplace(id, std::move(Elapsed));
        return id;
    }

    void Stop(int Id) {
        if (FElapsed.erase(Id) > 0)
            killTimer(Id);
    }

protected:
    void timerEvent(QTimerEvent* Event) override {
        const auto found = FElapsed.find(Event->timerId());
        if (found == FElapsed.end())
            return;
        const std::function<void()> elapsed = found->second; // it may cancel itself
        elapsed();
    }

private:
    std::map<int, std::function<void()>> FElapsed;
};

// Made when first needed and freed with the application object: a QObject must not outlive it.
// Timers still running then stop with it.
TQtTimers* gQtTimers = nullptr;

void FreeQtTimers() {
    delete std::exchange(gQtTimers, nullptr);
}

class TQtTimerClock : public TTimerClock {
public:
    int Schedule(int Interval, std::function<void()> Elapsed) override {
        if (!gQtTimers) {
            gQtTimers = new TQtTimers;
            qAddPostRoutine(FreeQtTimers);
        }
        return gQtTimers->Start(Interval, std::move(Elapsed));
    }

    void Cancel(int Handle) override {
        if (gQtTimers)
            gQtTimers->Stop(Handle);
    }
};

TTimerClock* gClock = nullptr;

TTimerClock& CurrentClock() {
    static TQtTimerClock qtClock;
    return gClock ? *gClock : qtClock;
}

} // namespace

TTimerClock* SetTimerClock(TTimerClock* Clock) {
    return std::exchange(gClock, Clock);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    Restart();
}

TTimer::~TTimer() {
    Stop();
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Restart();
}

void TTimer::SetInterval(int Value) {
    if (Value == FInterval)
        return;
    FInterval = Value;
    Restart();
}

void TTimer::Restart() {
    Stop();
    // A Qt timer of 0 ms would fire on every pass of the event loop.
    if (!FEnabled || FInterval <= 0)
        return;
    FClock = &CurrentClock();
    FSchedule = FClock->Schedule(FInterval, [this] { Tick(); });
}

void TTimer::Stop() {
    if (FClock)
        std::exchange(FClock, nullptr)->Cancel(FSchedule);
    FSchedule = 0;
}

void TTimer::Tick() {
    const auto onTimer = OnTimer; // the handler may free this timer
    if (onTimer)
        onTimer(this);
}
