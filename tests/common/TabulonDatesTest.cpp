/*
 * Checks the conversions between TDateTime values, server dates held as numbers, and formatted
 * text. A server date has seven digits before the point, three for the year less 1700 and two each
 * for month and day, and the time of day after it. The tests go from value to number and back,
 * then through formatting, reading text and rewriting pieces of a list. Moments are compared as
 * text, which leaves out floating-point differences below a millisecond.
 */
#include "common/TabulonDates.h"

#include "support/CommaLocale.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The parameter n is the minute. Building the moment in UTC keeps daylight saving changes of the
// local zone out of the expected values.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    return DateTimeValue(QDateTime(QDate(y, m, d), QTime(h, n, s, ms), Qt::UTC));
}

QString Moment(TDateTime Value) {
    return DateTimeFromValue(Value).toString("yyyy-MM-dd HH:mm:ss.zzz");
}

// For 2014-10-01 14:30:59 the date part is 314, 10 and 01, and the fraction is 143059. Trailing
// zeros vanish in a number, so 14:31:00 is .1431.
TEST(TabulonDates, DateTimeToTBDateTime) {
    struct Case {
        TDateTime value;
        TTBDateTime expected;
    } const cases[] = {
        {At(2014, 10, 1, 14, 30, 59, 999), 3141001.143059}, // milliseconds are dropped
        {At(2014, 10, 1, 14, 31), 3141001.1431},
        {At(2023, 7, 5), 3230705},                          // midnight: no time
        {At(1899, 12, 30), 1991230},                        // the value 0
        {At(1800, 1, 1, 12), 1000101.12},                   // before 1900 the value is negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(Moment(c.value)));
        EXPECT_DOUBLE_EQ(DateTimeToTBDateTime(c.value), c.expected);
    }
}

// The fraction has to be read as six digits padded on the right, so .143 means 143000, or
// 14:30:00. A date that does not exist falls back to the value 0 and keeps its time, while an
// impossible time falls back to midnight and keeps its date.
TEST(TabulonDates, TBDateTimeToDateTime) {
    struct Case {
        TTBDateTime value;
        QString expected;
    } const cases[] = {
        {3141001.143, "2014-10-01 14:30:00.000"},
        {3141001.143059, "2014-10-01 14:30:59.000"},
        {3141001, "2014-10-01 00:00:00.000"},
        {3141001.24, "2014-10-01 23:59:59.000"},     // 24 o'clock is the last second of the day
        {3141000.143, "1899-12-30 14:30:00.000"},    // day 00: the time alone
        {3140000, "1899-12-30 00:00:00.000"},        // month and day 00
        {3140231.08, "1899-12-30 08:00:00.000"},     // no such day
        {3141001.25, "2014-10-01 00:00:00.000"},     // no such hour
        {3141001.1260, "2014-10-01 00:00:00.000"},   // no such minute
        {1000101.12, "1800-01-01 12:00:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(QString::number(c.value, 'f', 6)));
        EXPECT_EQ(Moment(TBDateTimeToDateTime(c.value)), c.expected);
    }
}

TEST(TabulonDates, TBDateTimeToDateTimeRefusesADatePartNotOfSevenDigits) {
    // 999999.5 has six digits before the point and 10000000 has eight. NaN compares false with
    // everything, so a range check has to be written in a way that still refuses it.
    for (const TTBDateTime value : {0.0, -1.0, -3141001.0, 999999.5, 10000000.0, std::nan("")}) {
        SCOPED_TRACE(value);
        try {
            TBDateTimeToDateTime(value);
            ADD_FAILURE() << "no error";
        } catch (const ETBDateTimeError& e) {
            EXPECT_EQ(e.Message(), "Invalid Tabulon Date");
        }
    }
}

TEST(TabulonDates, ConversionsRoundTrip) {
    // The values stop at whole seconds, the finest unit the number holds. The last one has the
    // smallest time that can be written, .000001, and the one from 1800 lies before the value 0.
    for (const TDateTime value : {At(2014, 10, 1, 14, 30, 59), At(1800, 6, 30, 23, 59, 59), At(2099, 12, 31, 0, 0, 1)}) {
        SCOPED_TRACE(qPrintable(Moment(value)));
        EXPECT_EQ(Moment(TBDateTimeToDateTime(DateTimeToTBDateTime(value))), Moment(value));
    }
}

// The length of a run of one letter picks the output: for October 1, m gives 10, mmm Oct and mmmm
// October, while d gives 1 and dd 01. The month has to come from the digits of the number, since
// converting 3141000 to a TDateTime would lose it along with the missing day. A number of 0 or
// less gives empty text, whatever the pattern.
TEST(TabulonDates, FormatTBDateTime) {
    struct Case {
        QString pattern;
        TTBDateTime value;
        QString expected;
    } const cases[] = {
        {"mmm dd,yyyy@hh:nn", 3141001.143, "Oct 01,2014@14:30"},
        {"mm/dd/yy", 3141000, "10//14"},               // day 00 prints nothing
        {"mm/dd/yy", 3140000, "//14"},                 // nor does month 00
        {"mmm d,yyyy", 3140000, " ,2014"},
        {"mmm dd,yyyy", 0, ""},
        {"mmm dd,yyyy", -1, ""},
        {"ddd", 3141001, ""},
        {"mmmm d, yyyy", 3141001, "October 1, 2014"},
        {"m/d/yyyy h:n:s", 3141001.090507, "10/1/2014 9:5:7"},
        {"hh:nn:ss", 3141001, "00:00:00"},             // the time prints also when 0
        {"yyy mmmmm yyyyy", 3141001, "  "},            // other run lengths print nothing
        {"Dd", 3141001, "11"},                         // two runs: case makes the same letter, not the same run
        {"\"Due\" mmm", 3141001, "Due Oct"},           // quoted text is copied, its letters too
        {"hh \"h\" nn", 3141001.143, "14 h 30"},
        {"d \"unclosed m", 3141001, "1 unclosed m"},
        {"HH:NN am", 3141001.143, "14:30 a10"},        // no am/pm: "a" is copied, "m" is the month
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.pattern));
        EXPECT_EQ(FormatTBDateTime(c.pattern, c.value), c.expected);
    }
}

TEST(TabulonDates, RecognisesAndReadsTheText) {
    struct Case {
        QString text;
        bool isDate;
        // Recognising a date checks seven digits and, after a point, one more digit. Reading it
        // needs the whole text to be a number and gives -1 otherwise, so the two can disagree.
        TTBDateTime number;
    } const cases[] = {
        {"3141001", true, 3141001},
        {"3141001.1", true, 3141001.1},
        {"3141001.143059", true, 3141001.143059},
        {"314100", false, -1},
        {"3141001x", false, -1},
        {"3141001.x", false, -1},
        {"31410a1", false, -1},
        {"3141001.1x", true, -1}, // later characters are not checked, but it is no number
        {"", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        EXPECT_EQ(IsTBDateTime(c.text), c.isDate);
        EXPECT_DOUBLE_EQ(MakeTBDateTime(c.text), c.number);
    }
    EXPECT_EQ(FormatTBDateTimeStr("mmm d, yyyy", "3141001"), "Oct 1, 2014");
    // This text passes as a date but reads as -1, which formats to nothing. Text that does not
    // pass, as in the next line, comes back unchanged.
    EXPECT_EQ(FormatTBDateTimeStr("mmm d, yyyy", "3141001.1x"), "");
    EXPECT_EQ(FormatTBDateTimeStr("mmm d, yyyy", "unknown"), "unknown");
}

TEST(TabulonDates, FormatDatePiecesRewritesOnePieceOfEveryLine) {
    // The lines hold a date, an empty piece, a piece that is no date, and no second piece at all.
    // Writing the empty result to the last one still adds the delimiter, so "4" becomes "4^".
    // keepOriginal matters only for "soon".
    const QStringList lines = {"1^3141001.143^x", "2^^y", "3^soon", "4"};
    struct Case {
        bool keepOriginal;
        QStringList expected;
    } const cases[] = {
        {false, {"1^Oct 01,14 14:30^x", "2^^y", "3^", "4^"}},
        {true, {"1^Oct 01,14 14:30^x", "2^^y", "3^soon", "4^"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepOriginal);
        TStringList list;
        list.Assign(lines);
        FormatDatePieces("mmm dd,yy hh:nn", list, u'^', 2, c.keepOriginal);
        EXPECT_EQ(list.ToQStringList(), c.expected);
    }
}

TEST(TabulonDates, IsNowText) {
    for (const char* text : {"NOW", "now", "N", "n", "Now"})
        EXPECT_TRUE(IsNowText(text)) << text;
    // The whole text has to match, so an offset or a leading blank rules it out.
    for (const char* text : {"", "NO", "NOW+1", " N", "T"})
        EXPECT_FALSE(IsNowText(text)) << text;
}

// Server dates keep "." whatever the user's numbers look like.
TEST(TabulonDates, IgnoreACommaLocale) {
    CommaLocale comma;
    // Makes sure the comma is really in force, as the checks below would prove nothing without it.
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    EXPECT_DOUBLE_EQ(MakeTBDateTime("3141001.143"), 3141001.143);
    EXPECT_DOUBLE_EQ(MakeTBDateTime("3141001,143"), -1);
    EXPECT_EQ(Moment(TBDateTimeToDateTime(3141001.143)), "2014-10-01 14:30:00.000");
    EXPECT_EQ(FormatTBDateTime("mmm dd,yyyy@hh:nn", 3141001.143), "Oct 01,2014@14:30");
    EXPECT_DOUBLE_EQ(DateTimeToTBDateTime(At(2014, 10, 1, 14, 30)), 3141001.143);
}

} // namespace
