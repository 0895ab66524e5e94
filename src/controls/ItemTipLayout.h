#pragma once

#include <QList>
#include <QRect>
#include <QString>

// Where the item tip goes and what it shows, apart from the window that shows it.

// A Tab, then the row's text; a separator line shows as a single blank.
QString ItemTipText(const QString& DisplayText);

// 41 pixel stops: 1 for the leading Tab, the list's stops each one less, then a regular step
// (the single stop's position when the list has one, else eight average characters).
QList<int> ItemTipTabStops(const QList<int>& ListStops, int AverageCharWidth);

struct TItemTipPlacement {
    QRect Row;           // the row's area on the screen: left and top of the row area, row height
    int ClientWidth = 0; // the list's row area
    bool CheckBoxes = false;
    int TextWidth = 0; // the tip text as drawn
    QRect WorkArea;    // of the monitor that holds the list
};

// As wide as the row area (less the check gutter), or the text + 4 when wider, and kept inside
// the work area horizontally.
QRect ItemTipRect(const TItemTipPlacement& Placement);
