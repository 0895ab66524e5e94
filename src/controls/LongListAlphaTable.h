#pragma once

#include <QString>

// The 101 positions of a long list's own scroll bar: position p shows the server rows from
// entry p on. 0 is the start of the table and 100 (three characters of code 127) its end.
constexpr int LongListAlphaCount = 101;
const QString& LongListAlphaTable(int Position);
const QString& LongListEndText();
