/*
 * Keeps notes in SQL tables: one row per note in documents, and its text lines, pending upload,
 * lock and additional signers in tables of their own, tied together by ien. The methods test
 * neither user nor status, so a caller must settle beforehand whether a change is allowed. New
 * text goes through BeginUpload, AddUploadedLine and finally CommitUpload, which swaps it in.
 * Deleting only changes the status and drops the lock: Find still returns the note, while the
 * counting and listing queries leave it out.
 */
#include "DocumentStore.h"

#include "HalvoStore.h"
#include "LiveSession.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QVariant>

namespace {

// The order must follow DocumentStatus, since StatusName uses the enum's number as index and
// StatusOf casts the index back. The same words stand in the stored rows and are spelled out in
// several queries, so they cannot be renamed here alone.
const char* const kStatusNames[] = {"UNSIGNED", "UNCOSIGNED", "COMPLETED", "DELETED"};

QString StatusName(DocumentStatus status) {
    return QString::fromLatin1(kStatusNames[static_cast<int>(status)]);
}

DocumentStatus StatusOf(const QString& name) {
    // The 4 is the length of kStatusNames; a new status has to raise it too, or its rows would
    // read back as Deleted.
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(kStatusNames[i]))
            return static_cast<DocumentStatus>(i);
    // An unknown word counts as Deleted, the status that the signing, editing and locking rules
    // turn down first.
    return DocumentStatus::Deleted;
}

} // namespace

bool DocumentChanges::IsCosignerOnly() const {
    // The test asks whether a field is filled, not for its value, so a Cosigner of 0, which
    // removes him, counts as a change. A field added to DocumentChanges must be added here too, or
    // an update touching it would pass as cosigner-only.
    return Cosigner && !Title && !Author && !ReferenceDate && !Subject && !PackageRef && !ProcedureSummary &&
           !ProcedureDate;
}

void DocumentStore::NumberNotesFrom(qint64 first) {
    // SQLite keeps the last number given to an AUTOINCREMENT table here, and no unique key guards
    // the name, so the old row must go before the new one comes.
    RunQuery(FStore.Database(), QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'documents'"));
    // The row holds the last number used, hence first - 1: with first = 1000 it says 999, and the
    // first note in an empty table becomes 1000.
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('documents', ?)"),
             {first - 1});
}

qint64 DocumentStore::Create(const StoredDocument& d, qint64 createdBy, qint64 createdAt, qint64 session) {
    // The Ien and Status in d are not read: the database gives the number, and the statement
    // itself writes UNSIGNED.
    QSqlQuery query = RunQuery(
        FStore.Database(),
        QStringLiteral("INSERT INTO documents (dfn, title, author, cosigner, reference_date, location, visit, subject,"
                       " package_ref, parent, status, created_by, created_at, created_in_session)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'UNSIGNED', ?, ?, ?)"),
        {d.Dfn, d.Title, d.Author, d.Cosigner, d.ReferenceDate, d.Location, d.Visit, StoredText(d.Subject),
         StoredText(d.PackageRef), d.Parent,
         createdBy, createdAt, session});
    return query.lastInsertId().toLongLong();
}

std::optional<StoredDocument> DocumentStore::Find(qint64 ien) const {
    QSqlQuery q = RunQuery(FStore.Database(),
                           QStringLiteral("SELECT ien, dfn, title, author, cosigner, reference_date, location, visit,"
                                          " subject, package_ref, parent, procedure_summary, procedure_date, status,"
                                          " signed_by, cosigned_by, deleted_by, deletion_reason, created_in_session"
                                          " FROM documents WHERE ien = ?"),
                           {ien});
    // Empty means there is no such row; a deleted note is returned, and the caller has to look at
    // its Status.
    if (!q.next())
        return std::nullopt;
    StoredDocument d;
    // The indexes follow the order of the SELECT list, so a column put in its middle shifts each
    // one after it.
    d.Ien = q.value(0).toLongLong();
    d.Dfn = q.value(1).toLongLong();
    d.Title = q.value(2).toLongLong();
    d.Author = q.value(3).toLongLong();
    d.Cosigner = q.value(4).toLongLong();
    d.ReferenceDate = q.value(5).toString();
    d.Location = q.value(6).toLongLong();
    d.Visit = q.value(7).toString();
    d.Subject = q.value(8).toString();
    d.PackageRef = q.value(9).toString();
    d.Parent = q.value(10).toLongLong();
    // Create does not fill the two procedure columns; a NULL in them reads as 0 and as an empty
    // text, like the defaults of StoredDocument.
    d.ProcedureSummary = q.value(11).toLongLong();
    d.ProcedureDate = q.value(12).toString();
    d.Status = StatusOf(q.value(13).toString());
    d.SignedBy = q.value(14).toLongLong();
    d.CosignedBy = q.value(15).toLongLong();
    d.DeletedBy = q.value(16).toLongLong();
    d.DeletionReason = q.value(17).toString();
    d.CreatedInSession = q.value(18).toLongLong();
    return d;
}

void DocumentStore::Update(qint64 ien, const DocumentChanges& c) {
    // Each column is named here, never taken from the request.
    const auto set = [&](const char* column, const QVariant& value) {
        // SQL cannot bind a column name, so only that goes through arg(); the value stays a bound
        // parameter whatever text it holds.
        RunQuery(FStore.Database(), QStringLiteral("UPDATE documents SET %1 = ? WHERE ien = ?").arg(QLatin1String(column)),
                 {value, ien});
    };
    ::InTransaction(FStore.Database(), [&] {
        // Each filled field is one UPDATE, all in one transaction, so a failure halfway leaves no
        // half-changed note. A field filled with 0 or an empty text is written as well; with none
        // filled, nothing is.
        if (c.Title)
            set("title", *c.Title);
        if (c.Author)
            set("author", *c.Author);
        if (c.Cosigner)
            set("cosigner", *c.Cosigner);
        if (c.ReferenceDate)
            set("reference_date", StoredText(*c.ReferenceDate));
        if (c.Subject)
            set("subject", StoredText(*c.Subject));
        if (c.PackageRef)
            set("package_ref", StoredText(*c.PackageRef));
        if (c.ProcedureSummary)
            set("procedure_summary", *c.ProcedureSummary);
        if (c.ProcedureDate)
            set("procedure_date", StoredText(*c.ProcedureDate));
    });
}

// The WHERE names only the note, so the caller must have checked its old status: a second call
// would replace signer and time.
void DocumentStore::MarkSigned(qint64 ien, qint64 duz, qint64 at, DocumentStatus status) {
    RunQuery(FStore.Database(),
             QStringLiteral("UPDATE documents SET status = ?, signed_by = ?, signed_at = ? WHERE ien = ?"),
             {StatusName(status), duz, at, ien});
}

// The columns written by MarkSigned are left alone, so the note keeps both signatures.
void DocumentStore::MarkCosigned(qint64 ien, qint64 duz, qint64 at) {
    RunQuery(FStore.Database(),
             QStringLiteral("UPDATE documents SET status = 'COMPLETED', cosigned_by = ?, cosigned_at = ? WHERE ien = ?"),
             {duz, at, ien});
}

// The text stays, for the record; the note is gone for every procedure.
void DocumentStore::MarkDeleted(qint64 ien, qint64 duz, qint64 at, const QString& reason) {
    ::InTransaction(FStore.Database(), [&] {
        RunQuery(FStore.Database(),
                 QStringLiteral("UPDATE documents SET status = 'DELETED', deleted_by = ?, deleted_at = ?,"
                                " deletion_reason = ? WHERE ien = ?"),
                 {duz, at, StoredText(reason), ien});
        // The lock goes whichever session holds it, unlike in ReleaseLock.
        RunQuery(FStore.Database(), QStringLiteral("DELETE FROM document_locks WHERE ien = ?"), {ien});
    });
}

// The visit is compared as a whole text, so it has to be passed exactly as it was stored with the
// note.
int DocumentStore::CountForVisit(qint64 dfn, qint64 title, const QString& visit) const {
    QSqlQuery query = RunQuery(FStore.Database(),
                               QStringLiteral("SELECT COUNT(*) FROM documents WHERE dfn = ? AND title = ? AND visit = ?"
                                              " AND status <> 'DELETED'"),
                               {dfn, title, visit});
    return query.next() ? query.value(0).toInt() : 0;
}

QList<qint64> DocumentStore::LatestPatientsOf(qint64 author, int limit) const {
    // Grouping gives each patient once, and his highest note number decides his place, so latest
    // means created last and not the reference date. Notes 5 for A, 6 for B and 9 for A give A,
    // then B.
    QSqlQuery query = RunQuery(FStore.Database(),
                               QStringLiteral("SELECT dfn FROM documents WHERE author = ? AND status <> 'DELETED'"
                                              " GROUP BY dfn ORDER BY MAX(ien) DESC LIMIT ?"),
                               {author, limit});
    QList<qint64> patients;
    while (query.next())
        patients += query.value(0).toLongLong();
    return patients;
}

std::optional<DocumentLock> DocumentStore::Lock(qint64 ien) const {
    QSqlQuery query =
        RunQuery(FStore.Database(), QStringLiteral("SELECT session, duz FROM document_locks WHERE ien = ?"), {ien});
    // The row of a session that has gone is reported as no lock but stays in the table until
    // TakeLock replaces it or the note is deleted.
    if (!query.next() || !LiveSession::IsLive(query.value(0).toLongLong()))
        return std::nullopt;
    return DocumentLock{query.value(0).toLongLong(), query.value(1).toLongLong()};
}

void DocumentStore::TakeLock(qint64 ien, const DocumentLock& lock, qint64 at) {
    // OR REPLACE takes over what a dead session left behind, but it would push out a living holder
    // just as well, so Lock must be asked first.
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT OR REPLACE INTO document_locks (ien, session, duz, locked_at) VALUES (?, ?, ?, ?)"),
             {ien, lock.Session, lock.Duz, at});
}

void DocumentStore::ReleaseLock(qint64 ien, qint64 session) {
    // Another session's lock matches no row, and the call then ends quietly.
    RunQuery(FStore.Database(), QStringLiteral("DELETE FROM document_locks WHERE ien = ? AND session = ?"),
             {ien, session});
}

QStringList DocumentStore::Text(qint64 ien) const {
    // SQL promises no row order by itself; without ORDER BY the lines could come back mixed.
    QSqlQuery query =
        RunQuery(FStore.Database(), QStringLiteral("SELECT text FROM document_lines WHERE ien = ? ORDER BY line"), {ien});
    QStringList lines;
    while (query.next())
        lines += query.value(0).toString();
    return lines;
}

void DocumentStore::BeginUpload(qint64 ien) {
    // Lines left by a broken upload must go before the first new chunk, or they would end up in
    // the new text.
    RunQuery(FStore.Database(), QStringLiteral("DELETE FROM document_uploads WHERE ien = ?"), {ien});
}

int DocumentStore::UploadedLines(qint64 ien) const {
    // Counts the lines of all chunks so far: 600 after two full chunks of 300.
    QSqlQuery query = RunQuery(FStore.Database(), QStringLiteral("SELECT COUNT(*) FROM document_uploads WHERE ien = ?"),
                               {ien});
    return query.next() ? query.value(0).toInt() : 0;
}

void DocumentStore::AddUploadedLine(qint64 ien, int line, const QString& text) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO document_uploads (ien, line, text) VALUES (?, ?, ?)"),
             {ien, line, StoredText(text)});
}

void DocumentStore::CommitUpload(qint64 ien) {
    ::InTransaction(FStore.Database(), [&] {
        // The old lines go first because the new ones come under the same note and line numbers.
        // Text returns the old lines until this transaction ends. If no line was uploaded, the
        // note is left with an empty text.
        RunQuery(FStore.Database(), QStringLiteral("DELETE FROM document_lines WHERE ien = ?"), {ien});
        RunQuery(FStore.Database(),
                 QStringLiteral("INSERT INTO document_lines (ien, line, text)"
                                " SELECT ien, line, text FROM document_uploads WHERE ien = ?"),
                 {ien});
        BeginUpload(ien);
    });
}

QList<qint64> DocumentStore::AdditionalSigners(qint64 ien) const {
    QSqlQuery query =
        RunQuery(FStore.Database(), QStringLiteral("SELECT duz FROM document_signers WHERE ien = ? ORDER BY duz"), {ien});
    QList<qint64> signers;
    while (query.next())
        signers += query.value(0).toLongLong();
    return signers;
}

void DocumentStore::AddSigner(qint64 ien, qint64 duz, qint64 addedBy) {
    // OR IGNORE passes over a signer whose row the table's key already holds, so added_by goes on
    // naming whoever added him first.
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT OR IGNORE INTO document_signers (ien, duz, added_by) VALUES (?, ?, ?)"),
             {ien, duz, addedBy});
}

void DocumentStore::RemoveSigner(qint64 ien, qint64 duz) {
    RunQuery(FStore.Database(), QStringLiteral("DELETE FROM document_signers WHERE ien = ? AND duz = ?"), {ien, duz});
}
