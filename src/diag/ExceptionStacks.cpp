/*
 * Maps thrown objects to their stack and original destructor in one process-wide table under a
 * mutex, and keeps each thread's latest stack in a thread-local pointer that needs no lock.
 * Remember fills both; Forget empties only the table, so LastOfThisThread still answers after the
 * object is gone.
 */
#include "ExceptionStacks.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

struct TEntry {
    TExceptionStackPtr Stack;
    TExceptionDestructor Destructor = nullptr;
};

std::atomic<bool> gMonitoring{false};
std::mutex gMutex;

std::unordered_map<const void*, TEntry>& Entries() {
    static auto* entries = new std::unordered_map<const void*, TEntry>; // outlives every thread
    return *entries;
}

thread_local TExceptionStackPtr tLastStack;

} // namespace

namespace ExceptionStacks {

bool Monitoring() {
    return gMonitoring.load(std::memory_order_relaxed);
}

void SetMonitoring(bool Value) {
    gMonitoring.store(Value);
}

void Remember(void* Object, TExceptionStackPtr Stack, TExceptionDestructor Destructor) {
    tLastStack = Stack;
    const std::lock_guard lock(gMutex);
    Entries()[Object] = TEntry{std::move(Stack), Destructor};
}

TExceptionDestructor Forget(void* Object) {
    TEntry entry;
    {
        const std::lock_guard lock(gMutex);
        const auto found = Entries().find(Object);
        if (found == Entries().end())
            return nullptr;
        // Moved out so that the stack, if this was its last owner, is freed after the lock is
        // released.
        entry = std::move(found->second);
        Entries().erase(found);
    }
    return entry.Destructor;
}

TExceptionStackPtr Of(const void* Object) {
    const std::lock_guard lock(gMutex);
    const auto found = Entries().find(Object);
    return found == Entries().end() ? nullptr : found->second.Stack;
}

TExceptionStackPtr LastOfThisThread() {
    return tLastStack;
}

} // namespace ExceptionStacks
