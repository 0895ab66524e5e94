#pragma once

#include <QString>

// The server's order of list subscripts, which procedures read instead of arrival order: the
// client sends its lists unsorted, or sorted as text ("10" before "2"). A subscript is a
// comma-separated series of components such as "TEXT",1,0; components compare one by one,
// numbers before text, numbers by value, text by CompareText with its quotes removed.
// Negative, zero or positive, like CompareText.
int CompareSubscripts(const QString& a, const QString& b);
