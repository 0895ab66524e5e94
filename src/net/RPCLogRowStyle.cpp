/*
 * Picks the style of a log row by testing the search text first, then the markers.
 */
#include "RPCLogRowStyle.h"

#include <QStringList>

TRPCLogRowStyle RPCLogRowStyle(const QString& Name, const QString& RecordText, const QString& SearchText) {
    // An empty search text must be excluded, since every string contains it and all rows would
    // match.
    if (!SearchText.isEmpty() && (RecordText.contains(SearchText, Qt::CaseInsensitive) ||
                                  Name.contains(SearchText, Qt::CaseInsensitive)))
        return TRPCLogRowStyle::rsMatch;
    static const QStringList formEntries = {"---> ", "---< ", "-- Close ", "-- Hide ", "-- Create ", "-- Destroy "};
    for (const QString& start : formEntries)
        if (Name.startsWith(start))
            return TRPCLogRowStyle::rsMarker;
    // The flag mark counts anywhere in the name, the form entries only at its start.
    return Name.contains(QStringLiteral("¤¤¤¤¤¤¤¤¤")) ? TRPCLogRowStyle::rsMarker : TRPCLogRowStyle::rsPlain;
}
