#pragma once

#include "DateRange.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

// The rules of the date/time dialog that need no window.

// The last day a date-time can hold: a range's open maximum while the dialog runs.
constexpr double LastRepresentableDay = 2958465.99999;

// A time as H:mm, HH:mm, H:mm:ss or HH:mm:ss after trimming, whatever the locale.
std::optional<QTime> ReadTimeText(const QString& Text);
// "00:00", "0:00", "00:00:00" or "0:00:00" (trimmed): a time 0 cannot be sent, so 00:01.
bool IsMidnightText(const QString& Text);

QStringList HourRows();
QStringList MinuteRows();
// Row 0 of the minute list once an hour is picked: 00:00 is no time, so hour 0 starts at :01.
QString FirstMinuteRow(int Hour);
// The number a row shows: its digits ("12 --" is 12, ":05" is 5).
int RowNumber(const QString& Row);

// " between <min> and <max>" or " greater than <min> " for a range whose open maximum has
// been completed; empty without a limit.
QString RangeCaptionSuffix(const TDateRange& Range);

// Which buttons a range leaves enabled.
struct TRangeButtons {
    bool Now = true;
    bool Today = true;
    bool Midnight = true;
    bool PrevMonth = true;
    bool NextMonth = true;
};
// For the day Shown, with the workstation's present moment and the server's today.
TRangeButtons RangeButtons(const TDateRange& Range, const QDate& Shown, TDateTime WorkstationNow,
                           TDateTime ServerToday);

// The time field's text after an hour row is picked with no minute picked: the minutes of the
// current text (00 when it has none, or when it was 00:01 and a later hour is picked); 00:00
// becomes 00:01.
QString TimeForHour(int Hour, const QString& CurrentText);
// The time field's text for an hour and minute picked: hour 0 with minute 0 becomes minute 1.
QString TimeForHourMinute(int Hour, int Minute);
