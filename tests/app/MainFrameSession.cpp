/*
 * Gives tests of the main window a running server and a signed-on broker that are set up once per
 * suite, and a fresh window for each test. Message boxes and the request to end the program are
 * diverted to the fixture, which records them and answers from its script. SetUpTestSuite must
 * have signed on before a test makes a window, and the window must be gone before the suite frees
 * the broker.
 */
#include "MainFrameSession.h"

#include "broker/SignedOnBroker.h"

#include "app/fQV_Encounter.h"
#include "app/fQV_GroupEncounter.h"
#include "app/fQV_Page.h"
#include "app/fQV_PtSel.h"
#include "app/uInit.h"
#include "access/managers/AccessManagersModule.h"
#include "common/MessageBox.h"
#include "controls/QLComboBox.h"
#include "data/oQV_PtData.h"
#include "data/uCore.h"
#include "net/AppTermination.h"
#include "net/QLNet.h"
#include "net/SharedCalvane.h"

void MainFrameSession::SetUpTestSuite() {
    SetUpSession(QStringLiteral(DEMO_SEED_PATH), QStringLiteral("ZZDEMO,PROVIDER"));
}

void MainFrameSession::SetUpSession(const QString& SeedPath, const QString& DemoUser) {
    settings = std::make_unique<TempSettings>();
    server = std::make_unique<HalvodProcess>(QStringList{"--testing", "--seed", SeedPath});
    InitBase508FormModule();
    InitAccessManagersModule();
    InitPageModule();
    InitPtSelModule();
    CreateBrokerIfNeeded();
    // Set before ConnectAndSignOn, which is handed the context and the server's address but no
    // codes.
    SharedBroker()->AccessVerifyCodes = DemoSeedUser(DemoUser).Codes();
    ASSERT_TRUE(ConnectAndSignOn(QStringLiteral("QL ZAMR GUI CHART"),
                                 {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=%1").arg(server->Port())}));
}

void MainFrameSession::TearDownTestSuite() {
    Changes.reset();
    // The broker is freed while its server is still running, and the server goes before the
    // settings. The check covers a setup that failed before there was a broker.
    if (TSharedCalvane* broker = SharedBroker())
        broker->Free();
    FinalizeBase508FormModule();
    FinalizeAccessManagersModule();
    server.reset();
    settings.reset();
}

void MainFrameSession::SetUp() {
    // The box is recorded before WhileShown runs, so that the callback already finds it in Boxes.
    // The answer is looked up last, so the callback can still change it.
    SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
        Boxes += Dialog.windowTitle() + QStringLiteral(": ") + Dialog.Message();
        if (WhileShown)
            WhileShown(Dialog.windowTitle());
        const auto answer = Answers.find(Dialog.windowTitle());
        return answer == Answers.end() ? static_cast<int>(mrOk) : answer->second;
    });
    SetTerminateProc([this] { ++Terminations; });
    // Shared by the whole process, so a timeout in an earlier test would otherwise carry over.
    InactivityTimedOut = false;
}

void MainFrameSession::TearDown() {
    StopInactivityTimer();
    if (mainFrame) {
        // The main form is unset first, so that nothing finds a freed window through it. The
        // patients are cleared only after the window is gone.
        SetMainForm(nullptr);
        mainFrame->Free();
    }
    SelectedPatients.clear();
    SetTerminateProc({});
    SetMessageDialogPresenter({});
}

TfrmQVMainFrame& MainFrameSession::MakeMainFrame() {
    if (mainFrame) {
        SetMainForm(nullptr);
        mainFrame->Free();
    }
    mainFrame = CreateForm<TfrmQVMainFrame>(nullptr);
    SetMainForm(mainFrame);
    mainFrame->show();
    return *mainFrame;
}

TfrmQVEncounter& MainFrameSession::OpenGroupAtClinic(const QStringList& DFNs) {
    TfrmQVMainFrame& main = MakeMainFrame();
    for (const QString& dfn : DFNs) {
        auto data = std::make_unique<TPatientData>();
        data->Patient().SetDFN(dfn);
        SelectedPatients.push_back(std::move(data));
    }
    TfrmQV_GroupEncounter& visit = *main.SelectionPage()->GroupEncounter();
    visit.cboNewVisit->InitLongList(QStringLiteral("ZZ GROUP"));
    // Selects from the entries that InitLongList has just loaded, so the order matters.
    visit.cboNewVisit->SelectByIEN(2001);
    // Brings the note action up to date with the patients and the visit; triggering a disabled
    // action does nothing.
    main.UpdateActionStates();
    main.acNoteCreate->trigger();
    // An EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(main.CurrentPage(), main.GroupNotePage());
    return *main.GroupNotePage();
}

// Adds to the group without clearing it, so a second call would list both patients twice.
void MainFrameSession::AddGroupPatients() {
    for (const char* dfn : {"100001", "100003"}) {
        auto data = std::make_unique<TPatientData>();
        data->Patient().SetDFN(QString::fromLatin1(dfn));
        SelectedPatients.push_back(std::move(data));
    }
}
