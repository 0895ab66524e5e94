#pragma once

#include "SharedCalvane.h"

#include "broker/Params.h"
#include "platform/StringList.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>

// The program's one way to the server: the shared broker, the typed call forms, the broker lock,
// the base context, retries of calls whose reply must not be empty, and the orderly end of the
// program when the connection is lost. Every module calls through here, never through the broker.

// An argument object that fills its own parameter.
class IQLCustomParam {
public:
    virtual ~IQLCustomParam() = default;
    virtual void FillParam(TParamRecord& Param) const = 0;
};

// One call argument, of one of the kinds the call layer marshals (the kind numbers of the
// platform's lists of mixed-kind arguments). Kinds the layer cannot pass do not compile.
class TRPCArg {
public:
    enum TKind { akInteger = 0, akBoolean = 1, akChar = 2, akFloat = 3, akNil = 5, akPChar = 6, akObject = 7,
                 akWideChar = 9, akInterface = 14, akInt64 = 16, akUnicodeString = 17 };

    TRPCArg(int Value) : FKind(akInteger), FInteger(Value) {}
    TRPCArg(bool Value) : FKind(akBoolean), FInteger(Value ? 1 : 0) {}
    TRPCArg(char Value) : FKind(akChar), FText(Value ? QString(QChar::fromLatin1(Value)) : QString()) {}
    TRPCArg(double Value) : FKind(akFloat), FFloat(Value) {}
    TRPCArg(std::nullptr_t) : FKind(akNil) {}
    TRPCArg(const char* Value) : FKind(akPChar), FText(QString::fromUtf8(Value)) {}
    TRPCArg(const TStringList& Value) : FKind(akObject), FList(&Value) {}
    TRPCArg(QChar Value) : FKind(akWideChar), FText(Value.isNull() ? QString() : QString(Value)) {}
    TRPCArg(const IQLCustomParam& Value) : FKind(akInterface), FCustom(&Value) {}
    TRPCArg(qint64 Value) : FKind(akInt64), FInteger(Value) {}
    TRPCArg(const QString& Value) : FKind(akUnicodeString), FText(Value) {}

    TKind Kind() const { return FKind; }
    qint64 Integer() const { return FInteger; }
    double Float() const { return FFloat; }
    const QString& Text() const { return FText; }
    const TStringList* List() const { return FList; }
    const IQLCustomParam* Custom() const { return FCustom; }

private:
    TKind FKind;
    qint64 FInteger = 0;
    double FFloat = 0;
    QString FText;
    const TStringList* FList = nullptr;
    const IQLCustomParam* FCustom = nullptr;
};

using TRPCArgs = QList<TRPCArg>;

// Module state. SharedBroker is nil until the first call creates it, and again once it is freed.
TSharedCalvane* SharedBroker();
const QString& BaseContext();
const QString& LastRPCState();

// Call forms. While the connection is up a broker error reaches the caller. A call that cannot
// be made (the program is ending, there is no broker or it is not connected, the connection was
// lost during the call) gives an empty result, and False from the Try forms and CallBroker.
void RemoteCall(const QString& RPCName, const TRPCArgs& Params);
QString RemoteCallText(const QString& RPCName, const TRPCArgs& Params);
void RemoteCallList(TStringList* Dest, const QString& RPCName, const TRPCArgs& Params);
bool TryRemoteCallList(const QString& RPCName, const TRPCArgs& Params, TStringList& ReturnData, bool RequireResults);
bool TryRemoteCallText(const QString& RPCName, const TRPCArgs& Params, QString& ReturnValue, bool RequireResults,
                       const QString& DefaultValue);
bool TryRemoteCallText(const QString& RPCName, const TRPCArgs& Params, QString& ReturnValue,
                       const QString& DefaultValue, bool RequireResults);
bool TryRemoteCallInteger(const QString& RPCName, const TRPCArgs& Params, int& ReturnValue, bool RequireResults,
                          int DefaultValue);
bool TryRemoteCallFloat(const QString& RPCName, const TRPCArgs& Params, double& ReturnValue, bool RequireResults,
                        double DefaultValue);
// For callers that filled the broker's RemoteProcedure and Param themselves under LockBroker.
// With RequireResults an empty reply is asked for again, three attempts at most.
bool CallBroker(TStringList* ReturnData, bool RequireResults);

void LockBroker();
void UnlockBroker();
bool BrokerUnavailable();

// Start-up: the command line, the server chooser when server or port is missing, connect, sign on
// and the base context. The words are those of the program's command line, or the given ones.
bool ConnectAndSignOn(const QString& OptionName);
bool ConnectAndSignOn(const QString& OptionName, const QStringList& Arguments);
void OpenConnection(const QString& Server, int Port, bool DebugMode);
bool CreateBaseContext(const QString& OptionName);
void CreateBrokerIfNeeded();
// Up to five attempts to create Context, the broker's parameters kept.
bool SwitchContext(const QString& Context);
