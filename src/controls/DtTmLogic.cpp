/*
 * Builds the hour and minute rows of the date/time dialog, turns picked rows into time texts, and
 * works out what a date range permits. RowNumber reads back the numbers that the row builders
 * write, and the TimeFor functions combine them into the field's text. Midnight is kept out of
 * that text by moving 00:00 to 00:01.
 */
#include "DtTmLogic.h"

#include "DateHelpers.h"

#include <cmath>

namespace {

QString TwoDigits(int Value) {
    return QStringLiteral("%1").arg(Value, 2, 10, QChar(u'0'));
}

} // namespace

std::optional<QTime> ReadTimeText(const QString& Text) {
    const QString trimmed = Text.trimmed();
    // The first format that fits the whole text wins; trimming matters because TimeForHourMinute
    // ends its text with a space.
    for (const char* format : {"H:mm", "HH:mm", "H:mm:ss", "HH:mm:ss"}) {
        const QTime time = QTime::fromString(trimmed, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

bool IsMidnightText(const QString& Text) {
    const QString trimmed = Text.trimmed();
    return trimmed == QStringLiteral("00:00") || trimmed == QStringLiteral("0:00") ||
           trimmed == QStringLiteral("00:00:00") || trimmed == QStringLiteral("0:00:00");
}

QStringList HourRows() {
    QStringList rows;
    for (int hour = 0; hour < 24; ++hour)
        rows += hour < 10 ? QStringLiteral("  ") + QString::number(hour)
                          : hour == 12 ? QStringLiteral("12 --") : QString::number(hour);
    return rows;
}

QStringList MinuteRows() {
    QStringList rows;
    // Twelve rows from :00 to :55, with the quarter hours marked by dashes.
    for (int minute = 0; minute < 60; minute += 5)
        rows += u':' + TwoDigits(minute) + (minute % 15 == 0 ? QStringLiteral(" --") : QString());
    return rows;
}

QString FirstMinuteRow(int Hour) {
    return Hour == 0 ? QStringLiteral(":01  --") : QStringLiteral(":00  --");
}

// All digits are joined into one number, so a row may hold only one; a row without digits gives 0.
int RowNumber(const QString& Row) {
    QString digits;
    for (const QChar c : Row)
        if (c.isDigit())
            digits += c;
    return digits.toInt();
}

QString RangeCaptionSuffix(const TDateRange& Range) {
    if (!Range.HasLimit())
        return {};
    const QString pattern = QStringLiteral("mmm dd,YY@hh:nn");
    // An open maximum is recognised by exact equality, so it must have been filled with this very
    // constant beforehand.
    if (Range.MaxDate() != LastRepresentableDay)
        return QStringLiteral(" between ") + FormatDateTimeValue(pattern + u' ', Range.MinDate()) +
               QStringLiteral(" and ") + FormatDateTimeValue(pattern, Range.MaxDate());
    return QStringLiteral(" greater than ") + FormatDateTimeValue(pattern + u' ', Range.MinDate());
}

TRangeButtons RangeButtons(const TDateRange& Range, const QDate& Shown, TDateTime WorkstationNow,
                           TDateTime ServerToday) {
    TRangeButtons buttons;
    if (!Range.HasLimit())
        return buttons;
    buttons.Now = Range.IsBetweenMinAndMax(WorkstationNow);
    buttons.Today = Range.IsBetweenMinAndMax(ServerToday);
    // A day is 1.0, so a minute is 1/1440: the moment tested is 23:59 of the day shown.
    buttons.Midnight = Range.IsBetweenMinAndMax(DateValue(Shown.addDays(1)) - 1.0 / (24 * 60));
    if (Shown.isValid()) {
        const QDate first(Shown.year(), Shown.month(), 1);
        // With May shown, a minimum of April 30 leaves the previous month open and one of May 1
        // closes it.
        buttons.PrevMonth = Range.MinDate() < DateValue(first);
        buttons.NextMonth = Range.MaxDate() > DateValue(first.addMonths(1).addDays(-1));
    }
    return buttons;
}

QString TimeForHour(int Hour, const QString& CurrentText) {
    const int colon = CurrentText.indexOf(u':');
    // Everything after the first colon is kept, seconds too: hour 14 with "9:45:10" gives
    // "14:45:10".
    QString minutes = colon < 0 ? QStringLiteral("00") : CurrentText.mid(colon + 1).trimmed();
    // The 01 of "00:01" only stands in for midnight, so a later hour starts at 00: hour 9 gives
    // "09:00".
    if (CurrentText.trimmed() == QStringLiteral("00:01") && Hour > 0)
        minutes = QStringLiteral("00");
    const QString text = TwoDigits(Hour) + u':' + minutes;
    return text == QStringLiteral("00:00") ? QStringLiteral("00:01") : text;
}

QString TimeForHourMinute(int Hour, int Minute) {
    if (Hour == 0 && Minute == 0)
        Minute = 1;
    return TwoDigits(Hour) + u':' + TwoDigits(Minute) + u' ';
}
