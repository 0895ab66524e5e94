/*
 * Builds each reply by filling one of three strings, in the order security segment, application
 * segment, data, and leaving the others empty; an empty value leaves all three empty.
 */
#include "WireMessage.h"

#include <QStringList>

WireReply WireReply::Value(const QString& Text) {
    return {{}, {}, Text};
}

WireReply WireReply::Lines(const QStringList& Lines) {
    QString data;
    for (const QString& line : Lines)
        data += line + QStringLiteral("\r\n");
    return {{}, {}, data};
}

WireReply WireReply::ServerError(const QString& Text) {
    return {Text, {}, {}};
}

WireReply WireReply::ApplicationError(const QString& Text) {
    return {{}, {}, QChar(24) + Text};
}

WireReply WireReply::Incomplete() {
    return {{}, QStringLiteral("U411"), {}};
}
