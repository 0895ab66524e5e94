/*
 * Turns a date expression into a number whose digits are the year less 1700, the month and the
 * day, with the time after a point, and reads such a number back into a QDateTime. The expression
 * is trimmed and uppercased first, because the patterns match capitals only. Forms of NOW are
 * tried first, then a number with its own time, then a date with an optional time after "@". A
 * refusal travels up as an empty optional and becomes "-1" only at the end. The clock is not read
 * here: relative forms count from the moment the caller passes in.
 */
#include "TabulonDateGrammar.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kYearBase = 1700;
// Midnight is hour 24, which survives as ".24" in the text; a time of 0 would lose all its digits
// there.
constexpr int kMidnight = 240000;

// A resolved date: month or day 0 for an imprecise one, the time as HHMMSS when there is one.
struct TTabulonDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    std::optional<int> Time;
    bool Exact() const { return Month != 0 && Day != 0; }
};

// Each pattern is compiled once per thread: compiling it at every match made the grammar slow.
QRegularExpressionMatch Match(const QString& Pattern, const QString& Text) {
    thread_local QHash<QString, QRegularExpression> compiled;
    auto it = compiled.constFind(Pattern);
    // The non-capturing group anchors a pattern's alternatives as a whole and leaves its capture
    // numbers unchanged.
    if (it == compiled.constEnd())
        it = compiled.insert(Pattern, QRegularExpression(QStringLiteral("^(?:") + Pattern + QStringLiteral(")$")));
    return it->match(Text);
}

// A year before 1800 would make a number of fewer than seven digits, which no client reads.
bool IsValidDate(int Year, int Month, int Day) {
    if (Year < kYearBase + 100 || Year > kYearBase + 999 || Month < 0 || Month > 12 || Day < 0 || Day > 31)
        return false;
    // Precision is lost from the right only: 3250000 and 3250300 are valid, 3250015 is not.
    if (Month == 0)
        return Day == 0;
    return Day == 0 || QDate(Year, Month, Day).isValid();
}

// Hour 24 is accepted only as exactly 24:00:00.
bool IsValidTime(int Hour, int Minute, int Second) {
    if (Hour == 24)
        return Minute == 0 && Second == 0;
    return Hour >= 0 && Hour < 24 && Minute >= 0 && Minute < 60 && Second >= 0 && Second < 60;
}

TTabulonDate OfMoment(const QDateTime& Moment, bool WithTime) {
    const QDate d = Moment.date();
    const QTime t = Moment.time();
    TTabulonDate date{d.year(), d.month(), d.day(), {}};
    if (WithTime)
        date.Time = t.hour() * 10000 + t.minute() * 100 + t.second();
    return date;
}

// A two-digit year is the one nearest to the present that lies at most 20 years ahead.
int FullYear(const QString& Digits, const QDateTime& Now) {
    const int year = Digits.toInt();
    if (Digits.size() > 2)
        return year;
    // In 2025, "45" becomes 2045 and stays, while "46" becomes 2046, more than 20 years ahead, and
    // falls back to 1946.
    int full = Now.date().year() / 100 * 100 + year;
    if (full > Now.date().year() + 20)
        full -= 100;
    return full;
}

// Expects capitals. Three letters already tell the months apart, so the first match is the only
// one; 0 means no such month.
int MonthOfName(const QString& Name) {
    static const QStringList names = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    if (Name.size() < 3)
        return 0;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].startsWith(Name))
            return i + 1;
    return 0;
}

// "+3", "-2W": the signed count and its unit letter ("" for the default).
bool ReadOffset(const QString& Text, const QString& Units, int& Count, QString& Unit) {
    if (Text.isEmpty()) {
        Count = 0;
        Unit.clear();
        return true;
    }
    // Units goes into a character class, so its characters are alternatives: "-2W" gives -2 and
    // "W". The limit of five digits keeps the count well within an int.
    const auto m = Match(QStringLiteral("([+-])(\\d{1,5})([") + Units + QStringLiteral("]?)"), Text);
    if (!m.hasMatch())
        return false;
    Count = m.captured(2).toInt() * (m.captured(1) == u'-' ? -1 : 1);
    Unit = m.captured(3);
    return true;
}

// An offset far enough runs out of the years a Tabulon number holds.
std::optional<TTabulonDate> InRange(const TTabulonDate& Date) {
    return IsValidDate(Date.Year, Date.Month, Date.Day) ? std::optional(Date) : std::nullopt;
}

std::optional<TTabulonDate> Today(const QString& Offset, const QDateTime& Now) {
    int count = 0;
    QString unit;
    if (!ReadOffset(Offset, QStringLiteral("DWM"), count, unit))
        return {};
    // An offset without a unit counts days. Adding months keeps to the end of a shorter month: 31
    // January 2025 plus "1M" is 28 February.
    QDate date = Now.date();
    if (unit == u'W')
        date = date.addDays(7LL * count);
    else if (unit == u'M')
        date = date.addMonths(count);
    else
        date = date.addDays(count);
    return InRange(OfMoment(QDateTime(date, QTime(0, 0)), false));
}

std::optional<TTabulonDate> NowFrom(const QString& Offset, const QDateTime& Now) {
    int count = 0;
    QString unit;
    if (!ReadOffset(Offset, QStringLiteral("DWH'"), count, unit))
        return {};
    // The offset applies to the full moment, so it can change the date: "N+3H" at 22:30 gives
    // 01:30 on the next day.
    QDateTime moment = Now;
    if (unit == u'H')
        moment = moment.addSecs(3600LL * count);
    else if (unit == u'\'')
        moment = moment.addSecs(60LL * count);
    else
        moment = moment.addDays(unit == u'W' ? 7LL * count : count);
    return InRange(OfMoment(moment, true));
}

std::optional<int> ReadTime(const QString& Text) {
    if (Text == QStringLiteral("NOON"))
        return 120000;
    if (Text == QStringLiteral("MID") || Text == QStringLiteral("MIDNIGHT"))
        return kMidnight;
    // With a colon the hour may have one digit, as in "9:30". Without one, the time needs four or
    // six digits, or is an hour alone; "930" is refused as ambiguous in length.
    QRegularExpressionMatch m = Match(QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?"), Text);
    if (!m.hasMatch())
        m = Match(QStringLiteral("(\\d{2})(\\d{2})(\\d{2})?|(\\d{1,2})"), Text);
    if (!m.hasMatch())
        return {};
    // Group 4 is the hour standing alone. Groups that took no part are empty and read as 0, so "9"
    // is 09:00:00.
    const int hour = m.captured(4).isEmpty() ? m.captured(1).toInt() : m.captured(4).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).toInt();
    if (!IsValidTime(hour, minute, second))
        return {};
    return hour * 10000 + minute * 100 + second;
}

std::optional<TTabulonDate> Checked(int Year, int Month, int Day) {
    if (!IsValidDate(Year, Month, Day))
        return {};
    return TTabulonDate{Year, Month, Day, {}};
}

// Every form but NOW: a date, perhaps imprecise, without its time.
std::optional<TTabulonDate> ReadDate(const QString& Text, const QDateTime& Now) {
    // Whatever follows the sign is left to ReadOffset, so a bad offset refuses the expression
    // without trying the other forms.
    QRegularExpressionMatch m = Match(QStringLiteral("(T|TODAY)([+-].*)?"), Text);
    if (m.hasMatch())
        return Today(m.captured(2), Now);
    // "3250314" is 14 March 2025. Zeros for the day, or for month and day, pass here as an
    // imprecise date.
    m = Match(QStringLiteral("(\\d{3})(\\d{2})(\\d{2})"), Text);
    if (m.hasMatch())
        return Checked(kYearBase + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The month comes first, and a missing year is the current one. This form must be exact, so
    // "3/0/2025" is refused.
    m = Match(QStringLiteral("(\\d{1,2})/(\\d{1,2})(?:/(\\d{2}|\\d{4}))?"), Text);
    if (m.hasMatch()) {
        const int year = m.captured(3).isEmpty() ? Now.date().year() : FullYear(m.captured(3), Now);
        const auto date = Checked(year, m.captured(1).toInt(), m.captured(2).toInt());
        return date && date->Exact() ? date : std::nullopt;
    }
    m = Match(QStringLiteral("([A-Z]{3,9})(?:\\s+(\\d{1,2}))?(?:\\s*,\\s*|\\s+)(\\d{4}|\\d{2})"), Text);
    if (m.hasMatch()) {
        const int month = MonthOfName(m.captured(1));
        const auto date = Checked(FullYear(m.captured(3), Now), month, m.captured(2).toInt());
        // An unknown name has month 0, which Checked would accept as a bare year, so it is refused
        // here. A missing day also reads as 0, so the captured text tells "MAR 2025", which is
        // allowed, from "MAR 0, 2025", which is not.
        return month != 0 && (m.captured(2).isEmpty() || (date && date->Day != 0)) ? date : std::nullopt;
    }
    m = Match(QStringLiteral("\\d{4}"), Text);
    if (m.hasMatch())
        return Checked(Text.toInt(), 0, 0);
    return {};
}

std::optional<TTabulonDate> Resolve(const QString& Expression, const QDateTime& Now) {
    // The N must end the text or be followed by a sign, so "NOV 2025" goes on to the month names.
    const QRegularExpressionMatch now = Match(QStringLiteral("(N|NOW)([+-].*)?"), Expression);
    if (now.hasMatch())
        return NowFrom(now.captured(2), Now);
    // A Tabulon number brings its own time after the ".".
    const QRegularExpressionMatch number = Match(QStringLiteral("(\\d{7})\\.(\\d{1,6})"), Expression);
    if (number.hasMatch()) {
        auto date = ReadDate(number.captured(1), Now);
        // Trailing zeros may be left off the fraction, so it is padded on the right: ".093" is
        // 093000, or 09:30.
        const QString digits = number.captured(2).leftJustified(6, u'0');
        if (!date || !IsValidTime(digits.left(2).toInt(), digits.mid(2, 2).toInt(), digits.mid(4).toInt()))
            return {};
        date->Time = digits.toInt();
        return date->Exact() ? date : std::nullopt;
    }
    const QStringList parts = Expression.split(u'@');
    if (parts.size() > 2)
        return {};
    // Without "@" an imprecise date is returned as it is; with a time it must have both month and
    // day.
    auto date = ReadDate(parts[0].trimmed(), Now);
    if (!date || parts.size() == 1)
        return date;
    const std::optional<int> time = ReadTime(parts[1].trimmed());
    if (!time || !date->Exact())
        return {};
    date->Time = time;
    return date;
}

QString TabulonText(const TTabulonDate& Date) {
    QString text = QString::asprintf("%03d%02d%02d", Date.Year - kYearBase, Date.Month, Date.Day);
    if (Date.Time) {
        // Padding to six digits keeps the leading zero of an early hour: 09:30 is "093000", cut to
        // "093", and the text ends as "3250314.093".
        QString time = QString::asprintf("%06d", *Date.Time);
        while (time.endsWith(u'0'))
            time.chop(1);
        if (!time.isEmpty())
            text += u'.' + time;
    }
    return text;
}

} // namespace

QString ResolveDateExpression(const QString& Expression, const QString& Flags, const QDateTime& Now) {
    const std::optional<TTabulonDate> date = Resolve(Expression.trimmed().toUpper(), Now);
    // The X flag demands an exact date, so "2025" gives "-1" with it and "3250000" without.
    if (!date || (Flags.toUpper().contains(u'X') && !date->Exact()))
        return QStringLiteral("-1");
    return TabulonText(*date);
}

// The reverse of TabulonText for numbers that carry a time: "3250314.093" is 09:30 on 14 March
// 2025, in local time. A number without a fraction gives nothing.
std::optional<QDateTime> TabulonMoment(const QString& Text) {
    const QRegularExpressionMatch m = Match(QStringLiteral("(\\d{3})(\\d{2})(\\d{2})\\.(\\d{1,6})"), Text);
    if (!m.hasMatch())
        return {};
    const QString time = m.captured(4).leftJustified(6, u'0');
    const QDateTime moment(QDate(kYearBase + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                           QTime(time.left(2).toInt(), time.mid(2, 2).toInt(), time.mid(4).toInt()));
    // A zero month or day makes no valid QDate, so imprecise dates end here.
    if (!moment.isValid())
        return {};
    return moment;
}
