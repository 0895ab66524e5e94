#pragma once

#include "RecordingPlugIn.h"

#include <QTemporaryDir>

// While it lives, the recording plug-in lies in the shared files folder the machine settings
// name and a screen reader runs; the router decides afresh on its next question, and again
// once the plug-in is gone. Make it after the settings' temporary folder.
class TServedPlugIn {
public:
    TServedPlugIn();
    ~TServedPlugIn();
    TServedPlugIn(const TServedPlugIn&) = delete;
    TServedPlugIn& operator=(const TServedPlugIn&) = delete;

    TRecordingPlugIn& PlugIn() { return FPlugIn; }

private:
    TRecordingPlugIn FPlugIn;
    QTemporaryDir FShared;
};
