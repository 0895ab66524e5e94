#pragma once

#include "common/TabulonDates.h"

#include <QHash>
#include <QString>
#include <functional>

// The server's clock as the call layer sees it: an offset from the local clock, refreshed from
// "QLWU DT" at the first use, whenever the server's hour or date changes and whenever the clock
// seen locally goes back; and the date expressions the server has resolved since then.
class TServerClockCache {
public:
    using TLocalClock = std::function<TDateTime()>;

    explicit TServerClockCache(TLocalClock LocalClock = LocalNow) : FLocalClock(std::move(LocalClock)) {}

    // "NOW"/"N" and "T"/"TODAY" from the offset; "NOW..", "N+..", "N-.." always from the server;
    // anything else from the server once per refresh. -1 for an empty text or one with leading
    // or trailing blanks, 0 without a connection. Broker errors reach the caller; a server "NOW"
    // that is no full Tabulon date raises ETBDateTimeError.
    TTBDateTime DateFromText(const QString& Text, const QString& Extra);

private:
    TTBDateTime AskServer(const QString& Expression, const QString& Extra);

    TLocalClock FLocalClock;
    TDateTime FOffset = 0;             // server time minus local time, in days
    TDateTime FLastServerTime = 88.88; // a day in 1900, so that the first use refreshes
    int FLastHour = 99;                // no hour
    QHash<QString, TTBDateTime> FExpressions;
};

// With the call layer's one cache, on the local clock.
TTBDateTime ServerDateFromText(const QString& Text, const QString& Extra);
TTBDateTime ServerClockNow();
// Forgets the call layer's clock and expressions, so that the next use reads the server's clock
// afresh: for tests that set the server's clock.
void ResetServerClockCache();
