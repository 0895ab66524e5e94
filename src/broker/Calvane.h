#pragma once

#include "common/Inspectable.h"
#include "ContextManager.h"
#include "HalvoLogin.h"
#include "KOFWinsock.h"
#include "Params.h"
#include "platform/Component.h"
#include "platform/StringList.h"

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class TSSHTunnel;

enum class TShowErrorMsgs { semRaise, semQuiet };
enum class TSecure { secureNone, secureAttachmate, securePlink };

// The broker: one object per connection to the Halvo server. It holds the server address, the
// name and parameters of the next remote procedure and the reply lines of the last one; it
// connects, signs on, calls, keeps the connection alive and disconnects. Several brokers may
// share one connection.
class TCalvane : public TComponent, public IInspectable {
public:
    using TNotifyEvent = std::function<void(TCalvane& Sender)>;
    using TPulseErrorEvent = std::function<void(TCalvane& Sender, const QString& ErrorText)>;

    explicit TCalvane(TComponent* AOwner);
    ~TCalvane() override;
    // What the debug view shows of it.
    QString InspectedClassName() const override;
    QList<TInspectedField> InspectedFields() const override;

    // The keep-alive interval before sign-on, and the one a server time-out of Seconds gives.
    static constexpr int kDefaultPulseMs = 81000;
    static int PulseIntervalFor(int ServerTimeOutSeconds);

    bool ClearParameters() const { return FClearParameters; }
    virtual void SetClearParameters(bool Value);
    bool ClearResults() const { return FClearResults; }
    virtual void SetClearResults(bool Value);
    bool Connected() const { return FConnected; }
    virtual void SetConnected(bool Value);
    bool DebugMode() const { return FDebugMode; }
    void SetDebugMode(bool Value) { FDebugMode = Value; }
    int ListenerPort() const { return FListenerPort; }
    void SetListenerPort(int Value) { FListenerPort = Value; }
    TStringList& Results() { return FResults; }
    virtual void SetResults(const TStringList& Value);
    const QString& RemoteProcedure() const { return FRemoteProcedure; }
    void SetRemoteProcedure(const QString& Value) { FRemoteProcedure = Value; }
    const QString& RpcVersion() const { return FRpcVersion; }
    void SetRpcVersion(const QString& Value) { FRpcVersion = Value; }
    const QString& Server() const { return FServer; }
    virtual void SetServer(const QString& Value);
    bool KernelLogIn() const { return FKernelLogIn; }
    virtual void SetKernelLogIn(bool Value) { FKernelLogIn = Value; }
    TShowErrorMsgs ShowErrorMsgs() const { return FShowErrorMsgs; }
    void SetShowErrorMsgs(TShowErrorMsgs Value) { FShowErrorMsgs = Value; }
    THalvoLogin& LogIn() const { return *FLogIn; }
    THalvoUser& User() const { return *FUser; }
    TSecure UseSecureConnection() const { return FUseSecureConnection; }
    void SetUseSecureConnection(TSecure Value) { FUseSecureConnection = Value; }
    bool ShowCertDialog = false;
    bool SSHHide = false;
    // Connecting applies the command line's tunnel switches; a connection that goes through
    // another broker's tunnel must not start one of its own.
    bool ApplyCommandLineSwitches = true;
    // The loopback port of this broker's SSH tunnel while one runs; 0 without.
    int TunnelLocalPort() const;

    QString AccessVerifyCodes;
    TParams& Param() const { return *FParams; }
    int Socket() const { return FSocket; }
    int RPCTimeLimit() const { return FRPCTimeLimit; }
    virtual void SetRPCTimeLimit(int Value);
    const QString& CurrentContext() const { return FCurrentContext; }
    const QString& CALVError() const { return FCALVError; }
    const QString& BrokerVersion() const { return FBrokerVersion; }
    const QString& OnCallResultStr() const { return FOnCallResultStr; }
    int IPsecSecurity() const { return FIPsecSecurity; }
    int IPprotocol() const { return FIPprotocol; }
    QString SecurityPhrase;
    QString SSHport, SSHUser, SSHpw;
    QString UnilogToken, UnilogSECID, UnilogADUPN, UnilogLogonName;

    // A clinical context manager to sign on from and to publish the user into; none in this
    // program (ContextManager.h).
    IContextManager* Contextor = nullptr;
    QString CCOWLogonIDName, CCOWLogonIDValue, CCOWLogonName, CCOWLogonNameValue, CCOWLogonZpid, CCOWLogonZpidValue;
    bool WasUserDefined = false;

    // After sign-on the keep-alive follows the server's time-out (PulseIntervalFor).
    void SetServerTimeOut(int Seconds) { FPulse.setInterval(PulseIntervalFor(Seconds)); }

    // The keep-alive timer, running only while connected and outside calls.
    const QTimer& Pulse() const { return FPulse; }

    TNotifyEvent OnRPCCall;
    TNotifyEvent OnCALVFailure;
    TPulseErrorEvent OnPulseError;

    // Call forms: Call appends the reply lines to Results, lstCall replaces OutputBuffer's lines
    // with them, strCall and pchCall return the reply as one text.
    virtual void Call();
    virtual void lstCall(TStringList& OutputBuffer);
    virtual QString strCall();
    virtual QString pchCall();
    virtual bool CreateContext(const QString& strContext);

    void Loaded() override { TComponent::Loaded(); }

    // A broker created to use another broker's connection: it only registers on connect.
    void ShareSocketOf(const TCalvane& Other);

protected:
    virtual void KeepAlive();

private:
    void Connect();
    void Disconnect();
    void SetError(const QString& Message);
    void RestartPulseAfterCall(bool wasRunning);
    void EndTunnel();

    QString FBrokerVersion;
    bool FClearParameters = true;
    bool FClearResults = true;
    bool FConnected = false;
    bool FConnecting = false;
    QString FCurrentContext;
    bool FDebugMode = false;
    int FListenerPort = 9200;
    TParams* FParams; // owned as a component
    TStringList FResults;
    QString FOnCallResultStr;
    QString FRemoteProcedure;
    QString FRpcVersion = QStringLiteral("0");
    QString FServer;
    int FSocket = 0;
    int FRPCTimeLimit = 30;
    QTimer FPulse;
    bool FKernelLogIn = true;
    THalvoLogin* FLogIn; // owned as a component
    THalvoUser* FUser;   // owned as a component
    TShowErrorMsgs FShowErrorMsgs = TShowErrorMsgs::semRaise;
    QString FCALVError;
    TSecure FUseSecureConnection = TSecure::secureNone;
    QString FLastServer;
    int FLastPort = 0;
    int FIPsecSecurity = 0;
    int FIPprotocol = 0;
    bool FRegistered = false;
    std::unique_ptr<TSSHTunnel> FTunnel; // while the connection runs through an SSH tunnel
    TKOFWinsock KOFWinsock;
};

// Shows the broker's own messages (the debug instructions). Until the program's message box is
// wired in, the text goes to the log.
using TBrokerMessageProc = std::function<void(const QString& Text, const QString& Caption)>;
void SetBrokerMessageProc(TBrokerMessageProc Proc);
void ShowBrokerMessage(const QString& Text, const QString& Caption);
