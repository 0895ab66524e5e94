#pragma once

#include <QDate>
#include <QString>

// A possibly imprecise date in parts: a year (1800 to 2200), a month and a day, each 0 when
// missing. A month needs a year and a day needs a month; a day never exceeds its month.
class TDateParts {
public:
    static constexpr int MinYear = 1800;
    static constexpr int MaxYear = 2200;

    // 0 for a year below 1 or a month below 1.
    static int DaysInMonth(int Year, int Month);

    int Year() const { return FYear; }
    int Month() const { return FMonth; }
    int Day() const { return FDay; }
    // Outside 1800..2200 the year is 0; without a year there is no month.
    void SetYear(int Value);
    // Outside 0..12 the month is 0.
    void SetMonth(int Value);
    // A day beyond the month's length is 0.
    void SetDay(int Value);
    // The rules that hold between the parts: no year clears the month, no month the day, and a
    // day is lowered to the month's length.
    void ApplyRules();

    // YYYMMDD of the parts, 0 before 1800; a missing month or day is 00.
    double TBDate() const;
    // Only a date part of seven digits is taken; 0 clears year and month.
    void SetTBDate(double Value);

    // "May 1, 2023", "May, 2023" or "2023" in the locale's month names; empty without a year.
    QString DateText(bool LongMonths) const;
    // The same three forms in the fixed month names of Tabulon dates; empty without a year.
    QString Text(bool LongMonths) const;

    // The parts the date dialog starts from: the missing ones completed from Today.
    TDateParts CompletedFor(const QDate& Today) const;

    bool operator==(const TDateParts& Other) const = default;

private:
    int FYear = 0;
    int FMonth = 0;
    int FDay = 0;
};
