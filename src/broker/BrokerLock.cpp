/*
 * Keeps one process-wide recursive mutex; each enter needs its own leave on the same thread.
 */
#include "BrokerLock.h"

#include <QRecursiveMutex>

namespace {

QRecursiveMutex& Lock() {
    static QRecursiveMutex lock;
    return lock;
}

} // namespace

void EnterBrokerLock() {
    Lock().lock();
}

void LeaveBrokerLock() {
    Lock().unlock();
}
