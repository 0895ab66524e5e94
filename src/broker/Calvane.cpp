/*
 * Keeps a client's connection to the broker and runs remote procedures over it. Each call goes
 * through pchCall, which connects when needed, sends the procedure with its parameters and settles
 * errors once the clean-up is done. Several brokers can share one socket: SharedConnections counts
 * them, and the last to leave closes it. Connect either joins such a socket or opens one and signs
 * on; CreateContext relies on the sharing, and a timer calls KeepAlive between calls.
 */
#include "Calvane.h"

#include "BrokerError.h"
#include "SSHTunnel.h"
#include "SecureSwitches.h"
#include "SharedConnections.h"
#include "Signon.h"
#include "SignonContext.h"
#include "broker/wire/KOFCipher.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "platform/Screen.h"

#include <QScopeGuard>
#include <optional>
#include <QtDebug>

namespace {

const QString kBrokerKey = QStringLiteral("Software\\Halvo\\Broker");

// A static inside the function exists whenever it is first asked for, whatever the order in which
// other statics are set up.
TBrokerMessageProc& MessageProc() {
    static TBrokerMessageProc proc;
    return proc;
}

// A missing or empty value is written back with its default; a value that is not a decimal
// number is an error, as a broken installation should be noticed.
int ReadNumberSetting(const QString& Name, const QString& Default) {
    const QString text = RegReadDefault(TRegRoot::HKEY_LOCAL_MACHINE, kBrokerKey, Name, Default);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw Exception("'" + text + "' is not a valid integer value");
    return value;
}

QString DebugInstructions() {
    return QStringLiteral(
        "Control of debugging has been moved from the client to the server. To start a Debug session, do the "
        "following:\r\n\r\n"
        "1. On the server, set initial breakpoints where desired.\r\n"
        "2. DO DEBUG^KOFTCPM.\r\n"
        "3. Enter a unique Listener port number (i.e., a port number not in general use).\r\n"
        "4. Connect the client application using the port number entered in Step #3.");
}

// True for codes 10050 to 10058 and for any error with the action "connection lost". A time-out,
// 10060, leaves the connection up unless it carries that action.
bool DisconnectsBroker(const EBrokerError& e) {
    return (e.Code >= BrokerCode::NetworkDown && e.Code <= BrokerCode::NotConnectedLast)
           || e.Action == QStringLiteral("connection lost");
}

} // namespace

void SetBrokerMessageProc(TBrokerMessageProc Proc) {
    MessageProc() = std::move(Proc);
}

void ShowBrokerMessage(const QString& Text, const QString& Caption) {
    if (MessageProc())
        MessageProc()(Text, Caption);
    else
        qWarning().noquote() << Caption + ": " + Text;
}

TCalvane::TCalvane(TComponent* AOwner)
    : TComponent(AOwner), FParams(new TParams(this)), FLogIn(new THalvoLogin(this)), FUser(new THalvoUser(this)) {
    FBrokerVersion = QStringLiteral("QUORVEL BROKER " QUORVEL_VERSION);
    FClearParameters = ReadNumberSetting(QStringLiteral("ClearParameters"), QStringLiteral("1")) != 0;
    FClearResults = ReadNumberSetting(QStringLiteral("ClearResults"), QStringLiteral("1")) != 0;
    FServer = RegReadDefault(TRegRoot::HKEY_LOCAL_MACHINE, kBrokerKey, QStringLiteral("Server"),
                             QStringLiteral("localhost"));
    FPulse.setInterval(kDefaultPulseMs);
    // An escaping error must not cross the event loop; it is shown as the broker's message.
    QObject::connect(&FPulse, &QTimer::timeout, [this] {
        try {
            KeepAlive();
        } catch (const Exception& e) {
            ShowBrokerMessage(e.Message(), QStringLiteral("Error"));
        }
    });
    FListenerPort = ReadNumberSetting(QStringLiteral("ListenerPort"), QStringLiteral("9200"));
    ProcessMessages();
}

TCalvane::~TCalvane() {
    // SetConnected returns early while this flag is set, so it must be cleared for the disconnect
    // to happen.
    FConnecting = false;
    SetConnected(false);
}

int TCalvane::PulseIntervalFor(int ServerTimeOutSeconds) {
    // 45 percent of the server's time-out, so the session never idles out between two pulses.
    return ServerTimeOutSeconds > 14 ? ServerTimeOutSeconds * 450 : kDefaultPulseMs;
}

void TCalvane::SetClearParameters(bool Value) {
    // Turning the setting on also clears at once, which KeepAlive relies on to send no parameters.
    if (Value)
        FParams->Clear();
    FClearParameters = Value;
}

void TCalvane::SetClearResults(bool Value) {
    if (Value)
        FResults.Clear();
    FClearResults = Value;
}

void TCalvane::SetResults(const TStringList& Value) {
    FResults.Assign(Value);
}

void TCalvane::SetServer(const QString& Value) {
    if (Value == FServer)
        return;
    // Disconnected before the name changes, so a connection never stands under the name of another
    // server.
    if (FConnected)
        SetConnected(false);
    FServer = Value;
}

void TCalvane::SetRPCTimeLimit(int Value) {
    // Limits below 30 are raised to 30.
    if (Value != FRPCTimeLimit)
        FRPCTimeLimit = std::max(Value, 30);
}

// Opens nothing: the copied socket, when not 0, makes Connect join that connection instead of
// signing on.
void TCalvane::ShareSocketOf(const TCalvane& Other) {
    FSocket = Other.FSocket;
    FServer = Other.FServer;
    FListenerPort = Other.FListenerPort;
    FDebugMode = Other.FDebugMode;
    FShowErrorMsgs = Other.FShowErrorMsgs;
}

void TCalvane::SetConnected(bool Value) {
    // The last error is dropped even when the state does not change, so a caller that still needs
    // it must read it first.
    FCALVError.clear();
    FLogIn->ErrorText.clear();
    // Calls made during the sign-on come back here and pass through.
    if (Value == FConnected || Loading() || FConnecting)
        return;
    if (Value)
        Connect();
    else
        Disconnect();
}

int TCalvane::TunnelLocalPort() const {
    return FTunnel ? FTunnel->LocalPort() : 0;
}

void TCalvane::Connect() {
    // Sign-on data for one server or port must not go to another. On the first connect FLastServer
    // is empty, so data set beforehand is kept.
    if (!FLastServer.isEmpty() && (FLastServer != FServer || FLastPort != FListenerPort)) {
        UnilogToken.clear();
        UnilogSECID.clear();
        UnilogADUPN.clear();
        UnilogLogonName.clear();
        FIPsecSecurity = 0;
        FIPprotocol = 0;
    }
    FLastServer = FServer;
    FLastPort = FListenerPort;
    FConnecting = true;
    bool opened = false;
    // Whatever fails, the broker must be able to connect again and no session may stay open.
    auto abandon = [&] {
        if (FRegistered)
            SharedConnections::Unregister(*this);
        FRegistered = false;
        FPulse.stop();
        // Only a socket opened by this attempt is closed; a shared one belongs to other brokers
        // too.
        if (opened)
            KOFWinsock.NetworkDisconnect(FSocket);
        EndTunnel();
        FSocket = 0;
        FConnected = false;
        FConnecting = false;
    };
    try {
        // A socket that is already there comes from ShareSocketOf and is signed on, so registering
        // is enough.
        if (FSocket != 0) {
            SharedConnections::Register(*this);
            FRegistered = true;
            FPulse.start();
        } else {
            if (FDebugMode)
                ShowBrokerMessage(DebugInstructions(), QStringLiteral("Debug"));
            if (ApplyCommandLineSwitches)
                ApplySecureSwitches(*this, CommandLineSwitches());
            FIPsecSecurity = 0;
            QString host = FServer;
            int port = FListenerPort;
            if (FUseSecureConnection != TSecure::secureNone) {
                // Stored before the connect, so that abandon ends the tunnel if the connect fails.
                // The broker then talks to the tunnel's local port and not to the server directly.
                FTunnel = StartSSHTunnel(*this);
                host = kTunnelHost;
                port = FTunnel->LocalPort();
                FIPsecSecurity = SSHUser.isEmpty() ? 0 : 2;
            }
            FSocket = KOFWinsock.NetworkConnect(FDebugMode, host, FRPCTimeLimit, port);
            opened = true;
            FIPprotocol = KOFWinsock.IPprotocol;
            SignOn(*this);
            // Must come before CreateContext: its short-lived broker disconnects when freed and
            // would close the socket if no other broker were registered on it.
            SharedConnections::Register(*this);
            FRegistered = true;
            UnilogToken.clear();
            if (Contextor && ContextToken().isEmpty())
                PublishUserContext(*this);
            FPulse.start();
            // FConnecting is still set, so the SetConnected inside returns at once instead of
            // connecting again.
            CreateContext(QString());
        }
        FConnected = true;
        FConnecting = false;
        if (FTunnel)
            MarkSecureConnection(Owner());
    } catch (const EBrokerError& e) {
        abandon();
        SetError(e.Message());
        // A handler takes the place of the exception. With neither a handler nor semRaise, the
        // failure shows only in the error text.
        if (OnCALVFailure)
            OnCALVFailure(*this);
        else if (FShowErrorMsgs == TShowErrorMsgs::semRaise)
            throw;
    } catch (...) {
        abandon();
        throw;
    }
}

void TCalvane::Disconnect() {
    FConnected = false;
    FPulse.stop();
    // Off the registry before the count below, or this broker would count itself and the socket
    // would never close.
    if (FRegistered)
        SharedConnections::Unregister(*this);
    FRegistered = false;
    if (SharedConnections::CountOnSocket(FSocket) == 0) {
        KOFWinsock.NetworkDisconnect(FSocket);
        FSocket = 0;
        EndTunnel();
    }
}

void TCalvane::EndTunnel() {
    if (!FTunnel)
        return;
    FTunnel.reset();
    FIPsecSecurity = 0;
    UnmarkSecureConnection(Owner());
}

void TCalvane::SetError(const QString& Message) {
    FCALVError = Message;
    if (!FLogIn->ErrorText.isEmpty())
        FCALVError += "\n" + FLogIn->ErrorText;
}

// A broker error is held back in error until the parameters are cleared and the pulse is running
// again, and only then handed to the handler or raised. After a handled error the result is empty.
QString TCalvane::pchCall() {
    FCALVError.clear();
    SetConnected(true);
    // Read after the connect, which may itself have started the pulse. Restarting it later counts
    // the interval from the end of the call.
    const bool pulseWasRunning = FPulse.isActive();
    FPulse.stop();

    QString reply;
    std::optional<EBrokerError> error;
    {
        // Fires and clears also when an exception other than a broker error passes.
        auto afterCall = qScopeGuard([&] {
            if (OnRPCCall) {
                FOnCallResultStr = reply;
                OnRPCCall(*this);
            }
            if (FClearParameters)
                FParams->Clear();
        });
        try {
            QString app, sec;
            reply = KOFWinsock.tCall(FSocket, FRemoteProcedure, FRPCTimeLimit, app, sec, *FParams, FRpcVersion);
            // Security text that comes back with a reply counts as an error with code 0. Unlike
            // after an exception, the reply is kept, and it is returned when no handler is set and
            // nothing is raised.
            if (!sec.isEmpty())
                error.emplace(sec, QStringLiteral("Error Returned"), 0, BrokerErrorMnemonic(0));
        } catch (const EBrokerError& e) {
            error = e;
            reply.clear();
            if (DisconnectsBroker(e))
                SetConnected(false);
        }
    }
    if (pulseWasRunning && FConnected)
        FPulse.start();

    if (!error)
        return reply;
    // Set only now, because the SetConnected(false) above clears the error text.
    SetError(error->Message());
    if (OnCALVFailure) {
        OnCALVFailure(*this);
        // The context is asked for again after the handler has run, provided the connection
        // survived.
        if (!FCurrentContext.isEmpty() && FConnected)
            CreateContext(FCurrentContext);
        return {};
    }
    if (FShowErrorMsgs == TShowErrorMsgs::semRaise)
        throw *error;
    return reply;
}

QString TCalvane::strCall() {
    return pchCall();
}

void TCalvane::lstCall(TStringList& OutputBuffer) {
    OutputBuffer.SetText(pchCall());
}

void TCalvane::Call() {
    // Cleared before the call, so a call that raises leaves no old results behind. With the
    // setting off, replies add up.
    if (FClearResults)
        FResults.Clear();
    TStringList reply;
    lstCall(reply);
    FResults.AddStrings(reply);
}

bool TCalvane::CreateContext(const QString& strContext) {
    SetConnected(true);
    // The request travels through a short-lived broker on this broker's connection; freeing it
    // only takes it off the registry, since this broker still holds the socket.
    TCalvane context(nullptr);
    context.ShareSocketOf(*this);
    context.SetRemoteProcedure(QStringLiteral("KOF CREATE CONTEXT"));
    context.Param()[0].SetPType(TParamType::literal);
    context.Param()[0].SetValue(Encrypt(strContext));
    // Declared after context, so it runs before context is freed and can still read its error,
    // also when the call raises.
    auto copyError = qScopeGuard([&] {
        if (!context.CALVError().isEmpty())
            FCALVError = context.CALVError();
    });
    try {
        const bool created = context.strCall() == QStringLiteral("1");
        FCurrentContext = created ? strContext : QString();
        return created;
    } catch (const EBrokerError& e) {
        FCurrentContext.clear();
        // A refused option is an ordinary answer and gives False; other errors go on to the
        // caller. In both cases no context is current.
        if (e.Message().contains(QStringLiteral("does not have access to option")))
            return false;
        throw;
    }
}

// Sends the pulse through this broker's own fields, so the procedure, version and parameters a
// caller has already set up for its next call are saved first and put back on every way out.
void TCalvane::KeepAlive() {
    const bool savedClearParameters = FClearParameters;
    TParams savedParams(nullptr);
    savedParams.Assign(*FParams);
    const QString savedProcedure = FRemoteProcedure;
    const QString savedVersion = FRpcVersion;
    auto restore = qScopeGuard([&] {
        FClearParameters = savedClearParameters;
        FParams->Assign(savedParams);
        FRemoteProcedure = savedProcedure;
        FRpcVersion = savedVersion;
    });
    FRemoteProcedure = QStringLiteral("KOF IM HERE");
    SetClearParameters(true);
    FRpcVersion = QStringLiteral("1.106");
    try {
        strCall();
    } catch (const EBrokerError& e) {
        // Without a handler the error goes on to the caller, which for the timer means it is shown
        // as a message.
        if (!OnPulseError)
            throw;
        OnPulseError(*this, e.Message());
    }
}
