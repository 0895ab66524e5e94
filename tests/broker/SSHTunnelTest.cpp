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

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kCodes = "TESTONE1;TESTONE1!A";

int FreeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The fake answers to "ssh" and "plink" wherever the program looks them up, and reports what it
// was started with.
class FakeTunnelOnPath {
public:
    FakeTunnelOnPath() : FOldPath(qgetenv("PATH")) {
        for (const char* name : {"ssh", "plink"})
            QFile::link(FAKE_TUNNEL_PATH, FDir.filePath(name));
        qputenv("PATH", FDir.path().toUtf8() + ':' + FOldPath);
        qputenv("FAKE_TUNNEL_REPORT", ReportPath().toUtf8());
    }
    ~FakeTunnelOnPath() {
        qputenv("PATH", FOldPath);
        qunsetenv("FAKE_TUNNEL_REPORT");
    }
    QString ReportPath() const { return FDir.filePath("report"); }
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

TTunnelCommand FakeForward(int LocalPort, int TargetPort) {
    return {FAKE_TUNNEL_PATH, {"-L", QString("127.0.0.1:%1:127.0.0.1:%2").arg(LocalPort).arg(TargetPort)}};
}

// A broker owned by a window, set up for a tunnel to halvod as the command line would.
class TunnelledBroker : public ::testing::Test {
protected:
    TunnelledBroker() {
        form->setWindowTitle("Quorvel");
        broker->SetServer("127.0.0.1");
        broker->SetListenerPort(server.Port());
        broker->AccessVerifyCodes = kCodes;
        broker->SetUseSecureConnection(TSecure::secureAttachmate);
        broker->SSHUser = "tester";
        broker->SSHport = QString::number(localPort);
    }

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
        TSSHTunnel tunnel(FakeForward(port, 1), port, true);
        EXPECT_TRUE(tunnel.Running());
        EXPECT_TRUE(LoopbackPortAccepts(port));
    }
    EXPECT_FALSE(LoopbackPortAccepts(port));
}

TEST(SSHTunnel, AProgramThatEndsOrCannotStartIsATransportError) {
    const int port = FreeLoopbackPort();
    for (const QString program : {"false", "quorvel-no-such-tunnel-program"}) {
        SCOPED_TRACE(program.toStdString());
        EXPECT_THROW(TSSHTunnel({program, {}}, port, true), EBrokerError);
    }
}

TEST(SSHTunnel, ALocalPortSomeoneElseListensOnIsRefusedBeforeTheProgramStarts) {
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

TEST_F(TunnelledBroker, TheBrokerSignsOnThroughTheLoopbackAndMarksItsWindowUntilItDisconnects) {
    broker->SetConnected(true);
    EXPECT_TRUE(broker->Connected());
    EXPECT_EQ(broker->User().Name, "ZZTEST,ONE");
    EXPECT_EQ(broker->IPsecSecurity(), 2);
    EXPECT_EQ(form->windowTitle(), "Quorvel (SSH Secure connection)");
    EXPECT_EQ(fake.Report("arg").mid(0, 3),
              (QStringList{"-N", "-L", QString("127.0.0.1:%1:127.0.0.1:%2").arg(localPort).arg(server.Port())}));

    broker->SetConnected(false);
    EXPECT_EQ(form->windowTitle(), "Quorvel");
    EXPECT_EQ(broker->IPsecSecurity(), 0);
    EXPECT_FALSE(LoopbackPortAccepts(localPort));
}

TEST_F(TunnelledBroker, AConnectThatFailsBehindTheTunnelEndsTheTunnel) {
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
    broker->SSHUser.clear();
    broker->SSHpw = "s3cret";
    broker->SetConnected(true);

    EXPECT_EQ(ui.UserAsked, 1);
    EXPECT_EQ(ui.PasswordAsked, 0);
    EXPECT_EQ(broker->SSHUser, "asked");
    const QStringList args = fake.Report("arg");
    EXPECT_EQ(args.last(), "asked@127.0.0.1");
    EXPECT_FALSE(args.join('\n').contains("s3cret"));
    EXPECT_EQ(fake.Report("password"), QStringList{"s3cret"});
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
    EXPECT_TRUE(broker->SSHpw.isEmpty());
}
