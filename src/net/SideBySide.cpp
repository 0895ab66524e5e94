/*
 * Splits a work area into two adjoining windows.
 */
#include "SideBySide.h"

TSideBySide SideBySide(const QRect& WorkArea, bool SideAtLeft) {
    const int third = WorkArea.width() / 3;
    // The main window takes the rounding: a width of 1000 gives 333 and 667.
    const int rest = WorkArea.width() - third;
    const int top = WorkArea.top();
    const int height = WorkArea.height();
    if (SideAtLeft)
        return {QRect(WorkArea.left() + third, top, rest, height), QRect(WorkArea.left(), top, third, height)};
    return {QRect(WorkArea.left(), top, rest, height), QRect(WorkArea.left() + rest, top, third, height)};
}
