/*
 * Converts between comma-separated text and integer lists. Dropped items leave no gap: "5,,x,-3,7"
 * without negatives becomes 5 and 7, and is written back as "5,7".
 */
#include "IntListText.h"

#include <QStringList>

QList<int> TextToIntList(const QString& Text, int MaxCount, bool AllowNegative) {
    QList<int> values;
    for (const QString& item : Text.split(u',')) {
        if (values.size() >= MaxCount)
            break;
        const int value = item.trimmed().toInt();
        if (value > 0 || (AllowNegative && value < 0))
            values.append(value);
    }
    return values;
}

QString IntListToText(const QList<int>& Values) {
    QStringList items;
    for (const int value : Values)
        items.append(QString::number(value));
    return items.join(u',');
}
