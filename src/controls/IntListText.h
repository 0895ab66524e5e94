#pragma once

#include <QList>
#include <QString>

// Comma lists of whole numbers, as the list controls keep their pieces and tab stops.

// Items are trimmed and read as integers (0 when not a number); zero is never kept, negative
// values only with AllowNegative; reading stops after MaxCount kept values.
QList<int> TextToIntList(const QString& Text, int MaxCount, bool AllowNegative);
QString IntListToText(const QList<int>& Values);
