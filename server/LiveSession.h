#pragma once

#include <QtGlobal>

// The identity of one connection for what belongs to it alone: the notes it has locked. An id
// counts only while its connection lives, so a client that goes away, or a server restarted on
// the same database, leaves no lock behind that would shut everyone else out.
class LiveSession {
public:
    LiveSession();
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    qint64 Id() const { return FId; }
    static bool IsLive(qint64 id);

private:
    // Random rather than counted, so that ids of an earlier run of the server never return.
    qint64 FId;
};
