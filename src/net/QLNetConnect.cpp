/*
 * Takes the program from its command line to a signed-on broker with a base context.
 * ConnectAndSignOn reads the words, asks for a server if needed, creates the broker, connects it
 * and creates the context, in that order, since each step uses the one before. The retry and
 * display switches go into NetState, where the call layer reads them; the rest stays local to
 * start-up.
 */
#include "QLNet.h"

#include "NetState.h"
#include "ServerChoice.h"

#include "broker/BrokerError.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"

#include <QCoreApplication>

namespace {

constexpr int kDefaultListenerPort = 9200;
constexpr int kStartedTimeLimitSeconds = 300;

// What the command line asks of start-up. Its words carry no switch character.
struct TStartupWords {
    QString Server;
    QString Port;
    bool Debug = false;
    bool ShowCerts = false;
};

TStartupWords ReadStartupWords(const QStringList& Arguments) {
    TStartupWords words;
    TNetState& state = NetState();
    // The retry switches start afresh on each reading, while SHOWRPCS, once given, stays on.
    state.RetryTest = false;
    state.RetryFail = false;
    for (const QString& argument : Arguments) {
        const QString word = argument.toUpper();
        if (word == QStringLiteral("RPCRETRYTEST"))
            state.RetryTest = true;
        else if (word == QStringLiteral("RPCRETRYFAIL"))
            state.RetryFail = true;
        else if (word == QStringLiteral("DEBUG"))
            words.Debug = true;
        else if (word == QStringLiteral("SHOWRPCS"))
            state.ShowCalls = true;
        else if (word == QStringLiteral("SHOWCERTS"))
            words.ShowCerts = true;
        // Names are compared in upper case but values come from the original word, so "s=Alpha"
        // gives the server "Alpha" with its case kept.
        const QString name = Piece(word, u'=', 1);
        if (name == QStringLiteral("S") || name == QStringLiteral("SERVER"))
            words.Server = Piece(argument, u'=', 2);
        else if (name == QStringLiteral("P") || name == QStringLiteral("PORT"))
            words.Port = Piece(argument, u'=', 2);
    }
    return words;
}

} // namespace

bool ConnectAndSignOn(const QString& OptionName) {
    return ConnectAndSignOn(OptionName, QCoreApplication::arguments().mid(1));
}

bool ConnectAndSignOn(const QString& OptionName, const QStringList& Arguments) {
    TStartupWords words = ReadStartupWords(Arguments);
    // One missing value is enough to ask. If no choice is made, start-up ends before a broker is
    // created.
    if ((words.Server.isEmpty() || words.Port.isEmpty()) && !ChooseServer(words.Server, words.Port))
        return false;
    try {
        CreateBrokerIfNeeded();
        TCalvane& broker = *SharedBroker();
        broker.ShowCertDialog = words.ShowCerts;
        bool isNumber = false;
        int port = words.Port.toInt(&isNumber);
        // A port such as "abc" becomes 9200. "0" is a number and stays 0, which makes
        // OpenConnection leave the broker's port as it is.
        if (!isNumber)
            port = kDefaultListenerPort;
        OpenConnection(words.Server, port, words.Debug);
        const bool connected = CreateBaseContext(OptionName) && broker.Connected();
        // Set only now, so connecting and creating the context still run under the earlier limit.
        broker.SetRPCTimeLimit(kStartedTimeLimitSeconds);
        return connected;
    } catch (const EBrokerError& e) {
        if (e.Message().contains(QStringLiteral("does not hold the key")))
            throw;
        // A sign-on that was not completed ends quietly; other broker errors that get here are
        // shown first.
        if (e.Code != BrokerCode::SignOnNotCompleted)
            ShowMessageBox(e.Message(), QStringLiteral("Error"), MB_ICONERROR);
        return false;
    }
}

void OpenConnection(const QString& Server, int Port, bool DebugMode) {
    CreateBrokerIfNeeded();
    TCalvane& broker = *SharedBroker();
    broker.SetServer(Server);
    if (Port > 0)
        broker.SetListenerPort(Port);
    broker.SetDebugMode(DebugMode);
    // Comes last, because the connection is opened with the server, port and debug mode set above.
    broker.SetConnected(true);
}

bool CreateBaseContext(const QString& OptionName) {
    if (!SharedBroker())
        return false;
    const bool created = SharedBroker()->CreateContext(OptionName);
    // The first context created becomes the base context; creating another later does not replace
    // it.
    if (created && NetState().BaseContext.isEmpty())
        NetState().BaseContext = OptionName;
    return created;
}
