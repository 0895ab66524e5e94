#include "Timer.h"

#include <QObject>
#include <QTimerEvent>
#include <map>
#include <utility>

namespace {

// One object's Qt timers, one for each schedule: killing a timer from its own event is safe in
// Qt, where deleting a QTimer from its own signal is not.
class TQtTimerClock : public QObject, public TTimerClock {
public:
    int Schedule(int Interval, std::function<void()> Elapsed) override {
        const int id = startTimer(Interval);
        FElapsed.emplace(id, std::move(Elapsed));
        return id;
    }

    void Cancel(int Handle) override {
        if (FElapsed.erase(Handle) > 0)
            killTimer(Handle);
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
