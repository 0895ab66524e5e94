#pragma once

#include "SharedCalvane.h"

// The shared broker's keep-alive error handler. A failed keep-alive is sent again at once; four
// failures in a row, the first included, or a connection already lost, end the program.
class tPulseObject {
public:
    void PulseError(TSharedCalvane& Broker, const QString& ErrorText);

private:
    bool FInPulseError = false;    // a series of resends is under way
    int FInPulseErrorCount = 0;    // failures in the current series
};

tPulseObject& PulseObject();

// "Application must shutdown due to lost Halvo Connection.", then the program ends; pending
// messages are processed, so that close handlers still run.
void ShutdownOnLostConnection();
