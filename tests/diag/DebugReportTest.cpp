/*
 * Drives the debug report from a reported failure to the rows it leaves in the server's database.
 * The fixtures connect the shared broker and fill its call log; a script then stands in for the
 * dialog and ticks by hand, so every send happens at a known moment. The first tick sends the
 * description and the newest log entry, each later tick one older entry. The report uses a second
 * connection, signed on with a one-time handle, and the rows are read straight from the SQLite
 * file.
 */
#include "diag/fDebugReport.h"

#include "net/NetFixture.h"

#include "broker/BrokerError.h"
#include "broker/Calvane.h"
#include "broker/wire/KOFCipher.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"
#include "support/StoredValue.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Entries of one report share the Key, the user's number and the time of the report. Kind is DESC
// for the description and RPCS for a call log entry.
struct StoredEntry {
    QString Key;
    QString Kind;
    QStringList Lines;
};

// What the report stored, in arrival order.
QList<StoredEntry> StoredEntries(const HalvodProcess& Server) {
    QList<StoredEntry> entries;
    {
        // The block ends the life of the connection object and the query before removeDatabase,
        // which Qt requires; otherwise the connection would count as still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("debug-report-read"));
        db.setDatabaseName(Server.DatabasePath());
        // The running server owns this file, so it is only read. Connect options take effect only
        // when set before open.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT report_key, kind, line_count, lines FROM debug_report_entries ORDER BY id")));
        // An entry of no lines needs its own case, because splitting an empty text gives a list
        // with one empty line.
        while (q.next())
            entries += {q.value(0).toString(), q.value(1).toString(),
                        q.value(2).toInt() == 0 ? QStringList() : q.value(3).toString().split(u'\n')};
    }
    QSqlDatabase::removeDatabase(QStringLiteral("debug-report-read"));
    return entries;
}

class DebugReportTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        ASSERT_TRUE(Connect());
        // The limit is set after connecting, and three calls then fill the log exactly. They ask
        // for 1, 2 and 3 lines, so each entry can be recognised by its size.
        SetRPCLogCapacity(3);
        for (int i = 1; i <= 3; ++i)
            RemoteCallText(QStringLiteral("XTEST LINES"), {i});
        ASSERT_EQ(RPCLogCount(), 3);
    }
    void TearDown() override {
        // Takes the script away so that it does not answer a report of a later test.
        SetDebugReportPresenter({});
        NetFixture::TearDown();
    }
    // Runs a report whose dialog is answered by Script, ticking by hand.
    void Report(const QString& Text, std::function<void(TDebugReportDialog&)> Script) {
        // The presenter stays installed after Report returns, so it holds its own copy of Script.
        // What the script refers to in the test is used only while the report runs.
        SetDebugReportPresenter([Script](TDebugReportDialog& Dialog) {
            Dialog.Timer.stop(); // the script does the ticking
            Script(Dialog);
            return Dialog.result();
        });
        ReportBrokerError(Text);
    }
};

TEST_F(DebugReportTest, SendsTheDescriptionThenEveryEntryNewestFirstOneATick) {
    int finishedAt = 0;
    int progress = 0;
    Report(QStringLiteral("Server error\r\nM  ERROR=XTEST FAULT"), [&](TDebugReportDialog& Dialog) {
        // Two ticks more than needed, to show that a finished report sends nothing further.
        for (int tick = 1; tick <= 5; ++tick) {
            Dialog.Tick();
            if (Dialog.result() == QDialog::Accepted && finishedAt == 0) {
                finishedAt = tick;
                progress = Dialog.Progress->value();
            }
        }
    });
    // Four entries take three ticks because the description and the newest entry go together in
    // the first.
    EXPECT_EQ(finishedAt, 3);
    EXPECT_EQ(progress, 100);
    const QList<StoredEntry> stored = StoredEntries(Server);
    ASSERT_EQ(stored.size(), 4);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^201\\^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(stored[0].Key).hasMatch())
        << qPrintable(stored[0].Key);
    EXPECT_EQ(stored[0].Kind, QLatin1String("DESC"));
    // Each control character becomes one blank, so the line break of two characters leaves two
    // blanks and the description stays one line.
    EXPECT_EQ(stored[0].Lines, QStringList{"Server error  M  ERROR=XTEST FAULT"});
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(stored[i].Key, stored[0].Key);
        EXPECT_EQ(stored[i].Kind, QLatin1String("RPCS"));
        ASSERT_FALSE(stored[i].Lines.isEmpty());
        EXPECT_EQ(stored[i].Lines[0], QLatin1String("XTEST LINES"));
        // Newest first: the calls asked for 3, 2 and 1 lines.
        EXPECT_EQ(stored[i].Lines.filter(QStringLiteral("line ")).size(), 4 - i) << qPrintable(stored[i].Lines.join(u'\n'));
        // The timing line's line break became blanks, and no tab is left.
        for (const QString& line : stored[i].Lines)
            EXPECT_FALSE(line.contains(u'\t') || line.contains(u'\r') || line.contains(u'\n'));
    }
    // The report's own calls are no entries of the call log.
    EXPECT_EQ(RPCLogCount(), 3);
    EXPECT_TRUE(Boxes.isEmpty()) << qPrintable(Boxes.join(u'\n'));
}

TEST_F(DebugReportTest, CancelKeepsWhatWasSentAndSendsNothingMore) {
    Report(QStringLiteral("failure"), [](TDebugReportDialog& Dialog) {
        Dialog.Tick();
        // Cancelled after one tick, with two older entries unsent; the tick that follows must add
        // nothing to the two rows.
        Dialog.btnCancel->click();
        Dialog.Tick();
    });
    const QList<StoredEntry> stored = StoredEntries(Server);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].Kind, QLatin1String("DESC"));
    EXPECT_EQ(stored[1].Kind, QLatin1String("RPCS"));
}

TEST_F(DebugReportTest, AFailedSendEndsTheReportOnce) {
    // Only the procedure for log entries is dropped, so the description still arrives. The fault
    // covers ten calls, more than four ticks could use, so a retry would fail too and show a
    // second box.
    Fault(QStringLiteral("QLDEBUG SAVERPCS"), QStringLiteral("DROP"), 10);
    int rejected = 0;
    Report(QStringLiteral("failure"), [&rejected](TDebugReportDialog& Dialog) {
        for (int tick = 0; tick < 4; ++tick)
            Dialog.Tick();
        rejected = Dialog.result() == QDialog::Rejected;
    });
    EXPECT_TRUE(rejected);
    EXPECT_EQ(Boxes.size(), 1) << qPrintable(Boxes.join(u'\n'));
    const QList<StoredEntry> stored = StoredEntries(Server);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].Kind, QLatin1String("DESC"));
}

TEST_F(DebugReportTest, TheHandleIsUsedOnceAndStoredNowhere) {
    QString handle;
    TCalvane& shared = *SharedBroker();
    // The handle is seen only in the answer to this one call, so it is picked up there, up to the
    // first line break.
    shared.OnRPCCall = [&handle](TCalvane& Broker) {
        if (Broker.RemoteProcedure() == QLatin1String("ZEP GET TOKEN"))
            handle = Broker.OnCallResultStr().section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    };
    Report(QStringLiteral("failure"), [](TDebugReportDialog& Dialog) {
        // The check of OnTimer ends the loop when the report stops without being accepted;
        // otherwise a failure would loop forever.
        while (Dialog.result() != QDialog::Accepted && Dialog.OnTimer)
            Dialog.Tick();
    });
    // The hook refers to a local variable and must not outlive it.
    shared.OnRPCCall = nullptr;
    ASSERT_FALSE(handle.isEmpty());
    // The number is asserted first, since a search through no entries would prove nothing.
    ASSERT_EQ(StoredEntries(Server).size(), 4);
    for (const StoredEntry& entry : StoredEntries(Server))
        EXPECT_FALSE(entry.Lines.join(u'\n').contains(handle));
    // Spent: a second sign-on with it is refused.
    TCalvane again(nullptr);
    again.SetServer(QStringLiteral("127.0.0.1"));
    again.SetListenerPort(Server.Port());
    // Signs on with the handle alone, the way it was meant to be used once, so the refusal can
    // only concern the handle.
    again.LogIn().Mode = TLoginMode::lmAppHandle;
    again.LogIn().LogInHandle = handle;
    again.SetKernelLogIn(false);
    EXPECT_THROW(again.SetConnected(true), EBrokerError);
}

TEST_F(DebugReportTest, NoStoredEntryHoldsTheSignatureCode) {
    QString enciphered;
    TCalvane& shared = *SharedBroker();
    // The call's parameter is captured as sent, so the stored entries can be searched for the
    // enciphered form as well as the plain one.
    shared.OnRPCCall = [&enciphered](TCalvane& Broker) {
        if (Broker.RemoteProcedure() == QLatin1String("QLWU VALIDSIG"))
            enciphered = Broker.Param()[0].Value();
    };
    // Room for more than three entries, so the signature call joins the log without pushing out
    // the others.
    SetRPCLogCapacity(10);
    // Whether the code is accepted does not matter; the call only has to reach the log, so a
    // refusal is ignored.
    try {
        RemoteCallText(QStringLiteral("QLWU VALIDSIG"), {Encrypt(QStringLiteral("SIGNCODE77"))});
    } catch (const EBrokerError&) {
    }
    shared.OnRPCCall = nullptr;
    ASSERT_FALSE(enciphered.isEmpty());
    Report(QStringLiteral("failure"), [](TDebugReportDialog& Dialog) {
        while (Dialog.result() != QDialog::Accepted && Dialog.OnTimer)
            Dialog.Tick();
    });
    const QList<StoredEntry> stored = StoredEntries(Server);
    ASSERT_EQ(stored.size(), 1 + RPCLogCount());
    for (const StoredEntry& entry : stored) {
        EXPECT_FALSE(entry.Lines.join(u'\n').contains(QLatin1String("SIGNCODE77")));
        EXPECT_FALSE(entry.Lines.join(u'\n').contains(enciphered));
    }
}

TEST_F(DebugReportTest, AKeyOfAnotherUserIsRefused) {
    TStringList lines;
    lines.Add(QStringLiteral("not mine"));
    EXPECT_THROW(RemoteCallText(QStringLiteral("QLDEBUG SAVEDESC"), {QStringLiteral("999^01/01/2026 00:00:00"), lines}),
                 EBrokerError);
    // The same call with the user's own number, 201, is accepted, so the number in the key was the
    // reason for the refusal.
    EXPECT_EQ(RemoteCallText(QStringLiteral("QLDEBUG SAVEDESC"), {QStringLiteral("201^01/01/2026 00:00:00"), lines}),
              QLatin1String("1"));
    EXPECT_EQ(StoredEntries(Server).size(), 1);
}

} // namespace

namespace {

TEST_F(DebugReportTest, AnEmptyLogSendsOneEmptyEntryAndEnds) {
    TfrmDebugReport report(QStringLiteral("failure"));
    report.CallbackCurrentLoop = -1; // as TopRPCNumber is for an empty log
    TDebugReportDialog dialog;
    // One step is enough: it sends the description and an entry without lines, then accepts the
    // dialog.
    report.Step(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Progress->value(), 100);
    const QList<StoredEntry> stored = StoredEntries(Server);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].Kind, QLatin1String("RPCS"));
    EXPECT_TRUE(stored[1].Lines.isEmpty());
}

} // namespace

namespace {

// The shared broker reaches halvod through an SSH tunnel, whose client is the tests' fake.
class TunnelledDebugReportTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The fake client is linked under the name ssh in a temporary directory, which is put
        // first in PATH so that it is found before a real one.
        QFile::link(FAKE_TUNNEL_PATH, FDir.filePath(QStringLiteral("ssh")));
        qputenv("PATH", FDir.path().toUtf8() + ':' + FOldPath);
        qputenv("FAKE_TUNNEL_REPORT", FDir.filePath(QStringLiteral("report")).toUtf8());
        CreateBrokerIfNeeded();
        TCalvane& shared = *SharedBroker();
        // The tunnel settings must be in place before Connect, which starts the tunnel.
        shared.SetUseSecureConnection(TSecure::secureAttachmate);
        shared.SSHUser = QStringLiteral("tester");
        QTcpServer probe;
        // Port 0 lets the system choose a free port. It has to be read before the probe is closed,
        // and the probe closed before the port can be used.
        probe.listen(QHostAddress::LocalHost, 0);
        shared.SSHport = QString::number(probe.serverPort());
        probe.close();
        ASSERT_TRUE(Connect());
        ASSERT_GT(shared.TunnelLocalPort(), 0);
    }
    void TearDown() override {
        // The broker goes first, while the environment its tunnel was started in still holds.
        NetFixture::TearDown();
        qputenv("PATH", FOldPath);
        qunsetenv("FAKE_TUNNEL_REPORT");
    }
    int TunnelStarts() const {
        QFile report(FDir.filePath(QStringLiteral("report")));
        report.open(QIODevice::ReadOnly);
        // The fake client's report has one "arg:-L" for each start, so counting them counts the
        // tunnels.
        return static_cast<int>(QString::fromUtf8(report.readAll()).count(QStringLiteral("arg:-L")));
    }

    QTemporaryDir FDir;
    // Read when the fixture is built, before SetUp changes PATH.
    const QByteArray FOldPath = qgetenv("PATH");
};

TEST_F(TunnelledDebugReportTest, TheReportGoesThroughTheRunningTunnel) {
    TfrmDebugReport report(QStringLiteral("failure"));
    TDebugReportDialog dialog;
    // The first step creates the report's own broker, which does not exist before it.
    report.Step(dialog);
    ASSERT_TRUE(report.DebugReportBroker());
    const TCalvane& second = *report.DebugReportBroker();
    EXPECT_TRUE(second.Connected());
    EXPECT_EQ(second.Server(), QLatin1String("127.0.0.1"));
    // The second connection enters at the local end of the shared broker's tunnel, so it depends
    // on that broker staying connected.
    EXPECT_EQ(second.ListenerPort(), SharedBroker()->TunnelLocalPort());
    EXPECT_EQ(second.TunnelLocalPort(), 0) << "no tunnel of its own";
    while (dialog.result() != QDialog::Accepted)
        report.Step(dialog);
    // Counted after the whole report, so a tunnel started by any later step would show as well.
    EXPECT_EQ(TunnelStarts(), 1);
    EXPECT_EQ(StoredEntries(Server).size(), 1 + RPCLogCount());
}

} // namespace
