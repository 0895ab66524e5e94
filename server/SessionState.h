#pragma once

#include "LiveSession.h"

#include <QString>

// What halvod knows about one connection between requests.
struct SessionState {
    bool Connected = false; // TCPConnect has been answered
    QString ClientAddress;
    QString ClientName;
    qint64 Duz = 0;         // the signed-on user; 0 until a sign-on succeeds
    // A user whose codes were right but whose verify code has expired: only "ZEP CVC" may
    // follow, and a successful change signs this user on.
    qint64 PendingDuz = 0;
    qint64 DivisionIen = 0; // the division the user works in, 0 for none
    QString Context;        // the application context last created, empty for none
    // The identity of the security token this session presented and the server verified; what a
    // bind may bind the signed-on user to.
    QString TokenSecid;
    QString TokenUpn;
    // Test fixture only (XTEST INCOMPLETE): calls still to be answered with "U411".
    int IncompleteRepliesDue = 0;
    LiveSession Live; // what belongs to this connection alone: the notes it has locked
};
