/*
 * Replaces the two ways the call layer reaches the user or ends the program with recorders, and
 * gives tests a signed-on connection, server faults and the newest log entry.
 */
#include "NetFixture.h"

#include "net/AppTermination.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"

void NetFixture::SetUp() {
    FPreviousPresenter = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
        Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
        return BoxAnswer;
    });
    SetTerminateProc([this] { ++Terminations; });
    // Every entry of a test stays in the log.
    SetRPCLogCapacity(1000);
}

void NetFixture::TearDown() {
    // Freed while the recorders are still installed, so a box or termination raised on the way is
    // caught here.
    if (TSharedCalvane* broker = SharedBroker())
        broker->Free();
    SetTerminateProc({});
    SetMessageDialogPresenter(FPreviousPresenter);
}

void NetFixture::TypeUserCodes() {
    // As tests/server/signon-seed.json has them.
    Ui.Typed = {{"TESTONE1", "TESTONE1!A"}};
}

bool NetFixture::Connect(const QStringList& Words) {
    TypeUserCodes();
    return ConnectAndSignOn("QL ZAMR GUI CHART",
                            QStringList{"S=127.0.0.1", "P=" + QString::number(Server.Port())} + Words);
}

void NetFixture::Fault(const QString& Procedure, const QString& Kind, int Count) {
    // Arming a fault is itself a logged call: it needs a connection, and RPCLogCount must be read
    // after it.
    ASSERT_EQ(RemoteCallText("XTEST FAULT", {Procedure, Kind, Count}), "1");
}

QStringList NetFixture::NewestEntry() const {
    TStringList entry;
    // On an empty log the index is -1, which leaves the entry empty.
    LoadRPCLogEntry(entry, RPCLogCount() - 1);
    return entry.ToQStringList();
}
