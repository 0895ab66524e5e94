/*
 * Reads the visit dialog's date limits from the server, one call per function.
 */
#include "rVisitDates.h"

#include "common/Pieces.h"
#include "net/QLNet.h"

void FetchDefaultDateRange(int& First, int& Second, bool UseEF) {
    QString line;
    // The call's result is dropped: without a reply line both pieces are empty and give 0.
    TryRemoteCallText(UseEF ? QStringLiteral("QLWTPD1 GETEFDAT") : QStringLiteral("QLWTPD1 GETEDATS"), {}, line,
                      false, QString());
    First = Piece(line, u'^', 1).toInt();  // 0 when not a number
    Second = Piece(line, u'^', 2).toInt();
}

bool LoadEAFLSettings(QString& Text) {
    return TryRemoteCallText(QStringLiteral("QLWTPD1 GETEAFL"), {}, Text, false, QString());
}
