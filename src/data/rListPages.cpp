/*
 * Asks the server for one page at a time and hands back the reply lines, some of them put in mixed
 * case; no page is kept here, so asking again costs another call.
 */
#include "rListPages.h"

#include "ReplyLines.h"

QStringList PersonListPage(const QString& StartFrom, int Direction) {
    return CallLines(QStringLiteral("QLWU NEWPERS"), {StartFrom, Direction});
}

QStringList ProviderListPage(const QString& StartFrom, int Direction) {
    return PersonListPage(StartFrom, Direction);
}

QStringList ProviderListPageOnDate(const QString& StartFrom, int Direction, const QString& DateText) {
    // The empty third argument holds its place so that DateText arrives as the fourth.
    return MixedCase(CallLines(QStringLiteral("QLWU NEWPERS"), {StartFrom, Direction, QString(), DateText}));
}

QStringList ClinicListPage(const QString& StartFrom, int Direction) {
    return MixedCase(CallLines(QStringLiteral("QLWU CLINLOC"), {StartFrom, Direction}));
}

QStringList QVLocationListPage(const QString& StartFrom, int Direction) {
    return CallLines(QStringLiteral("QLWQV QVLOC"), {StartFrom, Direction});
}
