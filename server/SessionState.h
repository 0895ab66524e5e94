#pragma once

#include <QString>

// What halvod knows about one connection between requests.
struct SessionState {
    bool Connected = false; // TCPConnect has been answered
    QString ClientAddress;
    QString ClientName;
    qint64 Duz = 0;         // the signed-on user; 0 until a sign-on succeeds
    QString Context;        // the application context last created, empty for none
    // Test fixture only (XTEST INCOMPLETE): calls still to be answered with "U411".
    int IncompleteRepliesDue = 0;
};
