/*
 * Measures fonts for list layout; a sample 364 to 415 pixels wide gives an average of 7 + 1 = 8.
 */
#include "ListMetrics.h"

#include <QFontMetrics>

int ListAverageCharWidth(const QFont& Font) {
    static const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetrics(Font).horizontalAdvance(sample) / 52 + 1;
}

int FontTextHeight(const QFont& Font) {
    return QFontMetrics(Font).height();
}
