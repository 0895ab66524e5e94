#pragma once

#include <QDateTime>

// halvod's time in whole seconds since the epoch. Handles expire and lock-outs end by it; the
// test fixture moves it forward (XTEST ADVANCE CLOCK) instead of waiting.
class ServerClock {
public:
    qint64 Now() const { return QDateTime::currentSecsSinceEpoch() + FOffset; }
    void Advance(qint64 seconds) { FOffset += seconds; }

private:
    qint64 FOffset = 0;
};
