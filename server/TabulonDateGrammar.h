#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The date expressions "QLWU DT" resolves, in capitals, against the server's present moment:
//   T, TODAY, T+3, T-1, T+2W, T+1M      today, and days, weeks or months from it
//   NOW, N, N+2H, N-30', N+1            now to the second, and hours, minutes or days from it
//   MAY 1,2023  MAY 01, 2023  MAY 1 2023  MAY 1,23  MAY 2023  2023
//                                       the date controls' display forms; without the day, or
//                                       the month too, the date is imprecise
//   3/15/23  3/15/2023  3/15            month/day/year, this year when it is left out
//   3230705  3230705.143                a Tabulon number
// A date of a day may take "@" and a time: 14:30, 1430, 14:30:15, 14, NOON, MID (24:00).
// Flags: "X" refuses an imprecise date; other letters (the date box sends "TSX") change nothing.
// The answer is a Tabulon number as text with "." ("3230705.143"), or "-1" for text that is no
// date.
QString ResolveDateExpression(const QString& Expression, const QString& Flags, const QDateTime& Now);

// The moment of a Tabulon number with a time of day, or nothing.
std::optional<QDateTime> TabulonMoment(const QString& Text);
