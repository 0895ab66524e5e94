// A program that holds a broker signed on to halvod through its SSH tunnel until it is ended, so
// that the tunnel tests can end it as a desktop session or a crash would. It takes quorvel's
// switches (S=, P=, SSH or PLINK, SSHUSER=, SSHPORT=, SSHPW=, read by the broker as quorvel's
// are) and CODES= with the sign-on codes. Once signed on it writes "connected" to its standard
// output and waits to be ended; a connect that fails writes the error to its error output and
// ends with 1.
#include "broker/BrokerError.h"
#include "broker/Calvane.h"

#include <QApplication>
#include <QTextStream>

namespace {

QString SwitchValue(const QStringList& Args, const QString& Name) {
    for (const QString& arg : Args)
        if (arg.startsWith(Name + u'='))
            return arg.mid(Name.size() + 1);
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    TCalvane broker(nullptr);
    broker.SetServer(SwitchValue(args, QStringLiteral("S")));
    broker.SetListenerPort(SwitchValue(args, QStringLiteral("P")).toInt());
    broker.AccessVerifyCodes = SwitchValue(args, QStringLiteral("CODES"));
    try {
        broker.SetConnected(true);
    } catch (const EBrokerError& e) {
        QTextStream(stderr) << e.Message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "connected" << Qt::endl;
    return QApplication::exec();
}
