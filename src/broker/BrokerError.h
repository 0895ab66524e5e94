#pragma once

#include "platform/Exception.h"

#include <QString>

// Every transport and server error of a call.
class EBrokerError : public Exception {
public:
    EBrokerError(const QString& Message, const QString& Action, int Code, const QString& Mnemonic)
        : Exception(Message), Action(Action), Code(Code), Mnemonic(Mnemonic) {}

    QString Action;
    int Code;
    QString Mnemonic;
};

// Broker error numbers that the program raises or tests for.
namespace BrokerCode {
inline constexpr int Interrupted = 10004;
inline constexpr int NotSocket = 10038;
inline constexpr int NetworkDown = 10050;
inline constexpr int ConnectionReset = 10054;
inline constexpr int NotConnectedLast = 10058;
inline constexpr int TimedOut = 10060;
inline constexpr int ConnectionRefused = 10061;
inline constexpr int ConnectLost = 10002;
inline constexpr int ServerError = 20002;
inline constexpr int SignOnNotCompleted = 20004;
inline constexpr int ConnectionListFailed = 20005;
inline constexpr int RepeatedIncompleteReads = 20008;
} // namespace BrokerCode

// The table's text for Code; its decimal text when the table lacks it; "No error code returned"
// for 0.
QString BrokerErrorMnemonic(int Code);

// The error raised for a failed operation: "Error encountered." with the action and mnemonic.
EBrokerError MakeBrokerError(const QString& Action, int Code);
