/*
 * Keeps consult requests as rows of the consults table and reads them back as Consult values. Both
 * reads share one column list and one row reader, so the column numbers in ReadConsult must follow
 * the order of kConsultColumns. The detail lines share a single column, joined by newlines.
 */
#include "ConsultStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QVariant>

namespace {

const QString kConsultColumns =
    QStringLiteral("SELECT ien, dfn, requested_at, service, procedure, status, detail FROM consults");

Consult ReadConsult(const QSqlQuery& q) {
    const QString detail = q.value(6).toString();
    // Splitting an empty text would give a list with one empty line, so a request without detail
    // is read back as an empty list instead.
    return {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(),   q.value(5).toString(),   detail.isEmpty() ? QStringList() : detail.split(u'\n')};
}

} // namespace

bool Consult::IsUnresolved() const {
    return Status == QStringLiteral("ACTIVE") || Status == QStringLiteral("PENDING") ||
           Status == QStringLiteral("SCHEDULED");
}

void ConsultStore::AddConsult(const Consult& c) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO consults (ien, dfn, requested_at, service, procedure, status, detail)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {c.Ien, c.Dfn, c.RequestedAt, c.Service, StoredText(c.Procedure), c.Status, StoredText(c.Detail.join(u'\n'))});
}

std::optional<Consult> ConsultStore::Find(qint64 ien) const {
    QSqlQuery query = RunQuery(FStore.Database(), kConsultColumns + QStringLiteral(" WHERE ien = ?"), {ien});
    if (!query.next())
        return std::nullopt;
    return ReadConsult(query);
}

QList<Consult> ConsultStore::OfPatient(qint64 dfn) const {
    // The ien breaks ties, so requests with the same date and time still come in a fixed order.
    QSqlQuery query = RunQuery(FStore.Database(),
                               kConsultColumns + QStringLiteral(" WHERE dfn = ? ORDER BY requested_at DESC, ien DESC"),
                               {dfn});
    QList<Consult> consults;
    while (query.next())
        consults += ReadConsult(query);
    return consults;
}
