/*
 * Formats times for logs with fixed separators and zero-padded fields, independent of the locale.
 * Milliseconds are padded to three digits in RowStartText and FlagStampText only.
 */
#include "LogTimeTexts.h"

namespace {

QString Two(int Value) {
    return QString::number(Value).rightJustified(2, u'0');
}

QString TwelveHourClock(const QTime& Time, const QString& Milliseconds) {
    // Hours 0 and 12 both show as 12: 00:05 starts "12:05" and ends in "a", 12:05 ends in "p".
    const int hour = Time.hour() % 12 == 0 ? 12 : Time.hour() % 12;
    return Two(hour) + u':' + Two(Time.minute()) + u':' + Two(Time.second()) + u'.' + Milliseconds + u' ' +
           (Time.hour() < 12 ? u'a' : u'p');
}

} // namespace

QString RanAtText(const QTime& Time) {
    return TwelveHourClock(Time, QString::number(Time.msec()));
}

// 61005 ms gives "00:01:01.5". The time of day wraps at 24 hours, so 25 hours reads "01:00:00.0".
QString RunTimeText(qint64 Milliseconds) {
    // Written as a time of day, as the clock that measures it would show it.
    const QTime time = QTime(0, 0).addMSecs(Milliseconds);
    return Two(time.hour()) + u':' + Two(time.minute()) + u':' + Two(time.second()) + u'.' +
           QString::number(time.msec());
}

QString RowStartText(const QTime& Time) {
    return TwelveHourClock(Time, QString::number(Time.msec()).rightJustified(3, u'0'));
}

QString FlagStampText(const QDateTime& Moment) {
    const QDate d = Moment.date();
    const QTime t = Moment.time();
    return QString::number(d.year()).rightJustified(4, u'0') + u'/' + Two(d.month()) + u'/' + Two(d.day()) + u' ' +
           Two(t.hour()) + u':' + Two(t.minute()) + u':' + Two(t.second()) + u'.' +
           QString::number(t.msec()).rightJustified(3, u'0');
}
