#pragma once

#include "DocumentStore.h"
#include "PatientStore.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

struct RpcContext;

// What the clinical handlers share: who calls, which patients and notes that user may see, and
// Tabulon dates.

inline QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A session of an --open test server may call without signing on; it sees no clinical data.
qint64 SignedOnUser(const RpcContext& context);
// The patients the signed-on user may see (PatientStore.h).
PatientStore VisiblePatients(RpcContext& context);
// A number the client sent as text; nothing for anything else, which the handlers answer like
// an unknown entry.
std::optional<qint64> EntryNumber(const QString& text);
// The note, when it exists, is not deleted and its patient is visible to the user.
std::optional<StoredDocument> VisibleDocument(RpcContext& context, qint64 ien);
// The lock is this session's own.
bool HoldsLock(RpcContext& context, qint64 ien);

QDateTime ServerNow(const RpcContext& context);

// A range of Tabulon moments from date expressions ("T-1", "3261221"); a stop without a time
// takes in its whole day. Text that is no date gives an empty range.
struct DateRange {
    double Start = 0;
    double Stop = -1;
    bool Contains(const QString& tabulon) const;
};
DateRange DateRangeParams(RpcContext& context, int startParam, int stopParam);
DateRange TodayRange(const RpcContext& context);
// The day of a Tabulon number, or nothing for an imprecise or impossible one.
std::optional<QDate> TabulonDay(const QString& text);
double TabulonValue(const QString& text);
// "3261221" for that day.
QString TabulonText(const QDate& day);
// Whole years from the date of birth to the day given.
int AgeOn(const QString& dob, const QDate& day);
