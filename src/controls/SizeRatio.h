#pragma once

#include <QRect>
#include <QSize>

// A control's bounds as fractions of its panel's client size, so a panel can keep its children's
// proportions whatever size it takes.
struct TSizeRatio {
    double CLeft = 0;
    double CTop = 0;
    double CWidth = 0;
    double CHeight = 0;
};

// Nothing can be stored against an empty client area: the answer is false then.
bool RatioOf(const QRect& Bounds, const QSize& Client, TSizeRatio& Ratio);
// The bounds at the new client size, each edge rounded to the nearest pixel (a half to the even
// one). With KeepSize only the place follows and the size stays that of Current.
QRect BoundsAt(const TSizeRatio& Ratio, const QSize& Client, const QRect& Current, bool KeepSize);
