#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

// halvod's command line.
struct ServerOptions {
    QHostAddress Address = QHostAddress(QHostAddress::LocalHost); // loopback unless told otherwise
    quint16 Port = 9200;                                           // 0: any free port
    QString DatabasePath;                                          // empty: a fresh temporary file
    QString SeedPath;                                              // demo data for an empty database
    bool Open = false;      // test-only: application procedures and every context without a context
    bool Testing = false;   // the XTEST fixture procedures
    bool DemoUsers = false; // print the seed's users and codes, then exit
    QByteArray TokenKey;    // shared with the token service; empty: no security token is accepted

    // Arguments as the program got them, its own name first. "--help" prints the usage and exits;
    // anything wrong throws Exception.
    static ServerOptions Parse(const QStringList& arguments);
};
