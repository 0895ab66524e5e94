/*
 * Converts between calendar moments and a count of days held in a double. Values are built by
 * adding the day's share of milliseconds to the day number, and taken apart again through Split,
 * so the date, the hour and the full moment agree on rounding.
 */
#include "DateTimeValue.h"

#include <cmath>

namespace {

constexpr qint64 kMsPerDay = 86400000;

const QDate& DayZero() {
    static const QDate day(1899, 12, 30);
    return day;
}

// Rounded to the millisecond first: a fraction computed for 14:31:00.000 may fall a hair short
// of it, and truncating would give 14:30:59.
void Split(TDateTime Value, qint64& Days, qint64& Ms) {
    // Floor, not truncation, keeps the time of day positive before day zero: -0.25 is day -1 at
    // 18:00.
    const double whole = std::floor(Value);
    Days = static_cast<qint64>(whole);
    Ms = std::llround((Value - whole) * kMsPerDay);
    // Rounding can reach a full day, as for 0.99999999999, which then becomes day 1 at 0 ms.
    if (Ms >= kMsPerDay) {
        ++Days;
        Ms -= kMsPerDay;
    }
}

} // namespace

TDateTime DateTimeValue(const QDateTime& Moment) {
    return DateValue(Moment.date()) + static_cast<double>(Moment.time().msecsSinceStartOfDay()) / kMsPerDay;
}

TDateTime DateValue(const QDate& Date) {
    return static_cast<double>(Date.toJulianDay() - DayZero().toJulianDay());
}

QDateTime DateTimeFromValue(TDateTime Value) {
    qint64 days = 0, ms = 0;
    Split(Value, days, ms);
    return QDateTime(DayZero().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

TDateTime LocalNow() {
    return DateTimeValue(QDateTime::currentDateTime());
}

double DateOfValue(TDateTime Value) {
    qint64 days = 0, ms = 0;
    Split(Value, days, ms);
    return static_cast<double>(days);
}

int HourOfValue(TDateTime Value) {
    qint64 days = 0, ms = 0;
    Split(Value, days, ms);
    return static_cast<int>(ms / 3600000);
}
