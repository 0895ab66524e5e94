/*
 * Sends an error report to the server in small pieces, driven by a timer while a progress dialog
 * is up. ReportBrokerError builds the report and the dialog, ties Step to the dialog's ticks and
 * returns when the dialog has closed. The first tick opens a second broker connection and sends
 * the error text; that tick and each later one send one call-log entry, counting the index down to
 * 0. Cancel, the last step and a failed step all close the dialog, whose finished signal stops the
 * timer and drops the callback.
 */
#include "fDebugReport.h"

#include "broker/Calvane.h"
#include "broker/SignonCalls.h"
#include "common/MessageBox.h"
#include "common/TextHelpers.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"
#include "platform/Application.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 200;

TDebugReportPresenter& Presenter() {
    static TDebugReportPresenter presenter;
    return presenter;
}

// The dialog runs an event loop, so another failure can call ReportBrokerError while a report is
// open; this flag turns that call away.
bool gReportRunning = false;

// The broker lock for the whole of one send.
class TBrokerLock {
public:
    // Taken and released by scope, so a call that throws still gives the lock back.
    TBrokerLock() { LockBroker(); }
    ~TBrokerLock() { UnlockBroker(); }
    TBrokerLock(const TBrokerLock&) = delete;
    TBrokerLock& operator=(const TBrokerLock&) = delete;
};

} // namespace

TDebugReportDialog::TDebugReportDialog()
    : lblTitle(new QLabel(QStringLiteral("Capturing debug information"))),
      lblText(new QLabel(QStringLiteral("Please wait this may take a minute."))), Progress(new QProgressBar),
      btnCancel(new QPushButton(QStringLiteral("Cancel"))) {
    setWindowTitle(QStringLiteral("ZAMR Error Log"));
    setObjectName(QStringLiteral("DebugReport"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblText->setObjectName(QStringLiteral("lblText"));
    Progress->setObjectName(QStringLiteral("Progress"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    QFont larger = lblTitle->font();
    larger.setBold(true);
    lblTitle->setFont(larger);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    // A marquee: no position to show until the report ends.
    Progress->setRange(0, 0);
    Progress->setValue(70);
    Progress->setAccessibleName(lblTitle->text());
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblText);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Progress);
    layout->addLayout(buttons);
    btnCancel->setDefault(true);
    Timer.setInterval(kTickMs);
    connect(&Timer, &QTimer::timeout, this, &TDebugReportDialog::Tick);
    // Closed by the user or by the last step, the report is over: no tick sends any more.
    connect(this, &QDialog::finished, this, [this] {
        Timer.stop();
        OnTimer = nullptr;
    });
}

void TDebugReportDialog::Tick() {
    // A step that runs an event loop, for instance in a message box, can let the timer fire again.
    // Such a tick is dropped, not queued.
    if (FInStep || !OnTimer)
        return;
    FInStep = true;
    // The step may clear OnTimer through Finish or the finished signal. Calling a copy keeps the
    // running function and its captures alive until it returns. The step must not let an exception
    // out, or FInStep would stay set and later ticks would do nothing.
    const std::function<void()> step = OnTimer;
    step();
    FInStep = false;
}

void TDebugReportDialog::Finish() {
    OnTimer = nullptr;
    Timer.stop();
    // A real range ends the marquee; with 0 to 0 the bar could not show a position.
    Progress->setRange(0, 100);
    Progress->setValue(100);
    accept();
}

// Hands back the presenter it replaces, so that a caller can put it in again afterwards.
TDebugReportPresenter SetDebugReportPresenter(TDebugReportPresenter NewPresenter) {
    TDebugReportPresenter old = std::move(Presenter());
    Presenter() = std::move(NewPresenter);
    return old;
}

TfrmDebugReport::TfrmDebugReport(const QString& Text) : ErrorText(Text) {
    const TCalvane* shared = SharedBroker();
    // Without a shared broker the key begins with "^", its first piece empty.
    CallbackKey = (shared ? shared->User().DUZ : QString()) + QLatin1Char('^') +
                  QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    CallbackCurrentLoop = TopRPCNumber();
}

// Disconnecting can throw, and an exception leaving a destructor would end the program, so the
// failure is swallowed.
TfrmDebugReport::~TfrmDebugReport() {
    if (FDebugReportBroker) {
        try {
            FDebugReportBroker->SetConnected(false);
        } catch (...) {
        }
    }
}

int TfrmDebugReport::TopRPCNumber() const {
    return RPCLogCount() - 1;
}

// Copies the server, division and context of the shared broker to the report's own connection.
// Handle, division and mode are set before SetConnected(true), which signs on with them.
void TfrmDebugReport::EnsureDebugBroker() {
    TCalvane* shared = SharedBroker();
    if (!shared)
        throw Exception(QStringLiteral("There is no connection to the server."));
    if (!FDebugReportBroker)
        FDebugReportBroker = std::make_unique<TCalvane>(nullptr);
    TCalvane& broker = *FDebugReportBroker;
    if (const int tunnelPort = shared->TunnelLocalPort(); tunnelPort > 0) {
        // The shared broker's tunnel already holds its local port: go through it.
        broker.SetServer(QStringLiteral("127.0.0.1"));
        broker.SetListenerPort(tunnelPort);
        broker.ApplyCommandLineSwitches = false;
    } else {
        broker.SetServer(shared->Server());
        broker.SetListenerPort(shared->ListenerPort());
    }
    {
        // Held for fetching the handle only; Send takes the lock again for each of its calls.
        const TBrokerLock lock;
        broker.LogIn().LogInHandle = GetToken(*shared);
    }
    broker.LogIn().Division = shared->User().Division;
    broker.LogIn().Mode = TLoginMode::lmAppHandle;
    broker.SetKernelLogIn(false);
    broker.SetConnected(true);
    // A refused context is reported to the user but does not throw, so Step still goes on to send.
    if (!broker.CreateContext(shared->CurrentContext()))
        ShowMessageBox(QStringLiteral("Error switching broker context"), QStringLiteral("Error"), MB_ICONERROR);
}

// Needs the connection that EnsureDebugBroker makes. The key goes first, so the server can put the
// pieces together, then the lines as a list with subscripts "0", "1" and so on.
void TfrmDebugReport::Send(const QString& Procedure, const TStringList& Lines) {
    const TBrokerLock lock;
    TCalvane& broker = *FDebugReportBroker;
    broker.SetClearParameters(true);
    broker.SetRemoteProcedure(Procedure);
    broker.Param()[0].SetPType(TParamType::literal);
    broker.Param()[0].SetValue(CallbackKey);
    broker.Param()[1].SetPType(TParamType::list);
    for (int i = 0; i < Lines.Count(); ++i)
        broker.Param()[1].Mult().SetMultArray(QString::number(i), FilteredText(Lines[i], 8));
    broker.Call();
}

void TfrmDebugReport::Step(TDebugReportDialog& Dialog) {
    // The flag falls before the work, so a connection that fails is not tried again by a later
    // step.
    if (FFirstStep) {
        FFirstStep = false;
        EnsureDebugBroker();
        TStringList description;
        description.Add(ErrorText);
        Send(QStringLiteral("QLDEBUG SAVEDESC"), description);
    }
    TStringList entry;
    LoadRPCLogEntry(entry, CallbackCurrentLoop);
    Send(QStringLiteral("QLDEBUG SAVERPCS"), entry);
    // With three log entries the index starts at 2; three ticks send entries 2, 1 and 0, and the
    // third closes the dialog. An empty log starts at -1 and finishes on the first tick.
    if (CallbackCurrentLoop <= 0)
        Dialog.Finish();
    else
        --CallbackCurrentLoop;
}

void ReportBrokerError(const QString& ErrorText) {
    if (gReportRunning)
        return;
    gReportRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared outside the inner block, so cursor and flag are restored after the report and its
    // connection are gone, and also when something throws.
    const auto ended = qScopeGuard([] {
        QApplication::restoreOverrideCursor();
        gReportRunning = false;
    });
    {
        // Built before the dialog and therefore destroyed after it: the dialog's callback refers
        // to the report.
        TfrmDebugReport report(ErrorText);
        TDebugReportDialog dialog;
        dialog.OnTimer = [&report, &dialog] {
            // Exceptions are caught here because Qt does not support them passing out of a slot
            // into its event loop.
            try {
                report.Step(dialog);
            } catch (...) {
                // A failed send ends the report: once, with its reason, and nothing more is sent.
                const QString message = ExceptionMessage(std::current_exception());
                dialog.OnTimer = nullptr;
                dialog.Timer.stop();
                // The window closes before the message opens, so the user does not see a marquee
                // still running behind the error.
                dialog.reject();
                ShowMessageBox(message, QStringLiteral("Error"), MB_ICONERROR);
            }
        };
        dialog.Timer.start();
        if (Presenter())
            Presenter()(dialog);
        else
            dialog.exec();
    }
}
