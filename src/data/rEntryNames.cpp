#include "rEntryNames.h"

#include "net/QLNet.h"

#include <exception>

QString EntryDisplayName(qint64 IEN, int FileNumber) {
    return RemoteCallText(QStringLiteral("QLWU EXTNAME"), {IEN, FileNumber});
}

QString SafeEntryDisplayName(const QString& IEN, const QString& FileNumber) {
    try {
        QString name;
        TryRemoteCallText(QStringLiteral("QLWU EXTNAME"), {IEN, FileNumber}, name, false, QString());
        return name;
    } catch (const std::exception&) {
        return {}; // a name only labels; the caller goes on without it
    }
}
