#pragma once

#include <QDateTime>

// The class library's date-time value: whole days since 30 December 1899, the fraction the time
// of day. The day count runs on through the fraction, so a moment before 1900 is its day (below
// 0) plus its time, and every value converts back to the moment it came from.
using TDateTime = double;

// By the date and the time of day the moment shows; the time zone plays no part.
TDateTime DateTimeValue(const QDateTime& Moment);
TDateTime DateValue(const QDate& Date);
// The moment in UTC, so that no daylight-saving gap can move the time of day.
QDateTime DateTimeFromValue(TDateTime Value);

// The local clock: what the program asks when it needs the time now.
TDateTime LocalNow();

// The whole day and the hour of a value (milliseconds rounded to the nearest).
double DateOfValue(TDateTime Value);
int HourOfValue(TDateTime Value);
