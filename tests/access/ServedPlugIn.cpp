/*
 * Installs the recording plug-in in a temporary folder, points the machine settings there and
 * forces a running screen reader, before dropping whatever the router had decided.
 */
#include "ServedPlugIn.h"

#include "access/KW508AccessibilityRouter.h"
#include "access/KW508ScreenReaderDLLLinker.h"
#include "common/ScreenReader.h"
#include "platform/Registry.h"

TServedPlugIn::TServedPlugIn() {
    TRecordingPlugIn::Install(FShared.path());
    RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, SharedFilesKey, SharedFilesValue, FShared.path());
    SetScreenReaderDecision(true);
    FinalizeAccessibilityRouter();
}

// The members go after this body, so the router is shut down while the plug-in's folder still
// exists.
TServedPlugIn::~TServedPlugIn() {
    FinalizeAccessibilityRouter();
    SetScreenReaderDecision(std::nullopt);
}
