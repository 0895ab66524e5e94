/*
 * Builds the test form and starts and stops the accessibility framework around each test. One
 * fixture decides that no screen reader runs; the other installs the recording plug-in first, then
 * starts the modules and the router. Requests travel through the plug-in's callback, and the
 * answers are read back from its journal.
 */
#include "AccessFixtures.h"

#include "access/KW508AccessibilityRouter.h"
#include "access/KW508ScreenReaderDLLLinker.h"
#include "access/managers/AccessManagersModule.h"
#include "common/ScreenReader.h"
#include "controls/CaptionListView.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "platform/WindowHandles.h"

// The controls are children of the form, which deletes them; their object names are what the
// registered entries refer to.
TfrmAccessTest::TfrmAccessTest(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      lblName(new QLabel(QStringLiteral("&Name"), this)),
      edtName(new QLineEdit(this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      pnlMain(new QFrame(this)),
      lvItems(new TCaptionListView(this)) {
    SetName(QStringLiteral("frmAccessTest"));
    lblName->setObjectName(QStringLiteral("lblName"));
    edtName->setObjectName(QStringLiteral("edtName"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    lvItems->setObjectName(QStringLiteral("lvItems"));
}

AccessManagerTest::AccessManagerTest() {
    SetScreenReaderDecision(false);
    InitBase508FormModule();
    InitAccessManagersModule();
}

AccessManagerTest::~AccessManagerTest() {
    FinalizeBase508FormModule();
    FinalizeAccessManagersModule();
    FinalizeAccessibilityRouter();
    SetScreenReaderDecision(std::nullopt);
}

// The settings member is built before this body, so the registry write finds the temporary
// settings in place. Folder, plug-in and decision must be ready before RouterInitProc.
PlugInAccessTest::PlugInAccessTest() {
    RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, SharedFilesKey, SharedFilesValue, shared.path());
    TRecordingPlugIn::Install(shared.path());
    SetScreenReaderDecision(true);
    Application()->OnException = [this](QObject*, std::exception_ptr e) { errors.append(ExceptionMessage(e)); };
    InitBase508FormModule();
    InitAccessManagersModule();
    RouterInitProc();
}

PlugInAccessTest::~PlugInAccessTest() {
    FinalizeBase508FormModule();
    FinalizeAccessManagersModule();
    FinalizeAccessibilityRouter();
    SetScreenReaderDecision(std::nullopt);
    // The handler captured this fixture and must not outlive it.
    Application()->OnException = nullptr;
}

// The handle is read at the moment of the call, so a window made again is asked about by its new
// handle.
void PlugInAccessTest::Fire(QWidget* Control, int DataRequest) {
    Fire(WindowHandle(Control), DataRequest);
}

void PlugInAccessTest::Fire(quint32 Handle, int DataRequest) {
    TRecordingPlugIn::Fire(ScreenReaderDLLPath(), Handle, DataRequest);
}

// Clears the whole journal, so calls of other kinds recorded so far are lost too.
QStringList PlugInAccessTest::Sent() {
    const QStringList sent = plugIn.Calls(QStringLiteral("ComponentData"));
    plugIn.ClearJournal();
    return sent;
}
