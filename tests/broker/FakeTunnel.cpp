// Stands in for ssh and plink in the tunnel tests: it takes their "-L bind:port:host:hostport"
// argument, listens where the real client would, and relays every connection to host:hostport
// in the clear. It never reaches any SSH server and ignores every other argument. With
// FAKE_TUNNEL_REPORT set it first writes there who it is and what it was given: "pid:" and its
// process id, "arg:" and each argument, and for "-pwfile" the file's "permissions:" (hex) and
// "password:" (its first line).
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

namespace {

struct Forward {
    QString BindHost;
    quint16 Port = 0;
    QString Host;
    quint16 HostPort = 0;
};

bool ParseForward(const QStringList& args, Forward& forward) {
    static const QRegularExpression spec(QStringLiteral("^([^:]+):(\\d+):(\\[[^\\]]+\\]|[^:]+):(\\d+)$"));
    const qsizetype at = args.indexOf(QStringLiteral("-L"));
    if (at < 0 || at + 1 >= args.size())
        return false;
    const QRegularExpressionMatch match = spec.match(args[at + 1]);
    if (!match.hasMatch())
        return false;
    forward = {match.captured(1), match.captured(2).toUShort(), match.captured(3).remove(u'[').remove(u']'),
               match.captured(4).toUShort()};
    return true;
}

void Report(const QStringList& args, const QString& path) {
    QFile report(path);
    if (!report.open(QIODevice::WriteOnly))
        return;
    QTextStream out(&report);
    out << "pid:" << QCoreApplication::applicationPid() << "\n";
    for (const QString& arg : args.mid(1))
        out << "arg:" << arg << "\n";
    const qsizetype at = args.indexOf(QStringLiteral("-pwfile"));
    if (at < 0 || at + 1 >= args.size())
        return;
    QFile password(args[at + 1]);
    out << "permissions:" << Qt::hex << static_cast<int>(password.permissions()) << "\n";
    if (password.open(QIODevice::ReadOnly))
        out << "password:" << QString::fromUtf8(password.readLine()).trimmed() << "\n";
}

void Relay(QTcpSocket* from, QTcpSocket* to) {
    QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
    QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet("FAKE_TUNNEL_REPORT"))
        Report(application.arguments(), qEnvironmentVariable("FAKE_TUNNEL_REPORT"));
    Forward forward;
    if (!ParseForward(application.arguments(), forward)) {
        QTextStream(stderr) << "fake tunnel: no -L bind:port:host:hostport\n";
        return 2;
    }
    QTcpServer server;
    if (!server.listen(QHostAddress(forward.BindHost), forward.Port)) {
        QTextStream(stderr) << "fake tunnel: " << server.errorString() << "\n";
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* local = server.nextPendingConnection()) {
            auto* remote = new QTcpSocket(local);
            Relay(local, remote);
            Relay(remote, local);
            QObject::connect(local, &QTcpSocket::disconnected, local, &QObject::deleteLater);
            // A listener that cannot be reached ends the client's connection, as the SSH client does.
            QObject::connect(remote, &QTcpSocket::errorOccurred, local, [local] { local->disconnectFromHost(); });
            remote->connectToHost(forward.Host, forward.HostPort);
        }
    });
    return QCoreApplication::exec();
}
