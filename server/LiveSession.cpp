#include "LiveSession.h"

#include <QRandomGenerator>
#include <QSet>

namespace {

// Sessions share the server's one thread, so the set needs no guard.
QSet<qint64>& LiveIds() {
    static QSet<qint64> ids;
    return ids;
}

qint64 NewId() {
    qint64 id = 0;
    while (id <= 0 || LiveIds().contains(id))
        id = static_cast<qint64>(QRandomGenerator::global()->generate64() >> 1);
    return id;
}

} // namespace

LiveSession::LiveSession() : FId(NewId()) {
    LiveIds().insert(FId);
}

LiveSession::~LiveSession() {
    LiveIds().remove(FId);
}

bool LiveSession::IsLive(qint64 id) {
    return LiveIds().contains(id);
}
