#pragma once

// The process-wide broker lock with which the program serialises its calls. Re-entrant on the
// thread that holds it, so nested calls pass through. The broker itself never takes it.
void EnterBrokerLock();
void LeaveBrokerLock();

// Holds the broker lock for its lifetime.
class TBrokerLockGuard {
public:
    TBrokerLockGuard() { EnterBrokerLock(); }
    ~TBrokerLockGuard() { LeaveBrokerLock(); }
    TBrokerLockGuard(const TBrokerLockGuard&) = delete;
    TBrokerLockGuard& operator=(const TBrokerLockGuard&) = delete;
};
