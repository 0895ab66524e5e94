/*
 * Signs the shared broker on to a server owned by the test and turns message boxes into lines of
 * Boxes. The presenter is replaced before the first sign-on, so a failed one can print what the
 * box said. At the end the broker is freed first and the earlier presenter put back after it.
 */
#include "SettingsSession.h"

#include "common/MessageBox.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"

namespace {

TMessageDialogPresenter gPreviousPresenter;

} // namespace

void SettingsSession::SetUp() {
    gPreviousPresenter = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
        Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
        return static_cast<int>(mrOk);
    });
    SetRPCLogCapacity(1000);
    SignOnAs(kDeveloper);
}

void SettingsSession::TearDown() {
    if (TSharedCalvane* broker = SharedBroker())
        broker->Free();
    SetMessageDialogPresenter(gPreviousPresenter);
}

void SettingsSession::SignOnAs(const QString& Codes) {
    // A change of user needs a new broker, and the codes must be set before it connects.
    if (TSharedCalvane* broker = SharedBroker())
        broker->Free();
    CreateBrokerIfNeeded();
    SharedBroker()->AccessVerifyCodes = Codes;
    ASSERT_TRUE(ConnectAndSignOn("QL ZAMR GUI CHART", {"S=127.0.0.1", "P=" + QString::number(Server.Port())}))
        << Boxes.join('\n').toStdString();
}

int SettingsSession::CallLogMark() const {
    return RPCLogCount();
}

QStringList SettingsSession::CallsSince(int Mark) const {
    QStringList names;
    for (int i = Mark; i < RPCLogCount(); ++i) {
        TStringList entry;
        LoadRPCLogEntry(entry, i);
        // An empty entry still adds a name, so the number of calls stays right.
        names += entry.Count() > 0 ? entry[0] : QString();
    }
    return names;
}
