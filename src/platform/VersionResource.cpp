/*
 * Builds its answers anew on each call from the tables in version_values: the file-version numbers
 * joined by dots, and the version strings and server patch converted from UTF-8.
 */
#include "VersionResource.h"

#include "platform/VersionResourceValues.h"

#include <QStringList>

QString ExecutableFileVersion() {
    QStringList numbers;
    for (const int n : version_values::FileVersion)
        numbers.append(QString::number(n));
    return numbers.join(u'.');
}

QString ExecutableVersionValue(const QString& Key) {
    for (const auto& entry : version_values::Strings)
        if (Key.compare(QLatin1String(entry.Key), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(entry.Value);
    return {};
}

QString RequiredServerPatch() {
    return QString::fromUtf8(version_values::ServerPatch);
}
