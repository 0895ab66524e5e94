// The program's whole start and end, in-process, against halvod: the sign-on window's interface
// answers as a user would, the main window comes up and is closed from its close box.
#include "broker/FakeSignonUi.h"
#include "broker/SignedOnBroker.h"
#include "support/HalvodProcess.h"
#include "support/SeedVariant.h"
#include "support/StoredValue.h"
#include "support/TempSettings.h"

#include "app/ProgramMain.h"
#include "app/fQV_MainFrame.h"
#include "app/fQV_PtSel.h"
#include "common/MessageBox.h"
#include "net/AppTermination.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Calls a procedure without parameters and gives the first line of its reply, or an empty string
// when there is none. Parameters from an earlier call are cleared first.
QString CallOn(TCalvane& Broker, const QString& RPCName) {
    Broker.SetRemoteProcedure(RPCName);
    Broker.Param().Clear();
    TStringList reply;
    Broker.lstCall(reply);
    return reply.Count() > 0 ? reply[0] : QString();
}

struct TRun {
    // Neither of the results the tests expect, 0 and 1, so a run that never set it stands out.
    int Status = -1;
    QStringList Boxes;
    QStringList SignonSeen;
    QString Caption; // of the main window when it showed; "" when none did
    QString Page;
};

// The program against Server, signed on as the demo provider in the sign-on window; its main
// window, once shown, is closed as the user would close it, answering Yes.
TRun RunProgram(const HalvodProcess& Server) {
    const DemoUser provider = DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER"));
    FakeSignonUi signon;
    signon.Typed = {{provider.AccessCode, provider.VerifyCode}};
    TRun run;
    // Each run starts as a fresh process would: the program is not ending.
    SetTerminateProc([] { QCoreApplication::exit(); });
    // Records each box and answers it at once: Yes to the close question, OK to the rest. Without
    // an answer the run would wait for a user.
    SetMessageDialogPresenter([&run](TMessageDialog& Dialog) {
        run.Boxes += Dialog.windowTitle() + QStringLiteral(": ") + Dialog.Message();
        return static_cast<int>(Dialog.windowTitle() == QStringLiteral("Closing Quorvel") ? mrYes : mrOk);
    });
    // ProgramMain returns only when the program has ended, so the main window has to be caught
    // from inside, by a timer that its event loop serves.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&run] {
        auto* main = qobject_cast<TfrmQVMainFrame*>(MainForm());
        // The caption doubles as the mark that the window was already handled. Later ticks,
        // including those during the close, then do nothing.
        if (!main || !main->isVisible() || !run.Caption.isEmpty())
            return;
        // Taken before close(), both to set that mark and because the window may not be there
        // afterwards.
        run.Caption = main->windowTitle();
        run.Page = main->CurrentPage() ? main->CurrentPage()->windowTitle() : QString();
        main->close();
    });
    watch.start(10);
    run.Status = ProgramMain({QStringLiteral("S=127.0.0.1"), QStringLiteral("P=%1").arg(Server.Port())});
    // The box function refers to the local run, and so must be removed before this function
    // returns.
    SetMessageDialogPresenter({});
    SetTerminateProc({});
    run.SignonSeen = signon.Seen;
    return run;
}

// Follows one full run and then looks at what it left on the server, which is still running: the
// font size, the stored sizes and the sign-off.
TEST(ProgramStart, SignsOnShowsTheMainWindowAndClosesInOrder) {
    TempSettings settings;
    HalvodProcess server({"--testing", "--seed", DEMO_SEED_PATH});
    const TRun run = RunProgram(server);

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.SignonSeen.value(0), QStringLiteral("window"));
    EXPECT_EQ(run.Caption, QStringLiteral("Quorvel in use by: Zzdemo,Provider  (127.0.0.1)"));
    EXPECT_EQ(run.Page, QStringLiteral("Patient Selection"));
    EXPECT_EQ(run.Boxes,
              QStringList{"Closing Quorvel: Do you want to close the \"Quorvel Group Encounter Notes\" application?"});
    // Nothing in this run changes the font size, so the size stored for the user is 8.
    EXPECT_EQ(StoredValue(server, "SELECT size FROM user_font_sizes WHERE duz = 10001").toInt(), 8);
    // Both entries must have been written with some content. Their values are not compared.
    for (const char* name : {"QV_EncounterPanels", "frmQVMainFrame"})
        EXPECT_FALSE(StoredValue(server, "SELECT size FROM user_sizes WHERE duz = 10001 AND name = ?", {name})
                         .toString()
                         .isEmpty())
            << name;
    // A connection of its own, signed on after the program has ended, because the program's
    // connection can no longer be used to ask.
    const auto witness = SignedOnBroker(server.Port(), DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER")).Codes());
    EXPECT_EQ(CallOn(*witness, QStringLiteral("XTEST GOODBYES")), QStringLiteral("1"));
}

// In both cases the program must end with status 1 after a single box, without a main window ever
// being seen.
TEST(ProgramStart, ARefusedStartShowsWhyAndNoMainWindow) {
    const struct {
        const char* Why;
        SeedVariant::TEdit Edit;
        QString Box;
    } cases[] = {
        {"not authorised",
         [](QJsonObject& Seed) {
             // Qt's JSON objects and arrays are handed out as copies, so a change deep inside has
             // to be put back level by level: clinical into the user, the user into the list, the
             // list into the seed.
             QJsonArray users = Seed[QStringLiteral("users")].toArray();
             QJsonObject provider = users[0].toObject();
             QJsonObject clinical = provider[QStringLiteral("clinical")].toObject();
             clinical[QStringLiteral("mayWriteGroupNotes")] = false;
             provider[QStringLiteral("clinical")] = clinical;
             users[0] = provider;
             Seed[QStringLiteral("users")] = users;
         },
         QStringLiteral("Quorvel: You are not authorized to use Quorvel.")},
        {"a newer server",
         [](QJsonObject& Seed) {
             // Changed on a copy and put back, as above. Only this one version is raised, which is
             // enough to stop the start.
             QJsonObject versions = Seed[QStringLiteral("serverVersions")].toObject();
             versions[QStringLiteral("QL QV SET LOCATIONS")] = QStringLiteral("2.0.0.0");
             Seed[QStringLiteral("serverVersions")] = versions;
         },
         QStringLiteral("Client Specifications Mismatch: ")},
    };
    for (const auto& c : cases) {
        // Settings, seed and server are new for each case, so the second does not meet anything
        // the first has left.
        TempSettings settings;
        SeedVariant seed(DEMO_SEED_PATH, c.Edit);
        HalvodProcess server({"--testing", "--seed", seed.Path()});
        const TRun run = RunProgram(server);
        EXPECT_EQ(run.Status, 1) << c.Why;
        EXPECT_EQ(run.Caption, QString()) << c.Why;
        // An assertion, because the next line reads the first box.
        ASSERT_EQ(run.Boxes.size(), 1) << c.Why;
        // Only the beginning is compared, since the mismatch message goes on with details not
        // listed here.
        EXPECT_TRUE(run.Boxes[0].startsWith(c.Box)) << c.Why << ": " << run.Boxes[0].toStdString();
        EXPECT_EQ(MainForm(), nullptr) << c.Why;
    }
}

} // namespace
