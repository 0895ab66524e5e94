#include "ProgramMain.h"

#include "EncounterEditorEntry.h"
#include "dQV.h"
#include "fQV_About.h"
#include "fQV_MainFrame.h"
#include "fQV_Page.h"
#include "fQV_PtSel.h"
#include "uInit.h"
#include "uQV_CommandLine.h"
#include "uQV_Diagnostics.h"
#include "uQV_StartupChecks.h"

#include "access/KW508AccessibilityRouter.h"
#include "access/managers/AccessManagersModule.h"
#include "common/VersionHelpers.h"
#include "data/uCore.h"
#include "encounter/fEncounterFrame.h"
#include "diag/ExceptionLogger.h"
#include "net/AppTermination.h"
#include "net/QLNet.h"
#include "net/SharedCalvane.h"
#include "platform/Application.h"

#include <QApplication>

namespace {

// What each module does when the program starts and ends.
void InitializeModules() {
    // The crash logger, and with it the exception stack hook, before anything can throw.
    ExceptionLogger();
    InstallWatchedObjects();
    InitBase508FormModule();
    InitAccessManagersModule();
    InitPageModule();
    InitPtSelModule();
    InitEncounterFrameModule();
    ConnectEncounterEditor();
}

void FinalizeModules() {
    StopInactivityTimer();
    FinalizeEncounterFrameModule();
    FinalizeBase508FormModule();
    FinalizeAccessManagersModule();
    FinalizeAccessibilityRouter();
}

// The connection and the start-up check: an exception in either refuses the start, silently,
// as both have shown what the user needs to know.
bool ConnectAndCheck(const QStringList& Arguments) {
    try {
        return ConnectAndSignOn(QStringLiteral("QL ZAMR GUI CHART"), Arguments) && !ApplicationTerminated() &&
               CheckUserAndVersions();
    } catch (...) {
        return false;
    }
}

// The change list goes while the broker can still unlock what it lists; then the shared broker
// says goodbye to the server as it goes.
void Disconnect() {
    Changes.reset();
    if (TSharedCalvane* broker = SharedBroker())
        broker->Free();
}

int RunMainWindow() {
    dmQV = std::make_unique<TdmQV>(nullptr);
    RouterInitProc();
    TfrmQVMainFrame* mainForm = nullptr;
    try {
        mainForm = CreateForm<TfrmQVMainFrame>(nullptr);
    } catch (...) {
        HideSplash();
        if (TApplication* app = Application())
            app->HandleException(nullptr, std::current_exception());
        dmQV.reset();
        return 1;
    }
    SetMainForm(mainForm);
    SetApplicationTitle(QStringLiteral("ZAMR - Quorvel"));
    SetApplicationHelpFile(QStringLiteral("ZAMRQV.htm"));
    mainForm->show();
    // Showing processes pending events, so the window may have been closed already; the loop
    // would then wait for a close that has happened.
    if (!ApplicationTerminated() && mainForm->isVisible())
        QApplication::exec();
    mainForm->Free();
    SetMainForm(nullptr);
    dmQV.reset();
    return 0;
}

} // namespace

int ProgramMain(const QStringList& Arguments) {
    SetProgramArguments(Arguments);
    InitializeModules();
    int status = 1;
    if (MemoryManagerDllOK()) {
        ShowSplash();
        if (ConnectAndCheck(Arguments)) {
            status = RunMainWindow();
        } else {
            HideSplash();
            TerminateApplication();
        }
    }
    Disconnect();
    FinalizeModules();
    return status;
}
