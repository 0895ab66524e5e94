/*
 * Works out the tip's text, tab stops and rectangle from plain values, without a widget. The Tab
 * that ItemTipText puts in front lands on the stop at 1 that opens ItemTipTabStops, so the two
 * must change together.
 */
#include "ItemTipLayout.h"

#include "PieceListCore.h"

#include <cstdlib>

QString ItemTipText(const QString& DisplayText) {
    if (DisplayText.startsWith(QStringLiteral("__")))
        return QStringLiteral(" ");
    return u'\t' + DisplayText;
}

QList<int> ItemTipTabStops(const QList<int>& ListStops, int AverageCharWidth) {
    constexpr int StopCount = 41;
    QList<int> stops{1};
    for (const int stop : ListStops)
        if (stops.size() < StopCount)
            stops.append(stop - 1);
    const int step = ListStops.size() == 1 ? std::abs(ListStops.first()) : 8 * AverageCharWidth;
    if (step <= 0)
        return stops;
    // Regular steps go on from the last multiple of the step within the last stop: stops 50 and
    // 100 with character width 6 give step 48 and last 2, so the next stop is 3 * 48 - 1 = 143.
    const int last = ListStops.isEmpty() ? 0 : std::abs(ListStops.last()) / step;
    for (int j = 1; stops.size() < StopCount; ++j)
        stops.append((last + j) * step - 1);
    return stops;
}

QRect ItemTipRect(const TItemTipPlacement& Placement) {
    int left = Placement.Row.left();
    int width = Placement.ClientWidth;
    if (Placement.CheckBoxes) {
        left += TPieceListCore::CheckGutterWidth;
        width -= TPieceListCore::CheckGutterWidth;
    }
    if (Placement.TextWidth > width)
        width = Placement.TextWidth + 4;
    const QRect& area = Placement.WorkArea;
    if (area.isValid()) {
        if (left + width > area.right() + 1)
            left = area.right() + 1 - width;
        // Checked last, so a tip wider than the work area keeps its start visible and runs off the
        // right.
        if (left < area.left())
            left = area.left();
    }
    return QRect(left, Placement.Row.top(), width, Placement.Row.height());
}
