/*
 * Keeps a year, month and day that may be partly missing, and converts them to and from
 * seven-digit dates and display texts. The setters check each part against the larger ones already
 * set, so a full date has to be set as year, month, day. ApplyRules then clears or lowers whatever
 * no longer fits.
 */
#include "DateParts.h"

#include "common/TabulonDates.h"

#include <QLocale>
#include <cmath>

int TDateParts::DaysInMonth(int Year, int Month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Year < 1 || Month < 1 || Month > 12)
        return 0;
    // Century years are leap only when divisible by 400: 2000 has a February 29, 1900 has not.
    const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Month == 2 && leap ? 29 : Days[Month - 1];
}

void TDateParts::SetYear(int Value) {
    FYear = Value >= MinYear && Value <= MaxYear ? Value : 0;
    ApplyRules();
}

void TDateParts::SetMonth(int Value) {
    FMonth = Value >= 0 && Value <= 12 ? Value : 0;
    ApplyRules();
}

void TDateParts::SetDay(int Value) {
    // Without a year or month the length is 0, so only day 0 is accepted.
    FDay = Value >= 0 && Value <= DaysInMonth(FYear, FMonth) ? Value : 0;
}

void TDateParts::ApplyRules() {
    if (FYear == 0)
        FMonth = 0;
    if (FMonth == 0)
        FDay = 0;
    // Moving January 31, 2023 to February leaves day 28; going back to January does not restore
    // 31.
    FDay = std::min(FDay, DaysInMonth(FYear, FMonth));
}

double TDateParts::TBDate() const {
    // May 1, 2023 gives 20230000 + 500 + 1 - 17000000 = 3230501.
    return FYear >= MinYear ? FYear * 10000.0 + FMonth * 100 + FDay - 17000000 : 0;
}

void TDateParts::SetTBDate(double Value) {
    if (Value == 0) {
        FYear = 0;
        FMonth = 0;
        ApplyRules();
        return;
    }
    const auto date = static_cast<qint64>(std::trunc(Value));
    // A value of another length, such as -1, leaves the parts as they were.
    if (QString::number(date).size() != 7)
        return;
    FYear = 0;
    FMonth = 0;
    FDay = 0;
    // 3230501 splits into 323 + 1700 = 2023, then 5, then 1.
    SetYear(static_cast<int>(date / 10000 + 1700));
    SetMonth(static_cast<int>(date / 100 % 100));
    SetDay(static_cast<int>(date % 100));
}

QString TDateParts::DateText(bool LongMonths) const {
    if (FYear == 0)
        return {};
    QString text;
    if (FMonth > 0) {
        text = QLocale().monthName(FMonth, LongMonths ? QLocale::LongFormat : QLocale::ShortFormat);
        if (FDay > 0)
            text += u' ' + QString::number(FDay);
        text += QStringLiteral(", ");
    }
    return text + QString::number(FYear);
}

QString TDateParts::Text(bool LongMonths) const {
    const double date = TBDate();
    const QString digits = QString::number(static_cast<qint64>(date));
    if (date == 0 || digits.size() < 7)
        return {};
    const QString month = LongMonths ? QStringLiteral("mmmm") : QStringLiteral("mmm");
    QString pattern = QStringLiteral("yyyy");
    if (FMonth > 0)
        pattern = month + (FDay > 0 ? QStringLiteral(" D, YYYY") : QStringLiteral(", YYYY"));
    return FormatTBDateTimeStr(pattern, digits);
}

TDateParts TDateParts::CompletedFor(const QDate& Today) const {
    TDateParts parts = *this;
    if (parts.FYear == 0)
        parts.FYear = Today.year();
    // With today May 17, 2023, a missing date or "May 2023" becomes May 17, while "March 2023"
    // falls through to March 1 and "2021" to January 1, 2021.
    if (parts.FYear == Today.year() && parts.FDay == 0 && (parts.FMonth == 0 || parts.FMonth == Today.month())) {
        parts.FMonth = Today.month();
        parts.FDay = Today.day();
    }
    if (parts.FMonth == 0)
        parts.FMonth = 1;
    if (parts.FDay == 0)
        parts.FDay = 1;
    return parts;
}
