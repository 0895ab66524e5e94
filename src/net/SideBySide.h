#pragma once

#include <QRect>

// A window beside the main window on one work area: both take its top and height, the side
// window a third of its width at the left or the right edge, the main window the rest.
struct TSideBySide {
    QRect Main;
    QRect Side;
};

TSideBySide SideBySide(const QRect& WorkArea, bool SideAtLeft);
