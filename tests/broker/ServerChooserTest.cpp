/*
 * Covers the way from the server lists in the registry to the one server a broker connects to. The
 * tests write entries under the machine and user roots, call GetServerInfo and compare its result
 * and outputs. How many entries are listed decides the path: none stores a default, one is taken
 * directly, more open the window played by FakeConnectUi.
 */
#include "FakeConnectUi.h"

#include "broker/ServerChooser.h"
#include "platform/Registry.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <gtest/gtest.h>

namespace {

// The value's name is "server,port" and its data the SSH user, which may be empty.
void List(TRegRoot Root, const QString& Name, const QString& SSHUser = {}) {
    RegWrite(Root, kServersKey, Name, SSHUser);
}

// The outputs start with a marker, so a test can tell an output left alone from one set to an
// empty string.
struct ServerInfo {
    int Result = 0;
    QString Server = "untouched", Port = "untouched", SSHUser = "untouched";
};

ServerInfo AskServerInfo() {
    ServerInfo info;
    info.Result = GetServerInfo(info.Server, info.Port, info.SSHUser);
    return info;
}

class ServerChooser : public ::testing::Test {
protected:
    TempSettings settings;
    FakeConnectUi ui;
};

} // namespace

TEST(ServerEntry, ALineIsServerCommaPortEqualsSSHUser) {
    // The first "=" ends the port and the rest is the user, so "9200=j=doe" gives "j=doe". A line
    // with neither comma nor "=" is all server.
    const struct {
        QString Line;
        TServerEntry Entry;
    } cases[] = {
        {"halvo.example,9200=jdoe", {"halvo.example", "9200", "jdoe"}},
        {"10.0.0.1,9300=", {"10.0.0.1", "9300", ""}},
        {"halvo.example,9200=j=doe", {"halvo.example", "9200", "j=doe"}},
        {"halvo.example", {"halvo.example", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        EXPECT_EQ(ServerEntryFromLine(c.Line), c.Entry);
    }
}

TEST_F(ServerChooser, MachineServersComeFirstAndUserDuplicatesDifferingInCaseAreDropped) {
    List(TRegRoot::HKEY_LOCAL_MACHINE, "halvo-a.example,9200");
    List(TRegRoot::HKEY_LOCAL_MACHINE, "halvo-b.example,9300", "jdoe");
    // Equals the first machine entry but for case, so the three lines expected below come from
    // four entries, and the machine's spelling stays.
    List(TRegRoot::HKEY_CURRENT_USER, "HALVO-A.EXAMPLE,9200");
    List(TRegRoot::HKEY_CURRENT_USER, "mine.example,9400", "me");
    EXPECT_EQ(ListedServers(),
              (QStringList{"halvo-a.example,9200=", "halvo-b.example,9300=jdoe", "mine.example,9400=me"}));
}

TEST_F(ServerChooser, TwoOrMoreServersAreOfferedInTheWindowAndItsChoiceIsTaken) {
    List(TRegRoot::HKEY_LOCAL_MACHINE, "halvo-a.example,9200");
    List(TRegRoot::HKEY_CURRENT_USER, "mine.example,9400", "me");
    // Must be set before the call, as the fake window answers with it at once. The cancel test
    // leaves it unset.
    ui.Choice = TServerEntry{"mine.example", "9400", "me"};
    const ServerInfo info = AskServerInfo();
    EXPECT_EQ(ui.ChooserShown, (QList<QStringList>{{"halvo-a.example,9200=", "mine.example,9400=me"}}));
    EXPECT_EQ(info.Result, kServerInfoOk);
    EXPECT_EQ(info.Server, "mine.example");
    EXPECT_EQ(info.Port, "9400");
    EXPECT_EQ(info.SSHUser, "me");
}

TEST_F(ServerChooser, CancelInTheWindowAnswersTwoAndLeavesTheOutputsAlone) {
    List(TRegRoot::HKEY_LOCAL_MACHINE, "halvo-a.example,9200");
    List(TRegRoot::HKEY_LOCAL_MACHINE, "halvo-b.example,9300");
    const ServerInfo info = AskServerInfo();
    EXPECT_EQ(info.Result, kServerInfoCancel);
    EXPECT_EQ(info.Server, "untouched");
    EXPECT_EQ(info.Port, "untouched");
    EXPECT_EQ(info.SSHUser, "untouched");
}

TEST_F(ServerChooser, OneListedServerIsTakenWithoutTheWindow) {
    List(TRegRoot::HKEY_CURRENT_USER, "halvo.example,9300", "jdoe");
    const ServerInfo info = AskServerInfo();
    EXPECT_TRUE(ui.ChooserShown.isEmpty());
    EXPECT_EQ(info.Result, kServerInfoOk);
    EXPECT_EQ(info.Server, "halvo.example");
    EXPECT_EQ(info.Port, "9300");
    EXPECT_EQ(info.SSHUser, "jdoe");
}

TEST_F(ServerChooser, NoListedServerStoresTheDefaultEntryForTheUserAndTakesIt) {
    const ServerInfo info = AskServerInfo();
    EXPECT_TRUE(ui.ChooserShown.isEmpty());
    EXPECT_EQ(info.Result, kServerInfoOk);
    EXPECT_EQ(info.Server, "localhost");
    EXPECT_EQ(info.Port, "9200");
    // The default is now in the list, so a later call would find one server and take it.
    EXPECT_EQ(ListedServers(), QStringList{"localhost,9200="});
    TStringList machine;
    // Nothing may be written under the machine root.
    RegList(machine, TRegRoot::HKEY_LOCAL_MACHINE, kServersKey);
    EXPECT_EQ(machine.Count(), 0);
}
