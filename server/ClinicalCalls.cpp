/*
 * Gives procedures their common checks on user, patient, document and lock, and their date
 * arithmetic. Patient visibility goes through SignedOnUser, so it faults when Duz is 0. Dates are
 * numbers, YYYMMDD.hhmmss with years counted from 1700, so a range test is a plain comparison of
 * doubles.
 */
#include "ClinicalCalls.h"

#include "ClinicianStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "ServerClock.h"
#include "SessionState.h"
#include "TabulonDateGrammar.h"

#include <QRegularExpression>
#include <cmath>

qint64 SignedOnUser(const RpcContext& context) {
    if (context.Session.Duz == 0)
        throw ApplicationFault(QStringLiteral("No user is signed on."));
    return context.Session.Duz;
}

PatientStore VisiblePatients(RpcContext& context) {
    return PatientStore(context.Store, ClinicianStore(context.Store).Profile(SignedOnUser(context)).RestrictedList);
}

// Eighteen digits always fit in a qint64; empty or signed text gives nullopt.
std::optional<qint64> EntryNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\d{1,18}$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

// An unknown, a deleted and a hidden document all give nullopt, so the caller cannot tell them
// apart.
std::optional<StoredDocument> VisibleDocument(RpcContext& context, qint64 ien) {
    std::optional<StoredDocument> document = DocumentStore(context.Store).Find(ien);
    if (!document || document->Status == DocumentStatus::Deleted || !VisiblePatients(context).Find(document->Dfn))
        return std::nullopt;
    return document;
}

// The lock belongs to a session, so the same user in another session does not hold it.
bool HoldsLock(RpcContext& context, qint64 ien) {
    const std::optional<DocumentLock> lock = DocumentStore(context.Store).Lock(ien);
    return lock && lock->Session == context.Session.Live.Id();
}

QDateTime ServerNow(const RpcContext& context) {
    return QDateTime::fromSecsSinceEpoch(context.Clock.Now());
}

bool DateRange::Contains(const QString& tabulon) const {
    const double at = TabulonValue(tabulon);
    return at >= Start && at <= Stop;
}

DateRange DateRangeParams(RpcContext& context, int startParam, int stopParam) {
    const QDateTime now = ServerNow(context);
    const double start = TabulonValue(ResolveDateExpression(context.Params.Text(startParam), QString(), now));
    double stop = TabulonValue(ResolveDateExpression(context.Params.Text(stopParam), QString(), now));
    if (start <= 0 || stop <= 0)
        return {};
    // A stop without a time takes in its whole day: 3261221 becomes 3261221.235959.
    if (stop == std::floor(stop))
        stop += 0.235959;
    return {start, stop};
}

DateRange TodayRange(const RpcContext& context) {
    const double today = TabulonValue(TabulonText(ServerNow(context).date()));
    return {today, today + 0.235959};
}

// Zero padding keeps the fields in place: 5 January 2026 gives 3260105.
QString TabulonText(const QDate& day) {
    return QStringLiteral("%1%2%3")
        .arg(day.year() - 1700, 3, 10, QChar(u'0'))
        .arg(day.month(), 2, 10, QChar(u'0'))
        .arg(day.day(), 2, 10, QChar(u'0'));
}

// Any time part is dropped, and a month or day of 00 gives nullopt.
std::optional<QDate> TabulonDay(const QString& text) {
    static const QRegularExpression date(QStringLiteral("^(\\d{3})(\\d{2})(\\d{2})(\\.\\d*)?$"));
    const QRegularExpressionMatch match = date.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(1700 + match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

double TabulonValue(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Unreadable text becomes 0, which DateRangeParams turns away together with the grammar's -1.
    return ok ? value : 0;
}

int AgeOn(const QString& dob, const QDate& day) {
    const std::optional<QDate> born = TabulonDay(dob);
    if (!born)
        return 0;
    int age = day.year() - born->year();
    // Someone born 21 December 2000 is still 25 on 20 December 2026.
    if (day.month() < born->month() || (day.month() == born->month() && day.day() < born->day()))
        --age;
    return age;
}
