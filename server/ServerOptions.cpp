/*
 * Turns the command line into the settings the server starts with. Parse takes the defaults from a
 * fresh ServerOptions and hands them to the parser, so an option left out reads back as its
 * default and needs no case of its own. The values are then checked one after another, and the
 * first wrong one throws. The token key is the one option whose file is read here.
 */
#include "ServerOptions.h"

#include "platform/Exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

namespace {

// A key others may read would let them make tokens of their own.
QByteArray ReadTokenKey(const QString& path) {
    QFile file(path);
    // Checked before the content is read. A missing file has no permission bits, so it passes this
    // test and is reported by the open below with the system's reason.
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        throw Exception(QStringLiteral("--token-key %1 may be read by others; allow its owner alone.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read the token key %1: %2").arg(path, file.errorString()));
    // Trimming keeps a line break at the end of the file out of the key. The length is counted
    // afterwards, so 31 characters and a newline are still too short.
    const QByteArray key = file.readAll().trimmed();
    if (key.size() < 32)
        throw Exception(QStringLiteral("The token key %1 needs at least 32 characters.").arg(path));
    return key;
}

} // namespace

ServerOptions ServerOptions::Parse(const QStringList& arguments) {
    ServerOptions options;
    // Needs an existing QCoreApplication, which knows the program's directory.
    options.SeedPath = QCoreApplication::applicationDirPath() + QStringLiteral("/demo/seed.json");

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The stand-in Halvo server for Quorvel."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port; 0 takes a free one."),
                                  QStringLiteral("N"), QString::number(options.Port));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("Address to listen on."),
                                     QStringLiteral("A"), options.Address.toString());
    const QCommandLineOption database(QStringLiteral("db"),
                                      QStringLiteral("SQLite file; a fresh temporary one if not given."),
                                      QStringLiteral("PATH"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Demo data for an empty database."),
                                  QStringLiteral("PATH"), options.SeedPath);
    const QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("For the broker's own tests only: answer application procedures and allow every context "
                       "without the application context. Needs --testing."));
    const QCommandLineOption testing(QStringLiteral("testing"),
                                     QStringLiteral("Add the XTEST procedures for client tests."));
    const QCommandLineOption demoUsers(QStringLiteral("demo-users"),
                                       QStringLiteral("Print the demo users of the seed with their codes, and exit."));
    const QCommandLineOption tokenKey(
        QStringLiteral("token-key"),
        QStringLiteral("File holding the key the security token service signs its assertions with."),
        QStringLiteral("PATH"));
    parser.addOptions({port, address, database, seed, open, testing, demoUsers, tokenKey});

    // Unlike process(), parse() neither prints nor exits on an error, so a wrong option can reach
    // the caller as an Exception. In return, "--help" has to be handled by hand.
    if (!parser.parse(arguments))
        throw Exception(parser.errorText());
    // showHelp ends the program, so "--help --port x" prints the usage and never gets to the port
    // check.
    if (parser.isSet(help))
        parser.showHelp();
    if (!parser.positionalArguments().isEmpty())
        throw Exception(QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    // toUInt already fails for "-1", "x" and empty text; the limit catches numbers such as 65536,
    // which the cast to 16 bits would turn into 0, a free port.
    if (!ok || portNumber > 65535)
        throw Exception(QStringLiteral("--port needs a number from 0 to 65535, not \"%1\"").arg(parser.value(port)));
    options.Port = static_cast<quint16>(portNumber);
    // Takes numeric IPv4 or IPv6 addresses only; host names are not looked up.
    if (!options.Address.setAddress(parser.value(address)))
        throw Exception(QStringLiteral("--address needs an IP address, not \"%1\"").arg(parser.value(address)));
    options.DatabasePath = parser.value(database);
    options.SeedPath = parser.value(seed);
    options.Open = parser.isSet(open);
    options.Testing = parser.isSet(testing);
    options.DemoUsers = parser.isSet(demoUsers);
    if (parser.isSet(tokenKey))
        options.TokenKey = ReadTokenKey(parser.value(tokenKey));
    // The shortcut exists for tests; it must not open a server that runs for people.
    if (options.Open && !options.Testing)
        throw Exception(QStringLiteral("--open is for tests only and needs --testing."));
    return options;
}
