/*
 * Converts between date values and packed date numbers, and prints the latter by a pattern.
 * Numbers are read through FixedText, and their fields are cut out as characters at fixed
 * positions, which avoids the rounding errors of taking a binary fraction apart by arithmetic.
 * Text enters through IsTBDateTime; what it refuses becomes -1 in MakeTBDateTime, which
 * FormatTBDateTime turns into "", and FormatDatePieces takes that as no date. Only
 * TBDateTimeToDateTime raises an error for a malformed date part.
 */
#include "TabulonDates.h"

#include "Pieces.h"
#include "TextHelpers.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace {

constexpr int kYearBase = 1700;

const QStringList& ShortMonthNames() {
    static const QStringList names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names;
}

const QStringList& LongMonthNames() {
    static const QStringList names = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
    return names;
}

// Fixed notation with 6 decimals; QString::number always writes "." whatever the locale.
QString FixedText(TTBDateTime Value) {
    // Six decimals hold HHMMSS and bring back dropped zeros: 3141001.143 becomes "3141001.143000".
    return QString::number(Value, 'f', 6);
}

// The number in Text at the 1-based position, 0 when those characters are no number.
int NumberAt(const QString& Text, int Position, int Count) {
    bool ok = false;
    const int value = Text.mid(Position - 1, Count).toInt(&ok);
    return ok ? value : 0;
}

bool IsAsciiDigit(QChar C) {
    // QChar::isDigit would also accept the digits of other scripts.
    return C >= u'0' && C <= u'9';
}

// Year is the full year; the other fields are as written in the number, unchecked, so a month may
// be 0 or 13.
struct TTBParts {
    int Year, Month, Day, Hour, Minute, Second;
};

QString TwoDigits(int Value) {
    return QString::number(Value).rightJustified(2, u'0');
}

// The text of one run of a pattern letter (Letter in lower case).
QString RunText(QChar Letter, int Length, const TTBParts& P) {
    const auto numberOrTwoDigits = [&](int Value) {
        return Length == 1 ? QString::number(Value) : Length == 2 ? TwoDigits(Value) : QString();
    };
    switch (Letter.unicode()) {
    case u'd':
        return P.Day == 0 ? QString() : numberOrTwoDigits(P.Day);
    case u'm':
        if (P.Month == 0)
            return {};
        if (Length <= 2)
            return numberOrTwoDigits(P.Month);
        // Month 13 would run past the twelve names; the numeric forms above still print it.
        if (P.Month > 12 || Length > 4)
            return {};
        return (Length == 3 ? ShortMonthNames() : LongMonthNames()).at(P.Month - 1);
    case u'y':
        // Three digits plus 1700 give 1700 to 2699, so the text has four digits and its last two
        // start at offset 2.
        return Length == 2 ? QString::number(P.Year).mid(2, 2) : Length == 4 ? QString::number(P.Year) : QString();
    case u'h':
        return numberOrTwoDigits(P.Hour);
    case u'n':
        return numberOrTwoDigits(P.Minute);
    case u's':
        return numberOrTwoDigits(P.Second);
    default:
        return {};
    }
}

bool IsPatternLetter(QChar C) {
    return QStringLiteral("dmyhns").contains(C.toLower());
}

} // namespace

TTBDateTime DateTimeToTBDateTime(TDateTime Value) {
    const QDateTime moment = DateTimeFromValue(Value);
    const QDate d = moment.date();
    const QTime t = moment.time();
    // 5 March 2020, 09:07:30 gives 320 * 10000 + 3 * 100 + 5 = 3200305, plus 90730 / 1000000 =
    // 0.09073. Midnight adds nothing and so looks like a date without a time.
    return (d.year() - kYearBase) * 10000.0 + d.month() * 100 + d.day() +
           (t.hour() * 10000 + t.minute() * 100 + t.second()) / 1000000.0;
}

TDateTime TBDateTimeToDateTime(TTBDateTime Value) {
    const QString fixed = FixedText(Value);
    const QString dateText = fixed.section(u'.', 0, 0);
    QString timeText = fixed.section(u'.', 1, 1) + QStringLiteral("000000");
    // The positions below hold only for seven digits. A year before 1800 fails here: 1 January
    // 1799 is 990101, six digits.
    if (dateText.size() != 7)
        throw ETBDateTimeError();
    // QTime has no hour 24, and the time would be lost as invalid. Only the first six digits are
    // read.
    if (timeText.startsWith(QStringLiteral("24")))
        timeText = QStringLiteral("23595959");

    const QDate date(NumberAt(dateText, 1, 3) + kYearBase, NumberAt(dateText, 4, 2), NumberAt(dateText, 6, 2));
    // QDate refuses month or day 00, so 3140000.12 gives 0 + 0.5, noon without a date.
    const double datePart = date.isValid() ? DateValue(date) : 0.0;
    const QTime time(NumberAt(timeText, 1, 2), NumberAt(timeText, 3, 2), NumberAt(timeText, 5, 2));
    const double timePart = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return datePart + timePart;
}

QString FormatTBDateTime(const QString& Pattern, TTBDateTime Value) {
    // Written as a negation so that NaN, for which every comparison is false, gives "" too.
    if (!(Value > 0))
        return {};
    const QString text = FixedText(Value) + QStringLiteral("0000000");
    // Characters 1 to 7 are the date, 8 is the point and 9 to 14 are the time. Nothing is
    // validated, so an imprecise date still prints what it has: 3140000 with "yyyy" gives "2014".
    const TTBParts parts{NumberAt(text, 1, 3) + kYearBase, NumberAt(text, 4, 2),  NumberAt(text, 6, 2),
                         NumberAt(text, 9, 2),             NumberAt(text, 11, 2), NumberAt(text, 13, 2)};
    QString out;
    for (qsizetype i = 0; i < Pattern.size();) {
        const QChar c = Pattern.at(i);
        if (c == u'"') {
            qsizetype close = Pattern.indexOf(u'"', i + 1);
            // A quote that is never closed runs to the end of the pattern.
            if (close < 0)
                close = Pattern.size();
            out += Pattern.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (IsPatternLetter(c)) {
            qsizetype end = i + 1;
            // A run is one character repeated, case included: "mM" is two runs of length 1 and
            // prints the month number twice.
            while (end < Pattern.size() && Pattern.at(end) == c)
                ++end;
            out += RunText(c.toLower(), static_cast<int>(end - i), parts);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString FormatTBDateTimeStr(const QString& Pattern, const QString& Text) {
    return IsTBDateTime(Text) ? FormatTBDateTime(Pattern, MakeTBDateTime(Text)) : Text;
}

bool IsTBDateTime(const QString& Text) {
    if (Text.size() < 7)
        return false;
    for (int i = 0; i < 7; ++i)
        if (!IsAsciiDigit(Text.at(i)))
            return false;
    if (Text.size() > 7 && Text.at(7) != u'.')
        return false;
    // A point with nothing after it passes: "3141001." has no ninth character to check.
    return Text.size() <= 8 || IsAsciiDigit(Text.at(8));
}

TTBDateTime MakeTBDateTime(const QString& Text) {
    return IsTBDateTime(Text) ? StrToFloatDef(Text, -1) : -1;
}

void FormatDatePieces(const QString& Pattern, TStringList& List, QChar Delim, int PieceNum, bool KeepOriginal) {
    for (int i = 0; i < List.Count(); ++i) {
        QString line = List.Strings(i);
        QString piece = Piece(line, Delim, PieceNum);
        if (!piece.isEmpty()) {
            const QString formatted = FormatTBDateTime(Pattern, MakeTBDateTime(piece));
            // With KeepOriginal a piece such as "unknown", which formats to "", stays as it was.
            if (!formatted.isEmpty() || !KeepOriginal)
                piece = formatted;
        }
        // Done for empty pieces as well, since this is what pads a short line.
        SetPiece(line, Delim, PieceNum, piece);
        List.SetStrings(i, line);
    }
}

bool IsNowText(const QString& Text) {
    // The whole text is compared, untrimmed: "NOW+1" and " N" do not count.
    return Text.compare(QStringLiteral("NOW"), Qt::CaseInsensitive) == 0 ||
           Text.compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0;
}
