#pragma once

#include "common/DateTimeValue.h"
#include "common/TabulonDates.h"

#include <QString>
#include <functional>

// Where the date controls take their dates from: the server side (typed texts resolved by the
// server's date parser, the server's clock) and the workstation's own clock. The program uses
// the call layer and the local clock; tests put either side in on its own.
struct TServerDateSide {
    std::function<bool()> Connected;
    // A typed text as the server reads it; -1 when it is no date.
    std::function<TTBDateTime(const QString& Text)> DateFromText;
    std::function<TTBDateTime()> Now;
};
// An empty side (or clock) puts back the program's own. Both return the one they replace.
TServerDateSide SetServerDateSide(TServerDateSide Side);
std::function<TDateTime()> SetWorkstationClock(std::function<TDateTime()> Clock);

bool ServerConnected();
// The workstation's present moment.
TDateTime WorkstationNow();
// The server's present moment; the workstation's while not connected.
TTBDateTime ServerNow();
TDateTime ServerNowDateTime();
// The start of the server's day.
TDateTime ServerToday();
// The server's reading of a typed text (T, T-3, NOW, 5/1/23 ...): -1 when it is no date, 0 while
// not connected.
TTBDateTime ParseDateText(const QString& Text);
// "T", "T+2", "T-3" by the server's today, then "@hh:nn" unless the time is 00:00.
QString RelativeDateText(TDateTime X);

// A Tabulon date has a time when its fraction is not 0.
bool HasTimePart(TTBDateTime Value);
// The date-time of a Tabulon date; 0 for a value that is no date.
TDateTime TBDateToDateTimeOrZero(TTBDateTime Value);
// A date-time in a pattern of FormatTBDateTime.
QString FormatDateTimeValue(const QString& Pattern, TDateTime Value);
