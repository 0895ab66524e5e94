// The program's entry point. The windows come later; for now it connects to the server named on
// the command line, creates the application context and reports what happened.
#include "broker/BrokerError.h"
#include "broker/Calvane.h"

#include <QCoreApplication>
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
    QCoreApplication app(argc, argv);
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
        out << "Connected to " << broker.Server() << ":" << broker.ListenerPort() << "\n";
        const bool context = broker.CreateContext(QStringLiteral("QL ZAMR GUI CHART"));
        out << "Context \"QL ZAMR GUI CHART\": " << (context ? "created" : "refused") << "\n";
        broker.SetConnected(false);
        out << "Disconnected.\n";
        return context ? 0 : 1;
    } catch (const EBrokerError& e) {
        out << e.Message() << "\n";
        return 1;
    }
}
