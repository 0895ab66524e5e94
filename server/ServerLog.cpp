/*
 * Writes one prefixed line to standard error, with tabs and line breaks masked.
 */
#include "ServerLog.h"

#include <QTextStream>

void LogWarning(const QString& text) {
    QString line = QStringLiteral("halvod: ") + text;
    for (QChar& c : line)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u'?';
    QTextStream(stderr) << line << Qt::endl;
}
