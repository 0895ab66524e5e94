/*
 * Supplies the date controls with the present moment, typed-text parsing and conversions, from a
 * replaceable server side and a replaceable workstation clock. Both live in function-local statics
 * that start as the program's own and are asked again on each call. While the server is not
 * connected, the present moment comes from the workstation, but typed texts are not parsed at all.
 */
#include "DateHelpers.h"

#include "net/ServerDates.h"
#include "net/QLNet.h"

#include <cmath>

namespace {

TServerDateSide CallLayerSide() {
    // The broker is looked up at each call, so this side can be built before a broker exists; none
    // counts as not connected.
    return {
        [] { return SharedBroker() && SharedBroker()->Connected(); },
        [](const QString& Text) { return ServerDateFromText(Text, QStringLiteral("TSX")); },
        [] { return ServerClockNow(); },
    };
}

TServerDateSide& Side() {
    static TServerDateSide side = CallLayerSide();
    return side;
}

std::function<TDateTime()>& Clock() {
    static std::function<TDateTime()> clock = LocalNow;
    return clock;
}

} // namespace

TServerDateSide SetServerDateSide(TServerDateSide NewSide) {
    // One empty function replaces the whole side, since calling an empty std::function throws.
    if (!NewSide.Connected || !NewSide.DateFromText || !NewSide.Now)
        NewSide = CallLayerSide();
    return std::exchange(Side(), std::move(NewSide));
}

std::function<TDateTime()> SetWorkstationClock(std::function<TDateTime()> NewClock) {
    if (!NewClock)
        NewClock = LocalNow;
    return std::exchange(Clock(), std::move(NewClock));
}

bool ServerConnected() {
    return Side().Connected();
}

TDateTime WorkstationNow() {
    return Clock()();
}

TTBDateTime ServerNow() {
    return ServerConnected() ? Side().Now() : DateTimeToTBDateTime(WorkstationNow());
}

TDateTime ServerNowDateTime() {
    return TBDateToDateTimeOrZero(ServerNow());
}

TDateTime ServerToday() {
    return std::floor(ServerNowDateTime());
}

TTBDateTime ParseDateText(const QString& Text) {
    return ServerConnected() ? Side().DateFromText(Text) : 0;
}

QString RelativeDateText(TDateTime X) {
    // Whole days between the two day starts, so the time of X does not count: two days ahead at
    // 18:00 is still "T+2". A negative number brings its own minus sign.
    const auto days = static_cast<qint64>(std::floor(X) - ServerToday());
    QString text = QStringLiteral("T");
    if (days > 0)
        text += u'+' + QString::number(days);
    else if (days < 0)
        text += QString::number(days);
    const QDateTime moment = DateTimeFromValue(X);
    const QString time = QStringLiteral("@%1:%2")
                             .arg(moment.time().hour(), 2, 10, QChar(u'0'))
                             .arg(moment.time().minute(), 2, 10, QChar(u'0'));
    if (time != QStringLiteral("@00:00"))
        text += time;
    return text;
}

bool HasTimePart(TTBDateTime Value) {
    return Value - std::floor(Value) != 0;
}

// Only the date error becomes 0; other exceptions pass through.
TDateTime TBDateToDateTimeOrZero(TTBDateTime Value) {
    try {
        return TBDateTimeToDateTime(Value);
    } catch (const ETBDateTimeError&) {
        return 0;
    }
}

QString FormatDateTimeValue(const QString& Pattern, TDateTime Value) {
    return FormatTBDateTime(Pattern, DateTimeToTBDateTime(Value));
}
