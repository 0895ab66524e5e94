/*
 * Answers the calls that create, change, lock and read notes. Create, Update and SetText throw a
 * Refusal at the first check that fails and turn it into an answer text. A new note gets its text
 * through SetText, chunk by chunk; Update needs the lock that Lock gives to a session, and so does
 * SetText, except for the first text of a note the session created itself. The calls that read one
 * field share the handler built by NoteField.
 */
#include "DocumentHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "DocumentRules.h"
#include "FacilityStore.h"
#include "HalvoStore.h"
#include "NoteLinkStore.h"
#include "NoteTitleStore.h"
#include "RpcDispatcher.h"
#include "ServerClock.h"
#include "SessionState.h"

#include <QRegularExpression>
#include <QSet>

namespace {

constexpr int kSubjectLength = 80;
constexpr int kPackageRefLength = 60;
constexpr int kVisitLength = 60;
constexpr int kLinesPerChunk = 300;

// Refusals of these procedures are answers, "0^reason", not errors.
struct Refusal {
    QString Reason;
};

// Location and Parent stand beside Changes because only Create accepts their fields, 1205 and
// 2101; Update hands nothing but Changes to the store. An empty optional means that the field was
// not sent.
struct NoteFields {
    DocumentChanges Changes;
    std::optional<qint64> Location;
    std::optional<qint64> Parent;
};

// Checks the form only: seven digits, then optionally a dot and one to six digits. "3240115" and
// "3240115.0930" match, "2024-01-15" does not.
bool IsTabulonDate(const QString& text) {
    static const QRegularExpression date(QStringLiteral("^\\d{7}(\\.\\d{1,6})?$"));
    return date.match(text).hasMatch();
}

// Turns text that is no number into a Refusal naming the field, so callers can use the result
// directly.
qint64 FieldNumber(const QString& field, const QString& value) {
    const std::optional<qint64> number = EntryNumber(value);
    if (!number)
        throw Refusal{QStringLiteral("Field %1 needs a number.").arg(field)};
    return *number;
}

// Only the fields the procedure takes, each checked; anything else is refused whole.
NoteFields ReadFields(RpcContext& context, const QList<WireEntry>& entries, const QSet<QString>& allowed) {
    // Entries are applied in the order they were sent, so a field sent twice keeps its last value.
    NoteFields fields;
    DocumentChanges& c = fields.Changes;
    for (const WireEntry& entry : entries) {
        const QString& field = entry.Subscript;
        const QString& value = entry.Value;
        // The name comes from the client and may be of any length, so the answer repeats no more
        // than 20 characters of it.
        if (!allowed.contains(field))
            throw Refusal{QStringLiteral("Field %1 cannot be set here.").arg(field.left(20))};
        if (field == QStringLiteral(".01")) {
            if (!NoteTitleStore(context.Store).Find(FieldNumber(field, value)))
                throw Refusal{QStringLiteral("The note title is not known.")};
            c.Title = value.toLongLong();
        } else if (field == QStringLiteral("1202")) {
            if (!ClinicianStore(context.Store).FindPerson(FieldNumber(field, value)))
                throw Refusal{QStringLiteral("The author is not known.")};
            c.Author = value.toLongLong();
        } else if (field == QStringLiteral("1208")) {
            // "@" removes the cosigner. It is kept as 0, which Create also uses for a note without
            // one, and so differs from a field that was not sent.
            c.Cosigner = value == QStringLiteral("@") ? 0 : FieldNumber(field, value);
        } else if (field == QStringLiteral("1301") || field == QStringLiteral("70202")) {
            // Both dates pass the same check; the conditional expression below picks the member
            // that receives the value.
            if (!IsTabulonDate(value))
                throw Refusal{QStringLiteral("Field %1 needs a date.").arg(field)};
            (field == QStringLiteral("1301") ? c.ReferenceDate : c.ProcedureDate) = value;
        } else if (field == QStringLiteral("1205")) {
            const qint64 location = FieldNumber(field, value);
            // 0 stands for no location and is not looked up.
            if (location != 0 && !FacilityStore(context.Store).FindLocation(location))
                throw Refusal{QStringLiteral("The location is not known.")};
            fields.Location = location;
        } else if (field == QStringLiteral("1405")) {
            if (value.size() > kPackageRefLength)
                throw Refusal{QStringLiteral("The package reference is too long.")};
            c.PackageRef = value;
        } else if (field == QStringLiteral("1701")) {
            if (value.size() > kSubjectLength)
                throw Refusal{QStringLiteral("The subject may have %1 characters at most.").arg(kSubjectLength)};
            c.Subject = value;
        } else if (field == QStringLiteral("2101")) {
            if (!VisibleDocument(context, FieldNumber(field, value)))
                throw Refusal{QStringLiteral("The parent note does not exist.")};
            fields.Parent = value.toLongLong();
        } else if (field == QStringLiteral("70201")) {
            c.ProcedureSummary = FieldNumber(field, value);
        }
    }
    return fields;
}

QString Refused(const QString& reason) {
    return QStringLiteral("0^") + reason;
}

// Creation uploads the first text before the client locks the new note: the session that
// created it may, while nobody holds the lock and the note has no text yet.
bool MayWriteFirstText(RpcContext& context, const StoredDocument& note) {
    DocumentStore documents(context.Store);
    return note.CreatedInSession == context.Session.Live.Id() && !documents.Lock(note.Ien) &&
           documents.Text(note.Ien).isEmpty();
}

// Gives the note or throws a Refusal, so it may only be called where a Refusal is caught. Whatever
// the reason VisibleDocument finds nothing, the answer is the same.
StoredDocument VisibleNote(RpcContext& context, qint64 ien) {
    const std::optional<StoredDocument> note = VisibleDocument(context, ien);
    if (!note)
        throw Refusal{QStringLiteral("The note does not exist.")};
    return *note;
}

const QString kLockFirst = QStringLiteral("You must lock this note before changing it.");

// Answers with the number of the new note, or with "0^reason" for the first check that fails.
// Patient, title, fields, visit and cosigner are checked in this order, and the note is written
// only by the last step.
RpcResult Create(RpcContext& context) {
    // The title is missing from this set because it comes as a parameter of its own; sending ".01"
    // among the fields is refused.
    static const QSet<QString> allowed{"1202", "1301", "1205", "1208", "1405", "1701", "2101"};
    // Three pieces divided by semicolons, as in "12;3240115.0930;A". The first two may be empty,
    // but both semicolons and the one capital letter must be there.
    static const QRegularExpression visit(QStringLiteral("^\\d*;[\\d.]*;[A-Z]$"));
    const qint64 duz = SignedOnUser(context);
    try {
        const std::optional<qint64> dfn = EntryNumber(context.Params.Text(1));
        if (!dfn || !VisiblePatients(context).Find(*dfn))
            throw Refusal{QStringLiteral("The patient is not known.")};
        if (const std::optional<QString> refusal = NoteLinkStore(context.Store).NoteRefusal(*dfn))
            throw Refusal{*refusal};
        const std::optional<qint64> title = EntryNumber(context.Params.Text(2));
        if (!title || !NoteTitleStore(context.Store).Find(*title))
            throw Refusal{QStringLiteral("The note title is not known.")};
        const NoteFields fields = ReadFields(context, context.Params.Entries(6), allowed);
        const DocumentChanges& c = fields.Changes;
        // Both values are read from their optionals below without another check, so this test must
        // stay ahead of that.
        if (!c.Author || !c.ReferenceDate)
            throw Refusal{QStringLiteral("A note needs its author and its date.")};
        const QString visitText = context.Params.Text(7);
        // The pattern sets no limit on the number of digits, so the length is checked separately.
        if (visitText.size() > kVisitLength || !visit.match(visitText).hasMatch())
            throw Refusal{QStringLiteral("The visit is not known.")};
        StoredDocument note;
        note.Dfn = *dfn;
        note.Title = *title;
        note.Author = *c.Author;
        note.Cosigner = c.Cosigner.value_or(0);
        // A cosigner must be someone other than the author and must pass MayCosign. Without a
        // cosigner, 0, neither test applies.
        if (note.Cosigner != 0 && (note.Cosigner == note.Author || !ClinicianStore(context.Store).MayCosign(note.Cosigner)))
            throw Refusal{QStringLiteral("That person may not cosign this note.")};
        note.ReferenceDate = *c.ReferenceDate;
        note.Location = fields.Location.value_or(0);
        note.Visit = visitText;
        note.Subject = c.Subject.value_or(QString());
        note.PackageRef = c.PackageRef.value_or(QString());
        note.Parent = fields.Parent.value_or(0);
        // The session is handed over with the note, so that MayWriteFirstText can later tell
        // whether the caller's session created it.
        return WireReply::Value(QString::number(
            DocumentStore(context.Store).Create(note, duz, context.Clock.Now(), context.Session.Live.Id())));
    } catch (const Refusal& refusal) {
        return WireReply::Value(Refused(refusal.Reason));
    }
}

// Changes the fields that were sent and answers with the note's number, or with "0^reason". All
// fields are checked before the note is looked up, so a bad field is reported even for a note that
// does not exist.
RpcResult Update(RpcContext& context) {
    static const QSet<QString> allowed{".01", "1202", "1208", "1405", "1301", "1701", "70201", "70202"};
    const DocumentRules rules(context.Store, SignedOnUser(context));
    try {
        const qint64 ien = EntryNumber(context.Params.Text(1)).value_or(0);
        const NoteFields fields = ReadFields(context, context.Params.Entries(2), allowed);
        const StoredDocument note = VisibleNote(context, ien);
        if (!HoldsLock(context, ien))
            throw Refusal{kLockFirst};
        const DocumentChanges& c = fields.Changes;
        QString refusal;
        // A request that changes only the cosigner is not held to the rules for editing;
        // CosignerRefusal below judges it.
        if (!c.IsCosignerOnly())
            refusal = rules.EditRefusal(note);
        // Sending the present cosigner again is no change and needs no permission, so a client may
        // send it along with a new subject.
        if (refusal.isEmpty() && c.Cosigner && *c.Cosigner != note.Cosigner)
            refusal = rules.CosignerRefusal(note, *c.Cosigner);
        if (!refusal.isEmpty())
            throw Refusal{refusal};
        DocumentStore(context.Store).Update(ien, c);
        return WireReply::Value(QString::number(ien));
    } catch (const Refusal& refusal) {
        return WireReply::Value(Refused(refusal.Reason));
    }
}

// One part of an uploaded text. Number runs from 1 to Count, and each line carries its number
// within the whole note, not within the chunk. Both numbers stay 0 until a header has been read.
struct Chunk {
    int Number = 0;
    int Count = 0;
    QList<QPair<int, QString>> Lines;
};

// Subscripts are matched whole: "HDR" and "TEXT",i,0 with the quotes, nothing else.
Chunk ReadChunk(const QList<WireEntry>& entries) {
    static const QRegularExpression line(QStringLiteral("^\"TEXT\",(\\d{1,7}),0$"));
    static const QRegularExpression header(QStringLiteral("^(\\d{1,5})\\^(\\d{1,5})$"));
    Chunk chunk;
    for (const WireEntry& entry : entries) {
        const QRegularExpressionMatch isLine = line.match(entry.Subscript);
        if (isLine.hasMatch()) {
            chunk.Lines += {isLine.captured(1).toInt(), entry.Value};
        } else if (entry.Subscript == QStringLiteral("\"HDR\"")) {
            const QRegularExpressionMatch parts = header.match(entry.Value);
            if (!parts.hasMatch())
                throw Refusal{QStringLiteral("The chunk header is not chunk^chunks.")};
            chunk.Number = parts.captured(1).toInt();
            chunk.Count = parts.captured(2).toInt();
        } else {
            throw Refusal{QStringLiteral("The text holds an unknown subscript.")};
        }
    }
    // Without a header both numbers are still 0, so this refuses a missing header as well as one
    // like "3^2".
    if (chunk.Number < 1 || chunk.Number > chunk.Count)
        throw Refusal{QStringLiteral("The text has no valid chunk header.")};
    // Every chunk but the last must be full, because SetText works out the first line of a chunk
    // from its number. A text of 650 lines comes as 300, 300 and 50.
    if (chunk.Lines.size() > kLinesPerChunk || (chunk.Number < chunk.Count && chunk.Lines.size() != kLinesPerChunk))
        throw Refusal{QStringLiteral("A chunk holds %1 lines, the last one up to %1.").arg(kLinesPerChunk)};
    return chunk;
}

// Takes one chunk of a note's text and answers "ien^chunk^chunks", or "0^chunk^chunks^reason" when
// it is refused. Lines are collected over several calls as an upload, which is committed with the
// last chunk.
RpcResult SetText(RpcContext& context) {
    const DocumentRules rules(context.Store, SignedOnUser(context));
    const qint64 ien = EntryNumber(context.Params.Text(1)).value_or(0);
    // Declared outside the try block because the refusal answer names the chunk. If ReadChunk
    // itself refuses, both numbers are still 0 and the answer starts "0^0^0^".
    Chunk chunk;
    try {
        chunk = ReadChunk(context.Params.Entries(2));
        const StoredDocument note = VisibleNote(context, ien);
        if (!HoldsLock(context, ien) && !MayWriteFirstText(context, note))
            throw Refusal{kLockFirst};
        const QString refusal = rules.EditRefusal(note);
        if (!refusal.isEmpty())
            throw Refusal{refusal};
        DocumentStore documents(context.Store);
        // Each chunk is a transaction of its own. A Refusal thrown inside passes through it to the
        // catch below, so a chunk with a bad line in the middle does not leave its earlier lines
        // behind.
        context.Store.InTransaction([&] {
            // Sending chunk 1 again starts the upload over. For a text of one chunk, the upload
            // begins and is committed in the same call.
            if (chunk.Number == 1)
                documents.BeginUpload(ien);
            // Lines arrive numbered over the whole note; a chunk must follow the one before.
            int next = (chunk.Number - 1) * kLinesPerChunk + 1;
            // Chunk 1 expects 0 lines so far, chunk 2 expects 300 and chunk 3 expects 600. A chunk
            // that was skipped, or a later one sent twice, therefore fails here.
            if (documents.UploadedLines(ien) != next - 1)
                throw Refusal{QStringLiteral("Chunk %1 came out of order.").arg(chunk.Number)};
            for (const auto& [number, text] : chunk.Lines) {
                if (number != next++)
                    throw Refusal{QStringLiteral("Line %1 came out of order.").arg(number)};
                documents.AddUploadedLine(ien, number, text);
            }
            if (chunk.Number == chunk.Count)
                documents.CommitUpload(ien);
        });
        return WireReply::Value(QStringList{QString::number(ien), QString::number(chunk.Number),
                                            QString::number(chunk.Count)}
                                    .join(u'^'));
    } catch (const Refusal& refusal) {
        return WireReply::Value(QStringList{QStringLiteral("0"), QString::number(chunk.Number),
                                            QString::number(chunk.Count), refusal.Reason}
                                    .join(u'^'));
    }
}

// The answer is the reverse of the other calls: "0" means that the lock was taken, "1^reason" that
// it was not.
RpcResult Lock(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    const qint64 ien = EntryNumber(context.Params.Text(1)).value_or(0);
    const std::optional<StoredDocument> note = VisibleDocument(context, ien);
    if (!note)
        return WireReply::Value(QStringLiteral("1^The note does not exist."));
    const QString refusal = DocumentRules(context.Store, duz).LockRefusal(*note);
    if (!refusal.isEmpty())
        return WireReply::Value(QStringLiteral("1^") + refusal);
    DocumentStore documents(context.Store);
    const std::optional<DocumentLock> holder = documents.Lock(ien);
    const qint64 session = context.Session.Live.Id();
    // Sessions are compared, not users: a session may take its own lock again, while the same user
    // in a second session is turned away.
    if (holder && holder->Session != session) {
        const std::optional<Person> person = ClinicianStore(context.Store).FindPerson(holder->Duz);
        return WireReply::Value(QStringLiteral("1^%1 is working on this note.")
                                    .arg(person ? person->Name : QStringLiteral("Another user")));
    }
    documents.TakeLock(ien, {session, duz}, context.Clock.Now());
    return WireReply::Value(QStringLiteral("0"));
}

// The client unlocks a note more than once, also after deleting it; none of that is an error.
RpcResult Unlock(RpcContext& context) {
    // Called for its check alone; the lock is released by session, so the user's number is not
    // needed.
    SignedOnUser(context);
    // A parameter that is no number is passed over, and the answer is still "1".
    if (const std::optional<qint64> ien = EntryNumber(context.Params.Text(1)))
        DocumentStore(context.Store).ReleaseLock(*ien, context.Session.Live.Id());
    return WireReply::Value(QStringLiteral("1"));
}

// Builds the handler for a call that returns a single field, which the given function picks from
// the note. A bad number or a note that is not found gives an empty text, not "0^reason".
RpcHandler NoteField(QString (*read)(const StoredDocument&)) {
    return [read](RpcContext& context) {
        SignedOnUser(context);
        const std::optional<qint64> ien = EntryNumber(context.Params.Text(1));
        const std::optional<StoredDocument> note = ien ? VisibleDocument(context, *ien) : std::nullopt;
        return RpcResult(WireReply::Value(note ? read(*note) : QString()));
    };
}

} // namespace

void RegisterDocumentHandlers(RpcDispatcher& dispatcher) {
    // Registers each handler with the same access, so a call that needs another kind cannot be
    // added through this helper.
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("PEK CREATE RECORD", Create);
    add("PEK UPDATE RECORD", Update);
    add("PEK SET DOCUMENT TEXT", SetText);
    add("PEK LOCK RECORD", Lock);
    add("PEK UNLOCK RECORD", Unlock);
    // These lambdas must not capture anything, as NoteField takes a plain function pointer.
    add("PEK GET DOCUMENT TITLE", NoteField([](const StoredDocument& d) { return QString::number(d.Title); }));
    add("PEK GET REQUEST", NoteField([](const StoredDocument& d) { return d.PackageRef; }));
    add("QLWJOV NOTEVSTR", NoteField([](const StoredDocument& d) { return d.Visit; }));
}
