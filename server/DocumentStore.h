#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class HalvoStore;

enum class DocumentStatus {
    Unsigned,
    Uncosigned, // signed by its author, waiting for the expected cosigner
    Completed,
    Deleted,
};

// One note. Times are the server's seconds since the epoch; the dates the client sent are kept
// as it sent them.
struct StoredDocument {
    qint64 Ien = 0;
    qint64 Dfn = 0;
    qint64 Title = 0;
    qint64 Author = 0;
    qint64 Cosigner = 0; // expected cosigner, 0 for none
    QString ReferenceDate;
    qint64 Location = 0;
    QString Visit; // "location;date;category", exactly as created
    QString Subject;
    QString PackageRef;
    qint64 Parent = 0;
    qint64 ProcedureSummary = 0;
    QString ProcedureDate;
    DocumentStatus Status = DocumentStatus::Unsigned;
    qint64 SignedBy = 0;
    qint64 CosignedBy = 0;
    qint64 DeletedBy = 0;
    QString DeletionReason;
    qint64 CreatedInSession = 0;
};

// What an update changes; fields left empty keep their value.
struct DocumentChanges {
    std::optional<qint64> Title;
    std::optional<qint64> Author;
    std::optional<qint64> Cosigner;
    std::optional<QString> ReferenceDate;
    std::optional<QString> Subject;
    std::optional<QString> PackageRef;
    std::optional<qint64> ProcedureSummary;
    std::optional<QString> ProcedureDate;
    bool IsCosignerOnly() const;
};

struct DocumentLock {
    qint64 Session = 0;
    qint64 Duz = 0;
};

// Notes with their text, locks and additional signers. Failures throw Exception.
class DocumentStore {
public:
    explicit DocumentStore(HalvoStore& store) : FStore(store) {}

    // The first number a note gets in a new database.
    void NumberNotesFrom(qint64 first);
    // Returns the new note's number; the note is unsigned and not locked.
    qint64 Create(const StoredDocument& document, qint64 createdBy, qint64 createdAt, qint64 session);
    // Deleted notes too.
    std::optional<StoredDocument> Find(qint64 ien) const;
    void Update(qint64 ien, const DocumentChanges& changes);
    void MarkSigned(qint64 ien, qint64 duz, qint64 at, DocumentStatus status);
    void MarkCosigned(qint64 ien, qint64 duz, qint64 at);
    void MarkDeleted(qint64 ien, qint64 duz, qint64 at, const QString& reason);
    int CountForVisit(qint64 dfn, qint64 title, const QString& visit) const;
    // The patients of the author's latest notes, the latest first.
    QList<qint64> LatestPatientsOf(qint64 author, int limit) const;

    // The holder while its session lives; a lock of a session that has gone counts for nothing.
    std::optional<DocumentLock> Lock(qint64 ien) const;
    void TakeLock(qint64 ien, const DocumentLock& lock, qint64 at);
    // Only the session's own lock goes.
    void ReleaseLock(qint64 ien, qint64 session);

    QStringList Text(qint64 ien) const;
    // An upload collects its chunks apart and replaces the text with the last one, so a broken
    // upload leaves the note's text as it was.
    void BeginUpload(qint64 ien);
    int UploadedLines(qint64 ien) const;
    void AddUploadedLine(qint64 ien, int line, const QString& text);
    void CommitUpload(qint64 ien);

    QList<qint64> AdditionalSigners(qint64 ien) const;
    void AddSigner(qint64 ien, qint64 duz, qint64 addedBy);
    void RemoveSigner(qint64 ien, qint64 duz);

private:
    HalvoStore& FStore;
};
