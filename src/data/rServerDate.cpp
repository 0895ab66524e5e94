/*
 * Each function ends in the server's QLWU DT call and turns the reply text into a number; they
 * differ in what a bad reply does.
 */
#include "rServerDate.h"

#include "common/TextHelpers.h"
#include "net/QLNet.h"
#include "platform/Exception.h"

#include <cmath>

TTBDateTime FetchServerNow() {
    return StrToFloatDef(RemoteCallText(QStringLiteral("QLWU DT"), {QStringLiteral("NOW")}), 0);
}

TTBDateTime FetchServerToday() {
    return std::floor(FetchServerNow());
}

TTBDateTime FetchServerDate(const QString& Text) {
    const QString reply = RemoteCallText(QStringLiteral("QLWU DT"), {Text});
    bool ok = false;
    const double value = reply.toDouble(&ok);
    // An empty reply fails here too.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(reply));
    return value;
}
