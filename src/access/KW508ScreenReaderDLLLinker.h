#pragma once

#include "KW508ScreenReaderPlugIn.h"

#include <QString>
#include <QStringList>
#include <optional>

// Finds, checks, loads, starts and stops the screen-reader support plug-in. One plug-in per
// process; everything runs on the user-interface thread. No exception leaves a call into the
// plug-in: what one raises is handed to the application's exception handling and the call counts
// as failed.

// Where the plug-in lives apart from the program's folder: a machine setting naming the folder
// of files shared by the programs of the family.
inline const QString SharedFilesKey = QStringLiteral("Software\\Halvo\\Common");
inline const QString SharedFilesValue = QStringLiteral("CommonFilesFolder");

// The folders searched, in order: the program's folder, then the shared folder when the machine
// settings name an absolute one.
QStringList ScreenReaderSearchFolders();
// The first candidate, in the first folder that has one, that loads and exports everything the
// program calls (FindJaws may be missing); empty when there is none. Each file tried is unloaded
// again.
QString SearchScreenReaderFolders(const QStringList& Folders);

// Searches the folders once per process; later calls do nothing, whatever the first found.
void FindScreenReaderDLL();
bool ScreenReaderDLLFound();
QString ScreenReaderDLLPath();
bool ScreenReaderDLLLoaded();

// Loads the plug-in and binds its entry points; a loaded plug-in stays as it is.
void LoadScreenReaderDLL();
// Whether the plug-in confirms its screen reader; it is unloaded afterwards in every case. A
// plug-in without FindJaws has passed the export check, which makes it one the program may use,
// so it counts as confirming.
bool SRCheckJaws();
// Whether the loaded plug-in runs for interface version 1.10; unloaded after the check when
// UnloadAfter, and when it does not.
bool IsScreenReaderRunning(bool UnloadAfter);
// Starts the plug-in once, with the settings of the script list beside it when they apply, and
// keeps the answer; a plug-in that does not start is shut down.
bool SRInitialize(KWScreenReaderCallback Callback);
// Shuts the loaded plug-in down and unloads it.
void SRShutDown();
// SRShutDown, and the search is forgotten: the module's finalisation, and a fresh start for tests.
void ResetScreenReaderLinker();

// What the program answers to one data request; a null text is sent as none.
struct TComponentDataAnswer {
    int DataStatus = 0;
    QString Caption, Value, Data, ControlType, State, Instructions, ItemInstructions;
};

// The calls into the started plug-in. Each does nothing when its entry point is not bound, and
// answers false when the plug-in raised.
bool SRRegisterCustomBehavior(int BehaviorType, const QString& Before, const std::optional<QString>& After);
bool SpeakTextBound();
bool SRSpeakText(const QString& Text);
bool SRComponentData(KWHWND WindowHandle, const TComponentDataAnswer& Answer);
// Whether changes may be pushed: ComponentData and ConfigChangePending are bound.
bool ComponentPushBound();
// The plug-in is changing its configuration (or raised when asked): nothing is pushed now.
bool SRConfigChangePending();
