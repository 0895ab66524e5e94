#pragma once

#include "DateTimeValue.h"

#include "platform/Exception.h"
#include "platform/StringList.h"

#include <QChar>
#include <QString>

// A Tabulon date number, as the Halvo server exchanges every date: YYYMMDD.HHMMSS with YYY the
// year minus 1700 (3141001.143 is 1 October 2014, 14:30). 0 or below is no date, a zero fraction
// a date without a time, month or day 00 an imprecise date. Its text always has "." as the
// decimal separator, whatever the user's locale.
using TTBDateTime = double;

class ETBDateTimeError : public Exception {
public:
    ETBDateTimeError() : Exception(QStringLiteral("Invalid Tabulon Date")) {}
};

// Milliseconds are dropped.
TTBDateTime DateTimeToTBDateTime(TDateTime Value);
// Raises ETBDateTimeError unless the date part has exactly 7 digits. An impossible or imprecise
// date gives the date part 0 (the time of day alone), an impossible time the time part 0; the
// time 24 is 23:59:59.
TDateTime TBDateTimeToDateTime(TTBDateTime Value);

// Pattern letters d, m, y, h, n (minutes) and s, in either case, repeated for the longer forms:
//   d dd       the day (no day is printed for day 00)
//   m mm mmm mmmm  the month: number, two digits, "Oct", "October" (none for month 00)
//   yy yyyy    the year in two or four digits
//   h hh, n nn, s ss  hours (0 to 23), minutes, seconds
// Text in double quotes is copied without the quotes; any other character is copied. Other run
// lengths print nothing. "" for a value of 0 or below.
QString FormatTBDateTime(const QString& Pattern, TTBDateTime Value);
// Text formatted when it is a Tabulon date, otherwise Text unchanged.
QString FormatTBDateTimeStr(const QString& Pattern, const QString& Text);

// Seven digits, then optionally "." and a digit; later characters are not checked.
bool IsTBDateTime(const QString& Text);
// The number of a text that IsTBDateTime accepts and that reads as a whole number; -1 otherwise.
TTBDateTime MakeTBDateTime(const QString& Text);

// Rewrites piece PieceNum of every line formatted with Pattern. A piece that is no date becomes
// empty, unless KeepOriginal; a line short of the piece gains the missing delimiters.
void FormatDatePieces(const QString& Pattern, TStringList& List, QChar Delim, int PieceNum, bool KeepOriginal);

// "NOW" or "N", in any case.
bool IsNowText(const QString& Text);
