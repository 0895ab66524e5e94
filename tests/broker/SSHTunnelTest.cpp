// The tunnel with a stand-in for ssh and plink (FakeTunnel.cpp) that relays the local port in
// the clear: no SSH server is ever reached.
#include "FakeConnectUi.h"
#include "SignedOnBroker.h"

#include "broker/BrokerError.h"
#include "broker/Calvane.h"
#include "broker/SSHTunnel.h"
#include "platform/Form.h"
#include "support/HalvodProcess.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <signal.h>

namespace {

// One access code and one verify code joined by a semicolon, the form in which AccessVerifyCodes
// and the holder's CODES= switch take them.
const QString kCodes = "TESTONE1;TESTONE1!A";

// Port 0 makes the system choose a free port. The probe stops listening on return so that the
// tunnel can bind the number itself; nothing reserves it in between.
int FreeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The fake (or Program) answers to "ssh" and "plink" wherever the program looks them up, and the
// fake reports what it was started with.
class FakeTunnelOnPath {
public:
    // Build this before anything starts a tunnel: child processes find both the links and the
    // report path through the environment they inherit.
    explicit FakeTunnelOnPath(const QString& Program = FAKE_TUNNEL_PATH) : FOldPath(qgetenv("PATH")) {
        for (const char* name : {"ssh", "plink"})
            QFile::link(Program, FDir.filePath(name));
        // The first match in PATH wins, so the links have to stand before an installed ssh or
        // plink. The old PATH stays behind them for everything else.
        qputenv("PATH", FDir.path().toUtf8() + ':' + FOldPath);
        qputenv("FAKE_TUNNEL_REPORT", ReportPath().toUtf8());
    }
    // An instance nested in another hands back the outer one's PATH, but the report variable is
    // unset for both from then on.
    ~FakeTunnelOnPath() {
        qputenv("PATH", FOldPath);
        qunsetenv("FAKE_TUNNEL_REPORT");
    }
    QString ReportPath() const { return FDir.filePath("report"); }
    // Reads the file anew on each call and returns the values of Key in file order: a line
    // "pid:123" gives "123" for "pid". A missing file gives an empty list, which is why callers
    // take value(0) or compare whole lists.
    QStringList Report(const QString& Key) const {
        QFile file(ReportPath());
        file.open(QIODevice::ReadOnly);
        QStringList values;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
            if (line.startsWith(Key + ':'))
                values += line.mid(Key.size() + 1);
        return values;
    }

private:
    QTemporaryDir FDir;
    QByteArray FOldPath;
};

// Whether no process runs as Pid: there is none, or it has ended and only waits to be reaped.
bool ProcessGone(qint64 Pid) {
    // A process without an entry under /proc has ended and been reaped already.
    QFile stat(QString("/proc/%1/stat").arg(Pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The name may hold brackets and spaces of its own, so the last bracket counts. In "42 (a) b)
    // S 1" it is the one before " S", and two places on stands the state 'S'. A text too short for
    // that counts as gone.
    const qsizetype nameEnd = fields.lastIndexOf(')'); // the state follows the name in brackets
    const char state = nameEnd >= 0 && nameEnd + 2 < fields.size() ? fields.at(nameEnd + 2) : 'X';
    return state == 'Z' || state == 'X';
}

// As long as a loaded machine may need for what takes a moment on an idle one.
constexpr int kGenerousMs = 15000;

// A broker signed on through its tunnel in a process of its own (TunnelHolder.cpp), started with
// quorvel's switches.
class TunnelHolderProcess {
public:
    explicit TunnelHolderProcess(const QStringList& Switches) {
        // Standard output is kept for the one line SignedOn() reads, while errors show up in the
        // test's own output.
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start(TUNNEL_HOLDER_PATH, Switches);
    }
    bool SignedOn() {
        // The line may come in pieces, so they are gathered until a newline. The wait also ends
        // when the holder exits or stays silent for kGenerousMs, and what has arrived by then
        // fails the check below.
        while (!FOutput.contains('\n') && FProcess.waitForReadyRead(kGenerousMs))
            FOutput += FProcess.readAllStandardOutput();
        return FOutput.startsWith("connected");
    }
    // Call it only while the holder runs, that is after SignedOn() was true: processId() is 0 for
    // a process that is not running, and kill() with 0 addresses the caller's whole process group.
    // The wait afterwards reaps the holder.
    void Signal(int Number) {
        ::kill(static_cast<pid_t>(FProcess.processId()), Number);
        FProcess.waitForFinished(kGenerousMs);
    }

private:
    QProcess FProcess;
    QByteArray FOutput;
};

TTunnelCommand FakeForward(int LocalPort, int TargetPort) {
    return {FAKE_TUNNEL_PATH, {"-L", QString("127.0.0.1:%1:127.0.0.1:%2").arg(LocalPort).arg(TargetPort)}};
}

// A broker owned by a window, set up for a tunnel to halvod as the command line would.
class TunnelledBroker : public ::testing::Test {
protected:
    // The listener port stays halvod's own, the far end of the tunnel; SSHport is the local end
    // that the broker connects to.
    TunnelledBroker() {
        form->setWindowTitle("Quorvel");
        broker->SetServer("127.0.0.1");
        broker->SetListenerPort(server.Port());
        broker->AccessVerifyCodes = kCodes;
        broker->SetUseSecureConnection(TSecure::secureAttachmate);
        broker->SSHUser = "tester";
        broker->SSHport = QString::number(localPort);
    }

    // The order of the members matters. Settings, PATH and server are in place before the broker
    // is created, and they are still there when the form, destroyed earlier, takes the broker with
    // it.
    TempSettings settings;
    FakeTunnelOnPath fake;
    HalvodProcess server{{"--seed", kSignonTestSeed}};
    std::unique_ptr<TForm> form{CreateForm<TForm>(nullptr)};
    TCalvane* broker = new TCalvane(form.get()); // freed with its owner
    const int localPort = FreeLoopbackPort();
};

} // namespace

TEST(SSHTunnel, OpensWhenTheLocalPortAcceptsAndEndsTheProgramWhenItGoes) {
    const int port = FreeLoopbackPort();
    {
        // Nothing needs to listen on target port 1, since only the local end is looked at. Both
        // checks follow without a wait: the constructor may return only once the port accepts.
        TSSHTunnel tunnel(FakeForward(port, 1), port, true);
        EXPECT_TRUE(tunnel.Running());
        EXPECT_TRUE(LoopbackPortAccepts(port));
    }
    // No wait here either, so the destructor has to see the program ended before it returns.
    EXPECT_FALSE(LoopbackPortAccepts(port));
}

TEST(SSHTunnel, AProgramThatEndsOrCannotStartIsATransportError) {
    const int port = FreeLoopbackPort();
    // The first starts and exits at once, the second cannot be started at all; callers get the
    // same kind of error for both.
    for (const QString program : {"false", "quorvel-no-such-tunnel-program"}) {
        SCOPED_TRACE(program.toStdString());
        EXPECT_THROW(TSSHTunnel({program, {}}, port, true), EBrokerError);
    }
}

TEST(SSHTunnel, ALocalPortSomeoneElseListensOnIsRefusedBeforeTheProgramStarts) {
    // Needed for its report path alone, as FakeForward does not search PATH. A fake that was
    // started would leave a report there, so a missing file proves that none was.
    FakeTunnelOnPath fake;
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    const int port = squatter.serverPort();
    try {
        TSSHTunnel tunnel(FakeForward(port, 1), port, true);
        FAIL() << "the tunnel took a port in use";
    } catch (const EBrokerError& e) {
        EXPECT_TRUE(e.Message().contains("already in use")) << e.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(fake.ReportPath()));
}

// Ended by the desktop session (SIGTERM) or outright (SIGKILL, as a crash ends it), the program
// takes its tunnel with it: no forward stays open to every local user, and the next start finds
// the port free.
TEST(SSHTunnel, EndsWithTheProgramHoweverTheProgramEnds) {
    TempSettings settings;
    FakeTunnelOnPath fake;
    HalvodProcess server{{"--seed", kSignonTestSeed}};
    const int localPort = FreeLoopbackPort();
    // Both clients are ended both ways. SIGKILL gives the holder no chance to run a destructor or
    // handler, so the tunnel's end cannot depend on one.
    const struct {
        QStringList Switches;
        int Signal;
    } cases[] = {
        {{"SSH"}, SIGKILL},
        {{"SSH"}, SIGTERM},
        {{"PLINK", "SSHPW=s3cret"}, SIGKILL},
        {{"PLINK", "SSHPW=s3cret"}, SIGTERM},
    };
    for (const auto& c : cases) {
        // The second run uses the same local port, and could not sign on if the first had left its
        // forward open.
        for (const int run : {1, 2}) {
            SCOPED_TRACE(
                QString("%1, signal %2, run %3").arg(c.Switches.join(' ')).arg(c.Signal).arg(run).toStdString());
            TunnelHolderProcess holder(QStringList{"S=127.0.0.1", QString("P=%1").arg(server.Port()),
                                                   "SSHUSER=tester", QString("SSHPORT=%1").arg(localPort),
                                                   "CODES=" + kCodes} +
                                       c.Switches);
            ASSERT_TRUE(holder.SignedOn());
            // Without a report this becomes 0, and the assertion stops the test before that could
            // reach kill() as a process number.
            const qint64 tunnel = fake.Report("pid").value(0).toLongLong();
            ASSERT_GT(tunnel, 0);
            // A tunnel that outlives its program must not outlive the test as well.
            auto reap = qScopeGuard([tunnel] {
                if (!ProcessGone(tunnel))
                    ::kill(static_cast<pid_t>(tunnel), SIGKILL);
            });
            ASSERT_FALSE(ProcessGone(tunnel));

            holder.Signal(c.Signal);
            // The tunnel may end a moment after the holder, hence the polling. It is not this
            // process's child, so it cannot be waited for directly.
            EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessGone(tunnel); }, kGenerousMs));
            EXPECT_FALSE(LoopbackPortAccepts(localPort));
            const QStringList args = fake.Report("arg");
            // Only a command with -pwfile names a password file, in the argument after it. Even
            // after SIGKILL that file has to be gone.
            if (args.contains("-pwfile")) {
                EXPECT_FALSE(QFile::exists(args.value(args.indexOf("-pwfile") + 1)));
            }
        }
    }
}

TEST_F(TunnelledBroker, TheBrokerSignsOnThroughTheLoopbackAndMarksItsWindowUntilItDisconnects) {
    broker->SetConnected(true);
    EXPECT_TRUE(broker->Connected());
    EXPECT_EQ(broker->User().Name, "ZZTEST,ONE");
    EXPECT_EQ(broker->IPsecSecurity(), 2);
    EXPECT_EQ(form->windowTitle(), "Quorvel (SSH Secure connection)");
    // Only the first three arguments are compared: the forward must lead from localPort to
    // halvod's real port.
    EXPECT_EQ(fake.Report("arg").mid(0, 3),
              (QStringList{"-N", "-L", QString("127.0.0.1:%1:127.0.0.1:%2").arg(localPort).arg(server.Port())}));

    broker->SetConnected(false);
    EXPECT_EQ(form->windowTitle(), "Quorvel");
    EXPECT_EQ(broker->IPsecSecurity(), 0);
    EXPECT_FALSE(LoopbackPortAccepts(localPort));
}

TEST_F(TunnelledBroker, AConnectThatFailsBehindTheTunnelEndsTheTunnel) {
    // The tunnel itself still opens, because the fake listens on the local port. The failure comes
    // afterwards, when the broker talks through it, and everything the tunnel had set must be
    // undone.
    broker->SetListenerPort(FreeLoopbackPort()); // nothing listens there
    EXPECT_THROW(broker->SetConnected(true), EBrokerError);
    EXPECT_FALSE(broker->Connected());
    EXPECT_EQ(form->windowTitle(), "Quorvel");
    EXPECT_EQ(broker->IPsecSecurity(), 0);
    EXPECT_FALSE(LoopbackPortAccepts(localPort));
}

TEST_F(TunnelledBroker, PlinkGetsTheAskedUserAndThePasswordThroughAPrivateFileThatIsGoneOnceTheTunnelIsOpen) {
    FakeConnectUi ui;
    ui.User = "asked";
    broker->SetUseSecureConnection(TSecure::securePlink);
    // The empty user makes the broker ask for one, while the password given below keeps the second
    // question away.
    broker->SSHUser.clear();
    broker->SSHpw = "s3cret";
    broker->SetConnected(true);

    EXPECT_EQ(ui.UserAsked, 1);
    EXPECT_EQ(ui.PasswordAsked, 0);
    EXPECT_EQ(broker->SSHUser, "asked");
    const QStringList args = fake.Report("arg");
    EXPECT_EQ(args.last(), "asked@127.0.0.1");
    // A program's arguments can be read in the process list, so the password must travel in the
    // file alone.
    EXPECT_FALSE(args.join('\n').contains("s3cret"));
    EXPECT_EQ(fake.Report("password"), QStringList{"s3cret"});
    // The fake reports the file's permissions in hexadecimal, as the file itself is gone by now. A
    // missing report reads as 0 and fails the owner check below.
    const auto permissions = QFile::Permissions(fake.Report("permissions").value(0).toInt(nullptr, 16));
    EXPECT_TRUE(permissions.testFlag(QFile::ReadOwner));
    EXPECT_EQ(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_FALSE(QFile::exists(args.value(args.indexOf("-pwfile") + 1)));
}

TEST_F(TunnelledBroker, PlinkAsksForThePasswordWhenTheCommandLineGaveNone) {
    FakeConnectUi ui;
    ui.Password = "typed";
    broker->SetUseSecureConnection(TSecure::securePlink);
    broker->SetConnected(true);
    EXPECT_EQ(ui.PasswordAsked, 1);
    EXPECT_EQ(fake.Report("password"), QStringList{"typed"});
    // A typed password is not kept in the broker, unlike a user name that was asked for.
    EXPECT_TRUE(broker->SSHpw.isEmpty());
}

TEST_F(TunnelledBroker, APlinkTunnelThatDoesNotOpenLeavesNoPasswordFileBehind) {
    broker->SetUseSecureConnection(TSecure::securePlink);
    broker->SSHpw = "s3cret";
    QTemporaryDir temp;
    // The optional tells an unset TMPDIR from an empty one, so that the guard can put back exactly
    // what was there.
    const std::optional<QByteArray> oldTemp =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", temp.path().toUtf8());
    auto restore = qScopeGuard([&] { oldTemp ? qputenv("TMPDIR", *oldTemp) : qunsetenv("TMPDIR"); });
    // If the temporary path had not followed TMPDIR, the check for leftovers would look into the
    // wrong directory and pass for nothing. Canonical paths keep a symbolic link from spoiling the
    // comparison.
    ASSERT_EQ(QDir(QDir::tempPath()).canonicalPath(), QDir(temp.path()).canonicalPath());
    {
        // First failure: the port is taken, so plink is not started. The block frees the port
        // again, so that the second attempt gets as far as starting it.
        QTcpServer squatter;
        ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, localPort));
        EXPECT_THROW(broker->SetConnected(true), EBrokerError);
    }
    {
        // Second failure: plink is now a link to "false" and exits at once. The links' own
        // directory is created under the new TMPDIR too, so this block must close before the
        // directory is listed.
        FakeTunnelOnPath endsAtOnce(QStandardPaths::findExecutable("false"));
        EXPECT_THROW(broker->SetConnected(true), EBrokerError);
    }
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}
