/*
 * Checks and formats patient identifiers by pattern alone, without asking the server.
 */
#include "PatientIds.h"

#include <QRegularExpression>

namespace {

bool Matches(const QString& Pattern, const QString& Text) {
    // The group makes both anchors hold for a whole pattern, even one with alternatives at its top
    // level.
    return QRegularExpression(QStringLiteral("^(?:") + Pattern + QStringLiteral(")$")).match(Text).hasMatch();
}

} // namespace

QString FormatSSN(const QString& Text) {
    if (Text.size() < 9)
        return Text;
    // "123456789P" becomes "123-45-6789P"; text that already has dashes would get more.
    return Text.left(3) + u'-' + Text.mid(3, 2) + u'-' + Text.mid(5);
}

bool LooksLikeSSN(const QString& Text) {
    return Matches(QStringLiteral("[0-9]{9}.?"), Text);
}

bool LooksLikeTBDate(const QString& Text) {
    return Matches(QStringLiteral("[0-9]{7}"), Text);
}

bool PatientIdShortValid(const QString& Id) {
    return Matches(QStringLiteral("[A-Za-z]?[0-9]{4}"), Id);
}

bool PatientIdFullValid(const QString& Id) {
    return Matches(QStringLiteral("([0-9]{9}|[0-9]{3}-[0-9]{2}-[0-9]{4})[Pp]?"), Id);
}
