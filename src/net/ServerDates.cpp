/*
 * Resolves date expressions to the server's time while asking the server as seldom as it can.
 * DateFromText works from the local clock plus a stored offset, renews that offset when it may be
 * out of date, and keeps the other answers until the next renewal. The free functions share one
 * static cache.
 */
#include "ServerDates.h"

#include "QLNet.h"

#include <cmath>

TTBDateTime TServerClockCache::AskServer(const QString& Expression, const QString& Extra) {
    TRPCArgs params{Expression};
    if (!Extra.isEmpty())
        params += Extra;
    double answer = 0;
    TryRemoteCallFloat(QStringLiteral("QLWU DT"), params, answer, false, 0);
    return answer;
}

TTBDateTime TServerClockCache::DateFromText(const QString& Text, const QString& Extra) {
    if (!SharedBroker() || !SharedBroker()->Connected())
        return 0;
    const QString expression = Text.toUpper();
    if (expression.isEmpty() || expression != expression.trimmed())
        return -1;

    const TDateTime local = FLocalClock();
    TDateTime serverNow = local + FOffset;
    // With the last reading at 10:59, a computed 11:00 asks again because the hour differs. The
    // last test catches a local clock set back within the hour.
    if (DateOfValue(serverNow) != DateOfValue(FLastServerTime) || HourOfValue(serverNow) != FLastHour ||
        FLastServerTime > serverNow) {
        const TTBDateTime now = AskServer(QStringLiteral("NOW"), Extra);
        FLastServerTime = TBDateTimeToDateTime(now);
        FOffset = FLastServerTime - local;
        FLastHour = HourOfValue(FLastServerTime);
        // An answer relative to today may be wrong after a change of date.
        FExpressions.clear();
        if (IsNowText(expression))
            return now;
        // Today is the server's today: the offset just read, not the one before it.
        serverNow = local + FOffset;
    }
    if (IsNowText(expression))
        return DateTimeToTBDateTime(serverNow);
    // The time of day is the fraction, so floor leaves the date.
    if (expression == QStringLiteral("T") || expression == QStringLiteral("TODAY"))
        return std::floor(DateTimeToTBDateTime(serverNow));
    // These move with the clock, so their answers are not kept.
    if (expression.startsWith(QStringLiteral("NOW")) || expression.startsWith(QStringLiteral("N+")) ||
        expression.startsWith(QStringLiteral("N-")))
        return AskServer(expression, Extra);

    // Extra is part of the key because it is sent along and may change the answer.
    const QString name = expression + u'/' + Extra;
    const auto cached = FExpressions.constFind(name);
    if (cached != FExpressions.cend())
        return *cached;
    const TTBDateTime answer = AskServer(expression, Extra);
    FExpressions.insert(name, answer);
    return answer;
}

namespace {

TServerClockCache& ModuleClock() {
    static TServerClockCache clock;
    return clock;
}

} // namespace

TTBDateTime ServerDateFromText(const QString& Text, const QString& Extra) {
    return ModuleClock().DateFromText(Text, Extra);
}

void ResetServerClockCache() {
    ModuleClock() = TServerClockCache();
}

TTBDateTime ServerClockNow() {
    return ServerDateFromText(QStringLiteral("NOW"), QString());
}
