/*
 * Turns a control's bounds into fractions of its panel's client size and back into pixels at
 * another size, so that rounding does not add up while the same fractions are reused.
 */
#include "SizeRatio.h"

#include <cmath>

namespace {

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double Value) {
    return static_cast<int>(std::nearbyint(Value));
}

} // namespace

bool RatioOf(const QRect& Bounds, const QSize& Client, TSizeRatio& Ratio) {
    // Returns before any division by zero and leaves Ratio as it was.
    if (Client.width() <= 0 || Client.height() <= 0)
        return false;
    Ratio.CLeft = double(Bounds.left()) / Client.width();
    Ratio.CWidth = double(Bounds.width()) / Client.width();
    Ratio.CTop = double(Bounds.top()) / Client.height();
    Ratio.CHeight = double(Bounds.height()) / Client.height();
    return true;
}

QRect BoundsAt(const TSizeRatio& Ratio, const QSize& Client, const QRect& Current, bool KeepSize) {
    const int left = RoundHalfEven(Ratio.CLeft * Client.width());
    const int top = RoundHalfEven(Ratio.CTop * Client.height());
    if (KeepSize)
        return QRect(QPoint(left, top), Current.size());
    return QRect(left, top, RoundHalfEven(Ratio.CWidth * Client.width()),
                 RoundHalfEven(Ratio.CHeight * Client.height()));
}
