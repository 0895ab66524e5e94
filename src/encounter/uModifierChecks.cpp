/*
 * Counts one modifier's entries in the joined list while consuming them: for IEN 12, ";12;12;"
 * shrinks to ";", and Count 3 then gives grayed.
 */
#include "uModifierChecks.h"

TCheckBoxState ModifierCheckState(QString& Held, const QString& IEN, int Count) {
    if (Count <= 0)
        return cbUnchecked;
    const QString entry = u';' + IEN + u';';
    int found = 0;
    for (qsizetype at = Held.indexOf(entry); at >= 0; at = Held.indexOf(entry)) {
        // The ";" that ends this entry starts the next one.
        Held.remove(at, entry.size() - 1);
        ++found;
    }
    if (found == 0)
        return cbUnchecked;
    return found < Count ? cbGrayed : cbChecked;
}
