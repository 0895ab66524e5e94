// The start-up check and the availability check against halvod over loopback, each server run
// with a variant of the demo seed.
#include "app/uQV_RPCAvailability.h"
#include "app/uQV_StartupChecks.h"

#include "broker/SignedOnBroker.h"
#include "common/Crc32.h"
#include "common/MessageBox.h"
#include "net/QLNet.h"
#include "net/RPCLogWindow.h"
#include "net/frmRPCLog.h"
#include "platform/Exception.h"
#include "platform/VersionResource.h"
#include "support/HalvodProcess.h"
#include "support/QtPrinters.h"
#include "support/SeedVariant.h"
#include "support/TempSettings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// The build's versions: client 1.0.0.0, and the first word of its internal name requires 1.0.0.0.
enum class TServerKind { Required, Newer, Older, Unknown };

const QString kVersionOption = QStringLiteral("QL QV SET LOCATIONS");

// Works on its own copy of the object, so the caller has to store the result. Required leaves the
// seed's own entry in place, which the tests expect to read as 1.0.0.0.
QJsonObject WithVersion(QJsonObject Versions, TServerKind Kind) {
    switch (Kind) {
    case TServerKind::Required:
        break;
    case TServerKind::Newer:
        Versions[kVersionOption] = QStringLiteral("1.0.0.1");
        break;
    case TServerKind::Older:
        Versions[kVersionOption] = QStringLiteral("0.9.0.0");
        break;
    case TServerKind::Unknown: // halvod answers "0.0.0.0" for an option it keeps no version of
        Versions.remove(kVersionOption);
        break;
    }
    return Versions;
}

// The demo clerk keeps "mayWriteGroupNotes": false and is given the chart context as well: a
// user who may sign on to the application but not use Quorvel.
QJsonArray WithClerkInChart(QJsonArray Users) {
    for (qsizetype i = 0; i < Users.size(); ++i) {
        QJsonObject user = Users[i].toObject();
        if (user.value(QStringLiteral("name")).toString() != QStringLiteral("ZZDEMO,CLERK"))
            continue;
        // toObject and toArray return copies, so the longer context list is put back into the user
        // and the user back into the array; without both steps the added context would not reach
        // the seed.
        QJsonArray contexts = user.value(QStringLiteral("contexts")).toArray();
        contexts.append(QStringLiteral("QL ZAMR GUI CHART"));
        user[QStringLiteral("contexts")] = contexts;
        Users[i] = user;
    }
    return Users;
}

void EditSeed(QJsonObject& Seed, TServerKind Kind) {
    Seed[QStringLiteral("serverVersions")] = WithVersion(Seed.value(QStringLiteral("serverVersions")).toObject(), Kind);
    Seed[QStringLiteral("users")] = WithClerkInChart(Seed.value(QStringLiteral("users")).toArray());
}

// The member order matters: Seed is built first because Server takes its path as an argument, and
// destruction runs the other way, so the server goes before its seed.
struct VariantServer {
    explicit VariantServer(TServerKind Kind)
        : Seed(QStringLiteral(DEMO_SEED_PATH), [Kind](QJsonObject& seed) { EditSeed(seed, Kind); }),
          Server({QStringLiteral("--testing"), QStringLiteral("--seed"), Seed.Path()}) {}
    SeedVariant Seed; // read by the server as it starts
    HalvodProcess Server;
};

std::unique_ptr<TempSettings> gSettings;
// One server per kind, shared by the tests of a program run. What a test changes in a server, such
// as a fault that no call has used up, is still there for the next test.
std::map<TServerKind, std::unique_ptr<VariantServer>> gServers;

// The servers are started when first needed and go with the program, the shared broker first.
class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { gSettings = std::make_unique<TempSettings>(); }
    void TearDown() override {
        if (TSharedCalvane* broker = SharedBroker())
            broker->Free();
        gServers.clear();
        gSettings.reset();
    }
};

// Runs during static initialisation, so the environment is registered before main starts the
// tests. GoogleTest takes ownership of the object, and the comma expression just supplies a value
// for the constant.
const bool kEnvironmentAdded = (::testing::AddGlobalTestEnvironment(new ServerEnvironment), true);

HalvodProcess& Server(TServerKind Kind) {
    std::unique_ptr<VariantServer>& server = gServers[Kind];
    if (!server)
        server = std::make_unique<VariantServer>(Kind);
    return server->Server;
}

struct ShownBox {
    QString Caption;
    QString Text;
    TMsgDlgType Type;
    bool operator==(const ShownBox&) const = default;
};

void PrintTo(const ShownBox& Box, std::ostream* os) {
    *os << Box.Caption.toStdString() << " (type " << static_cast<int>(Box.Type) << "): ";
    PrintTo(Box.Text, os);
}

class StartupChecks : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes the place of showing a dialog, so no test waits for a click: the box is recorded
        // and answered as if OK had been pressed. The lambda holds this fixture's address, which
        // is why TearDown has to put the previous presenter back.
        FPreviousPresenter = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes.append({Dialog.windowTitle(), Dialog.Message(), Dialog.DlgType()});
            return static_cast<int>(mrOk);
        });
        // LogEntries dereferences the log window without a check, so it has to exist before a test
        // body runs.
        EnsureRPCLog();
    }
    void TearDown() override {
        if (TfrmRPCLog* window = RPCLogWindow())
            window->Free();
        SetMessageDialogPresenter(FPreviousPresenter);
    }

    // The call layer signed on afresh to that server as that demo user, in the chart context.
    static void SignOn(TServerKind Kind, const QString& DemoUser = QStringLiteral("ZZDEMO,PROVIDER")) {
        // The codes are set on the broker object, so the old one is freed and a new one made
        // before this user signs on.
        if (TSharedCalvane* broker = SharedBroker())
            broker->Free();
        CreateBrokerIfNeeded();
        SharedBroker()->AccessVerifyCodes = DemoSeedUser(DemoUser).Codes();
        // A failed assertion here leaves only SignOn; the calling test carries on.
        ASSERT_TRUE(ConnectAndSignOn("QL ZAMR GUI CHART",
                                     {"S=127.0.0.1", "P=" + QString::number(Server(Kind).Port())}));
    }

    // halvod answers the next call of Procedure, from any session, with no data at all.
    static void EmptyNextReplyOf(const QString& Procedure) {
        // Goes through the shared broker, so SignOn has to come first. The fault is spent by one
        // call and has to be set again for a second.
        ASSERT_EQ(RemoteCallText(QStringLiteral("XTEST FAULT"), {Procedure, QStringLiteral("EMPTY"), 1}),
                  QStringLiteral("1"));
    }

    // The records of the call-log rows titled Title, newest first, one list of lines each.
    static QList<QStringList> LogEntries(const QString& Title) {
        QList<QStringList> entries;
        const QTreeWidget& rows = *RPCLogWindow()->findChild<QTreeWidget*>(QStringLiteral("lvRPCs"));
        for (int i = 0; i < rows.topLevelItemCount(); ++i)
            if (rows.topLevelItem(i)->text(0) == Title)
                entries.append(rows.topLevelItem(i)->data(0, Qt::UserRole).toStringList());
        return entries;
    }

    QList<ShownBox> Boxes;

private:
    TMessageDialogPresenter FPreviousPresenter;
};

// The labels are padded to 17 characters so that the versions line up; the comparison is exact,
// spaces included.
const QStringList kVersionInfoOfTheRequiredServer = {"Client:          1.0.0.0", "Server:          1.0.0.0",
                                                     "Required Server: 1.0.0.0"};

TEST_F(StartupChecks, TheRequiredServerLetsAnAuthorisedUserIn) {
    SignOn(TServerKind::Required);
    EXPECT_TRUE(CheckUserAndVersions());
    EXPECT_TRUE(Boxes.isEmpty()) << ::testing::PrintToString(Boxes);
    EXPECT_EQ(LogEntries("Version Info"), QList<QStringList>{kVersionInfoOfTheRequiredServer});
}

// An empty reply counts as a refusal just as 0 does. The absent Version Info entry shows that the
// check stops at the authorisation and gets no further.
TEST_F(StartupChecks, AUserWhomTheServerDoesNotAuthoriseIsRefused) {
    const struct {
        const char* Name;
        const char* DemoUser;
        bool EmptyReply;
    } cases[] = {
        {"the server answers 0", "ZZDEMO,CLERK", false},
        {"the server answers nothing", "ZZDEMO,PROVIDER", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        SignOn(TServerKind::Required, c.DemoUser);
        if (c.EmptyReply)
            EmptyNextReplyOf("QLWQV AUTHUSR");
        EXPECT_FALSE(CheckUserAndVersions());
        EXPECT_EQ(Boxes,
                  QList<ShownBox>({{"Quorvel", "You are not authorized to use Quorvel.", TMsgDlgType::mtError}}));
        EXPECT_TRUE(LogEntries("Quorvel").isEmpty());
        EXPECT_TRUE(LogEntries("Version Info").isEmpty());
    }
}

// Builds the expected text from the running test executable's own version resource and checksum.
// The CRC is padded to eight upper-case hex digits, so 0x1A2B would read 00001A2B.
QString Identification() {
    const QString crc = QString::asprintf("%08X", CRC32ForFile(QCoreApplication::applicationFilePath()));
    return ExecutableVersionValue("FileDescription") + "\r\n\r\n\t" + ExecutableVersionValue("Comments") +
           "\tCRC: " + crc;
}

TEST_F(StartupChecks, AServerOfAnotherVersionIsRefusedWithTheReason) {
    const struct {
        const char* Name;
        TServerKind Kind;
        QString ServerVersion;
        ShownBox Box;
    } cases[] = {
        {"newer than the client", TServerKind::Newer, "1.0.0.1",
         {"Client Specifications Mismatch",
          "Client \"version\" does not match client \"required\" server.\r\n\r\n"
          "\tClient:\t\t1.0.0.0\r\n\r\n\tServer: \t\t1.0.0.1\r\n\tRequired:\t1.0.0.0",
          TMsgDlgType::mtWarning}},
        {"older than the client and not the required one", TServerKind::Older, "0.9.0.0",
         {"Server/Client Incompatibility",
          "This is \t" + Identification() +
              "\r\n\r\n\t1.0.0.0  The required server version\r\n\t0.9.0.0  The running server version.\r\n\r\n"
              "The program cannot be run until the server is upgraded.",
          TMsgDlgType::mtError}},
        {"of a version it cannot tell", TServerKind::Unknown, "0.0.0.0",
         {"Quorvel",
          "Unable to determine current version of server, please make sure you installed latest patch " +
              RequiredServerPatch() + ".",
          TMsgDlgType::mtWarning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        SignOn(c.Kind);
        EXPECT_FALSE(CheckUserAndVersions());
        EXPECT_EQ(Boxes, QList<ShownBox>{c.Box});
        // first() must not be called on an empty list, hence the assertion ahead of it. The log
        // window lives through all three cases, so the newest entry is the one that belongs to
        // this case.
        ASSERT_FALSE(LogEntries(c.Box.Caption).isEmpty());
        EXPECT_EQ(LogEntries(c.Box.Caption).first(), SplitLines(c.Box.Text));
        ASSERT_FALSE(LogEntries("Version Info").isEmpty());
        EXPECT_EQ(LogEntries("Version Info").first().value(1), "Server:          " + c.ServerVersion);
    }
}

// The start-up catches the conversion error and refuses the start without a message of its own.
TEST_F(StartupChecks, AnEmptyVersionReplyRaisesWithoutAMessage) {
    SignOn(TServerKind::Required);
    EmptyNextReplyOf("QLWU VERSRV");
    EXPECT_THROW(CheckUserAndVersions(), EConvertError);
    EXPECT_TRUE(Boxes.isEmpty()) << ::testing::PrintToString(Boxes);
}

// Asked one name at a time on a connection of its own, so the answer owes nothing to the list
// query under test.
QStringList ProceduresTheServerLacks(TCalvane& Broker, const QStringList& Names) {
    // The parameters are cleared for each name, so a list of one name is sent and one line is
    // expected back. A name is taken as lacking unless that line is exactly 1; an empty or longer
    // reply counts as lacking too. The result keeps the order of Names, which the box and log
    // comparisons depend on.
    QStringList lacking;
    for (const QString& name : Names) {
        Broker.SetRemoteProcedure("KOF ARE RPCS AVAILABLE");
        Broker.Param().Clear();
        Broker.Param()[0].SetPType(TParamType::literal);
        Broker.Param()[0].SetValue("L");
        Broker.Param()[1].SetPType(TParamType::list);
        Broker.Param()[1].Mult().SetMultArray("1", name);
        TStringList reply;
        Broker.lstCall(reply);
        if (reply.Count() != 1 || reply[0] != "1")
            lacking += name;
    }
    return lacking;
}

TEST_F(StartupChecks, TheAvailabilityListIsTheProgramsProcedures) {
    QStringList names = RPCAvailabilityList();
    EXPECT_EQ(names.size(), 154);
    // removeDuplicates changes the list and returns how many it removed, so the size is checked
    // first and 0 means that no name occurs twice.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_EQ(names.first(), "HJ CHK BS5 XREF ARRAY");
    EXPECT_EQ(names.last(), "PEK WHICH SIGNATURE ACTION");
    EXPECT_TRUE(names.contains("QLQPT DEFAULT CLINIC DATE RANG"));
}

TEST_F(StartupChecks, TheAvailabilityTestNamesWhatTheServerLacks) {
    SignOn(TServerKind::Required);
    const auto other = SignedOnBroker(Server(TServerKind::Required).Port(), DemoSeedUser("ZZDEMO,PROVIDER").Codes());
    const QStringList lacking = ProceduresTheServerLacks(*other, RPCAvailabilityList());
    // Once halvod has them all, no box is shown and the entry is still written, empty.
    QList<ShownBox> warnings;
    if (!lacking.isEmpty())
        warnings.append({"RPC Check", "The following RPC might be missing:\r\n\r\n" + lacking.join("\r\n") + "\r\n",
                         TMsgDlgType::mtWarning});

    RunRPCAvailabilityTest();
    EXPECT_EQ(Boxes, warnings);
    EXPECT_EQ(LogEntries("Missing RPC List"), QList<QStringList>{lacking});
}

TEST_F(StartupChecks, AReplyOfAnotherLengthReportsNothing) {
    SignOn(TServerKind::Required);
    TStringList dest;
    dest.Add("left over");
    EmptyNextReplyOf("KOF ARE RPCS AVAILABLE");
    // Two names are asked about and no lines come back, so the reply cannot be matched to them:
    // the query returns false and also clears what dest held before.
    EXPECT_FALSE(QueryRPCAvailability({"KOF IM HERE", "ZZ NO SUCH PROCEDURE"}, dest, "all"));
    EXPECT_EQ(dest.Count(), 0);

    EmptyNextReplyOf("KOF ARE RPCS AVAILABLE");
    RunRPCAvailabilityTest();
    EXPECT_TRUE(Boxes.isEmpty()) << ::testing::PrintToString(Boxes);
    EXPECT_EQ(LogEntries("Missing RPC List"), QList<QStringList>{QStringList()});
}

TEST_F(StartupChecks, SpacersAreNeverMissing) {
    SignOn(TServerKind::Required);
    // A blank name or one that starts with three dashes is a spacer; two dashes are not enough.
    // "all" gives a line per name in the given order: 1 for present, 0 for a spacer, 0 ? for a
    // lacking one. "Missing" keeps just the names marked with the question mark, without the
    // prefix.
    const QStringList names = {"KOF IM HERE", " ", "--- Notes ---", "---", "-- two dashes", "ZZ NO SUCH PROCEDURE"};
    TStringList dest;
    ASSERT_TRUE(QueryRPCAvailability(names, dest, "all"));
    EXPECT_EQ(dest.ToQStringList(), QStringList({"1   KOF IM HERE", "0    ", "0   --- Notes ---", "0   ---",
                                                 "0 ? -- two dashes", "0 ? ZZ NO SUCH PROCEDURE"}));
    ASSERT_TRUE(QueryRPCAvailability(names, dest, "Missing"));
    EXPECT_EQ(dest.ToQStringList(), QStringList({"-- two dashes", "ZZ NO SUCH PROCEDURE"}));
    ASSERT_TRUE(QueryRPCAvailability({"KOF IM HERE", "QLWU VERSRV"}, dest, "Missing"));
    EXPECT_EQ(dest.Count(), 0);
}

} // namespace
