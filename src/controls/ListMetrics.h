#pragma once

#include <QFont>

// Measures of the list controls' own layout.

// The width of the 52 letters A to Z and a to z, divided by 52 with the fraction dropped, plus 1:
// the unit of a list's tab stops. It differs on purpose from the rounded AverageCharWidth that
// message and form scaling use.
int ListAverageCharWidth(const QFont& Font);
// The font's cell height.
int FontTextHeight(const QFont& Font);
