// The program's entry point. The main window comes later; for now it connects to the server named
// on the command line, signs the user on in the sign-on window, creates the application context
// and reports what happened.
#include "broker/BrokerError.h"
#include "broker/Calvane.h"
#include "broker/windows/SignonWindows.h"
#include "platform/Application.h"

#include <QTextStream>

namespace {

QString SwitchValue(const QStringList& args, const QStringList& names) {
    for (const QString& arg : args)
        for (const QString& name : names)
            if (arg.startsWith(name, Qt::CaseInsensitive))
                return arg.mid(name.size());
    return {};
}

} // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TSignonWindows signonWindows;
    SetSignonUi(&signonWindows);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    TCalvane broker(nullptr);
    const QString server = SwitchValue(args, {"S=", "SERVER="});
    const QString port = SwitchValue(args, {"P=", "PORT="});
    if (!server.isEmpty())
        broker.SetServer(server);
    if (!port.isEmpty())
        broker.SetListenerPort(port.toInt());
    try {
        broker.SetConnected(true);
        out << "Signed on to " << broker.Server() << ":" << broker.ListenerPort() << " as " << broker.User().Name
            << "\n";
        const bool context = broker.CreateContext(QStringLiteral("QL ZAMR GUI CHART"));
        out << "Context \"QL ZAMR GUI CHART\": " << (context ? "created" : "refused") << "\n";
        broker.SetConnected(false);
        out << "Disconnected.\n";
        return context ? 0 : 1;
    } catch (const EBrokerError&) {
        out << broker.CALVError() << "\n"; // the reason of a failed sign-on follows the message
        return 1;
    }
}
