#pragma once

#include "platform/Timer.h"

#include <functional>

// The program closes itself when the user leaves it idle: every key release and every mouse click
// or wheel turn in its own windows starts the idle time again (moving the mouse does not); once
// the idle time has passed, the count-down window asks whether to close.

// Whether the program may close without asking; a method of the main window.
using TZAMRTimeoutTimerCondition = std::function<bool()>;
// Closes the program; a method of the main window.
using TZAMRTimeoutTimerAction = std::function<void()>;

// The inactivity timer: one at most, held by this module.
class TZAMRTimeoutTimer : public TTimer {
public:
    TZAMRTimeoutTimer(TComponent* AOwner, TZAMRTimeoutTimerAction Action, TZAMRTimeoutTimerCondition Condition);
    ~TZAMRTimeoutTimer() override;

    // The idle time, and a full one from now.
    void SetTimeoutInterval(int Milliseconds);
    // A full idle time from now; nothing while the count-down window asks.
    void Reset();

private:
    void TimedOut();

    bool FHooked = false;
    TZAMRTimeoutTimerCondition FUserCondition;
    TZAMRTimeoutTimerAction FUserAction;
    int uTimeoutInterval = 120000;
    int uTimeoutInputHook = 0;
    // The time-out's question is open: activity in the count-down window must not start the idle
    // time again, or the program would ask a second time, or go on timing after it chose to close.
    bool FAsking = false;
};

// Starts the timer with 2 minutes; once: while it runs, later calls change nothing, not even the
// action. When the time has passed, the answer is True without asking when Condition (if any)
// says so, else the count-down window's; it becomes InactivityTimedOut (uCore.h). False starts a
// full idle time again; True stops the timer and calls Action, if any.
void StartInactivityTimer(TZAMRTimeoutTimerAction Action, TZAMRTimeoutTimerCondition Condition);
// The idle time (the user's DTIME in milliseconds), and a full one from now. 0 or below means the
// 300 seconds the server's default gives, as for a DTIME that is no number: an idle workstation
// must still close. Nothing when the timer does not run.
void SetInactivityInterval(int Milliseconds);
void ResetInactivityTimer();
// Stops the timer and frees it; nothing when it does not run. Also when the application goes.
void StopInactivityTimer();
