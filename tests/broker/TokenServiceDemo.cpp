// The tests' token service, run beside halvod for the demo (README: "Signing on with a security
// token"): it makes its own authority and certificate, puts the authority where the client
// trusts it, and signs assertions for the users of a file with halvod's token key.
#include "TestTokenService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// One user a line: name, password, security id, user principal name, logon name, separated by
// tabs; "#" starts a comment.
QMap<QString, TTestTokenService::TPasswordUser> ReadUsers(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + Path.toStdString());
    QMap<QString, TTestTokenService::TPasswordUser> users;
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        const QStringList fields = line.split(u'\t');
        if (line.startsWith(u'#') || fields.size() != 5)
            continue;
        users[fields[0]] = {fields[1], {fields[2], fields[3], fields[4]}};
    }
    return users;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("The tests' security token service, for the demo.");
    parser.addHelpOption();
    const QCommandLineOption key("key", "The file with halvod's token key.", "PATH");
    const QCommandLineOption users("users", "The users it knows.", "PATH");
    const QCommandLineOption trust("trust", "The folder certs/CA under the client's settings root.", "DIR");
    const QCommandLineOption port("port", "Port on localhost.", "N", "9201");
    parser.addOptions({key, users, trust, port});
    parser.process(app);
    if (!parser.isSet(key) || !parser.isSet(users) || !parser.isSet(trust)) {
        QTextStream(stderr) << "needs --key, --users and --trust\n";
        return 2;
    }
    try {
        QFile keyFile(parser.value(key));
        if (!keyFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the key");
        TTestAuthority authority("Quorvel Demo Token Service CA");
        const auto identity = authority.Issue(
            "localhost", "localhost",
            "subjectAltName=DNS:localhost\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth");
        QDir().mkpath(parser.value(trust));
        const QString trusted = parser.value(trust) + "/quorvel-demo-token-service.pem";
        QFile::remove(trusted);
        QFile::copy(authority.CertificateFile(), trusted);
        TTestTokenService service(identity, authority.Certificate(), false, parser.value(port).toUShort());
        service.Key = keyFile.readAll().trimmed();
        service.Users = ReadUsers(parser.value(users));
        QTextStream(stdout) << "token service at " << service.Address() << Qt::endl;
        return app.exec();
    } catch (const std::exception& e) {
        QTextStream(stderr) << e.what() << "\n";
        return 1;
    }
}
