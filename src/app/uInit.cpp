#include "uInit.h"

#include "fQV_Timeout.h"

#include "controls/GuardedHandler.h"
#include "data/uCore.h"
#include "platform/Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <memory>

namespace {

constexpr int FirstTimeoutInterval = 120000;

std::unique_ptr<TZAMRTimeoutTimer> gTimeoutTimer;

} // namespace

TZAMRTimeoutTimer::TZAMRTimeoutTimer(TComponent* AOwner, TZAMRTimeoutTimerAction Action,
                                     TZAMRTimeoutTimerCondition Condition)
    : TTimer(AOwner), FUserCondition(std::move(Condition)), FUserAction(std::move(Action)) {
    SetEnabled(false);
    OnTimer = [this](TObject*) { RunGuarded(nullptr, [this] { TimedOut(); }); };
    // The application object's hooks see only this program's user-interface thread.
    if (TApplication* app = Application()) {
        uTimeoutInputHook = app->AddInputHook([this](QObject*, const QEvent* Event) {
            // The hooks see keys and mouse buttons and wheels only; a key counts when it is let go.
            if (Event->type() != QEvent::KeyPress)
                Reset();
        });
        FHooked = true;
    }
    SetTimeoutInterval(FirstTimeoutInterval);
}

TZAMRTimeoutTimer::~TZAMRTimeoutTimer() {
    SetEnabled(false);
    if (FHooked)
        if (TApplication* app = Application())
            app->RemoveInputHook(uTimeoutInputHook);
    FHooked = false;
}

void TZAMRTimeoutTimer::SetTimeoutInterval(int Milliseconds) {
    uTimeoutInterval = Milliseconds;
    Reset();
}

void TZAMRTimeoutTimer::Reset() {
    if (FAsking)
        return;
    SetEnabled(false);
    SetInterval(uTimeoutInterval);
    SetEnabled(true);
}

void TZAMRTimeoutTimer::TimedOut() {
    SetEnabled(false);
    // A question that fails (its exception goes on to the application) must not leave the timer
    // off for good: it asks again after a full idle time, as after "Don't Close". Made before the
    // rollback below, it runs after it, once FAsking no longer blocks the reset.
    auto askAgain = qScopeGuard([this] { Reset(); });
    bool close = false;
    {
        const QScopedValueRollback<bool> asking(FAsking, true);
        close = (FUserCondition && FUserCondition()) || ConfirmTimeoutClose();
    }
    InactivityTimedOut = close;
    if (!close)
        return;
    askAgain.dismiss();
    // The action may free this timer: nothing of it is used after the call.
    if (const TZAMRTimeoutTimerAction action = FUserAction)
        action();
}

void StartInactivityTimer(TZAMRTimeoutTimerAction Action, TZAMRTimeoutTimerCondition Condition) {
    if (gTimeoutTimer)
        return;
    gTimeoutTimer = std::make_unique<TZAMRTimeoutTimer>(nullptr, std::move(Action), std::move(Condition));
    // The timer and its hooks go before the application object does, like the module's end.
    qAddPostRoutine(StopInactivityTimer);
}

void SetInactivityInterval(int Milliseconds) {
    if (gTimeoutTimer)
        gTimeoutTimer->SetTimeoutInterval(Milliseconds > 0 ? Milliseconds : TUserInfo().DTIME * 1000);
}

void ResetInactivityTimer() {
    if (gTimeoutTimer)
        gTimeoutTimer->Reset();
}

void StopInactivityTimer() {
    if (!gTimeoutTimer)
        return;
    qRemovePostRoutine(StopInactivityTimer);
    gTimeoutTimer.reset();
}
