/*
 * Turns actions on a single note into server calls and their "^"-replies into results the caller
 * can test. Saving takes two stages: a first call creates or updates the record's fields, and only
 * when it returns a note number does UploadDocumentText send the body in chunks under that number.
 * The stages are separate on the server, so a failed upload can follow a successful first call,
 * and creation and update report that case differently. Nothing is cached here; the patient,
 * encounter and user are read from the program's globals at the moment of the call.
 */
#include "rPEK.h"

#include "DirectCall.h"
#include "Encounter.h"
#include "ReplyLines.h"
#include "uCore.h"
#include "User.h"

#include "common/Pieces.h"
#include "common/TabulonDates.h"
#include "common/TextHelpers.h"
#include "net/QLNet.h"
#include "net/RPCMarshalling.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kSubjectLength = 80;
constexpr int kLinesPerCall = 300;

QString Decimal(qint64 Value) {
    return QString::number(Value);
}

// Filtered first, then cut: tabs grow into blanks, and the field holds 80 characters.
QString SubjectText(const QString& Subject) {
    return FilteredText(Subject).left(kSubjectLength);
}

// The whole reply has to match, so an empty or longer one counts as no.
bool Replies(const QString& RPCName, qint64 DocIEN, const QString& Expected) {
    return RemoteCallText(RPCName, {DocIEN}) == Expected;
}

// The last chunk when the lines end in the middle of one.
QString SendChunk(TDirectCall& Call, int Chunk, int Chunks) {
    // The header entry tells the server which chunk this is and how many there are, "2^3" for the
    // second of three.
    Call.ListEntry(1, QStringLiteral("\"HDR\""), QString::number(Chunk) + u'^' + QString::number(Chunks));
    const QStringList reply = Call.Call();
    // Piece 4 is the error text and is empty on success. An empty reply gets a text of its own,
    // because "" would let the upload go on as if the chunk had arrived.
    return reply.isEmpty() ? QStringLiteral("An error occurred on the server.") : Piece(reply.first(), u'^', 4);
}

// Fills parameters 0 and 2, which are the same for each chunk; the caller puts the text lines into
// the list at parameter 1 and SendChunk adds the header there.
std::unique_ptr<TDirectCall> PrepareTextUpload(qint64 DocIEN, int Suppress) {
    auto call = std::make_unique<TDirectCall>(QStringLiteral("PEK SET DOCUMENT TEXT"));
    call->Literal(0, Decimal(DocIEN));
    call->Literal(2, QString::number(Suppress));
    return call;
}

} // namespace

void CheckDocumentAuthorization(TActionRec& Action, qint64 DocIEN, const QString& ActionText) {
    if (DocIEN <= 0) {
        Action = {true, QString()};
        return;
    }
    const QString reply = RemoteCallText(QStringLiteral("PEK AUTHORIZATION"), {DocIEN, ActionText});
    // Here "1" means yes, whereas signing and deleting report success with "0".
    Action = {Piece(reply, u'^', 1) == QStringLiteral("1"), Piece(reply, u'^', 2)};
}

bool HasAuthorSigned(qint64 DocIEN) {
    return RemoteCallText(QStringLiteral("PEK HAS AUTHOR SIGNED?"), {DocIEN, User->DUZ()}) == QStringLiteral("1");
}

bool IsCosignatureAction(qint64 DocIEN) {
    return Replies(QStringLiteral("PEK WHICH SIGNATURE ACTION"), DocIEN, QStringLiteral("COSIGNATURE"));
}

QString LockDocument(qint64 DocIEN) {
    const QString reply = RemoteCallText(QStringLiteral("PEK LOCK RECORD"), {DocIEN});
    // A reply starting with 0 means the lock was obtained. An empty reply does not start with 0
    // and ends up as a refusal below.
    if (reply.startsWith(u'0'))
        return {};
    // A refusal without a reason is still a refusal.
    const QString reason = Piece(reply, u'^', 2);
    return reason.isEmpty() ? QStringLiteral("The note could not be locked.") : reason;
}

void UnlockDocument(qint64 DocIEN) {
    RemoteCall(QStringLiteral("PEK UNLOCK RECORD"), {DocIEN});
}

void SignDocument(TActionRec& Action, qint64 DocIEN, const QString& SignatureCode) {
    const QString reply = RemoteCallText(QStringLiteral("PEK SIGN RECORD"), {DocIEN, SignatureCode});
    Action = {Piece(reply, u'^', 1) == QStringLiteral("0"), Piece(reply, u'^', 2)};
}

bool JustifyDeleteRequired(qint64 DocIEN) {
    return Replies(QStringLiteral("PEK JUSTIFY DELETE?"), DocIEN, QStringLiteral("1"));
}

void DeleteDocument(TActionRec& Action, qint64 DocIEN, const QString& Reason) {
    const QStringList reply = TryCallLines(QStringLiteral("PEK DELETE RECORD"), {DocIEN, Reason});
    // Checked before first() is used, which needs a list with at least one line.
    if (reply.isEmpty()) {
        Action = {false, QStringLiteral("The server did not return a status.")};
        return;
    }
    Action = {Piece(reply.first(), u'^', 1) == QStringLiteral("0"), Piece(reply.first(), u'^', 2)};
}

// The inner block destroys the creation call before the upload starts making calls of its own.
void CreateDocument(TCreatedDoc& Created, const TEditNoteRec& Note, const QString& DFN) {
    {
        TDirectCall call(QStringLiteral("PEK CREATE RECORD"));
        call.Literal(0, DFN);
        call.Literal(1, Decimal(Note.Title));
        // Parameters 2 to 4 are sent empty to keep the field list at position 5 and the visit
        // string at 6.
        for (int empty = 2; empty <= 4; ++empty)
            call.Literal(empty, QString());
        call.ListEntry(5, QStringLiteral("1202"), Decimal(Note.Author));
        call.ListEntry(5, QStringLiteral("1301"), FloatParamText(Note.DateTime));
        // The current encounter's location, not the record's.
        call.ListEntry(5, QStringLiteral("1205"), Decimal(Encounter->Location()));
        // Cosigner, package reference and parent note are left out when unset, so no zero or empty
        // value is sent for them.
        if (Note.Cosigner > 0)
            call.ListEntry(5, QStringLiteral("1208"), Decimal(Note.Cosigner));
        if (!Note.PkgRef.isEmpty())
            call.ListEntry(5, QStringLiteral("1405"), Note.PkgRef);
        call.ListEntry(5, QStringLiteral("1701"), SubjectText(Note.Subject));
        if (Note.IDParent > 0)
            call.ListEntry(5, QStringLiteral("2101"), Decimal(Note.IDParent));
        call.Literal(6, Encounter->VisitStr());
        call.Literal(7, QStringLiteral("1"));
        // value(0) gives an empty string when the reply has no lines, where indexing would be out
        // of range.
        const QString line = call.Call().value(0);
        Created = {IENOf(Piece(line, u'^', 1)), Piece(line, u'^', 2), QString()};
    }
    // Without a note number there is nothing to attach text to; ErrorText then holds the server's
    // reason from piece 2.
    if (Created.IEN != 0)
        UploadDocumentText(Created.UploadError, Note.Lines, 1, Created.IEN);
}

void UpdateDocument(TCreatedDoc& Result, const TEditNoteRec& Note, qint64 DocIEN) {
    {
        TDirectCall call(QStringLiteral("PEK UPDATE RECORD"));
        call.Literal(0, Decimal(DocIEN));
        // An addendum is updated without its title; the title is sent only when Addend is 0.
        if (Note.Addend == 0)
            call.ListEntry(1, QStringLiteral(".01"), Decimal(Note.Title));
        call.ListEntry(1, QStringLiteral("1202"), Decimal(Note.Author));
        if (Note.Cosigner > 0)
            call.ListEntry(1, QStringLiteral("1208"), Decimal(Note.Cosigner));
        if (!Note.PkgRef.isEmpty())
            call.ListEntry(1, QStringLiteral("1405"), Note.PkgRef);
        call.ListEntry(1, QStringLiteral("1301"), FloatParamText(Note.DateTime));
        call.ListEntry(1, QStringLiteral("1701"), SubjectText(Note.Subject));
        if (Note.ClinProcSummCode > 0)
            call.ListEntry(1, QStringLiteral("70201"), QString::number(Note.ClinProcSummCode));
        if (Note.ClinProcDateTime > 0)
            call.ListEntry(1, QStringLiteral("70202"), FloatParamText(Note.ClinProcDateTime));
        const QString line = call.Call().value(0);
        Result = {IENOf(Piece(line, u'^', 1)), Piece(line, u'^', 2), QString()};
    }
    // A refused first call skips the upload and goes straight to the error text below, with the
    // server's reason in it.
    if (Result.IEN > 0) {
        QString error;
        UploadDocumentText(error, Note.Lines, 0, DocIEN);
        if (error.isEmpty())
            return;
        // The server has already accepted the fields by now, so IEN 0 after a failed upload does
        // not mean the record is unchanged.
        Result.IEN = 0;
        Result.ErrorText = error;
    }
    // Whatever failed, the caller learns which note it was.
    if (!Result.ErrorText.contains(Decimal(DocIEN)))
        Result.ErrorText = QStringLiteral("Document #:  ") + Decimal(DocIEN) + QStringLiteral("\r\n") +
                           Result.ErrorText + QStringLiteral("\r\n");
}

void UploadDocumentText(QString& ErrorText, const QStringList& Lines, int Suppress, qint64 DocIEN) {
    ErrorText.clear();
    // A note without lines makes no call and counts as a success.
    if (Lines.isEmpty())
        return;
    // Rounds up: 650 lines give (650 + 299) / 300 = 3 chunks, 300 lines give 1, 301 give 2.
    const int chunks = (static_cast<int>(Lines.size()) + kLinesPerCall - 1) / kLinesPerCall;
    // No other call may come between the chunks of one note.
    TBrokerLockGuard lock;
    for (int chunk = 1; chunk <= chunks; ++chunk) {
        // A new call for each chunk keeps the lines of the previous one out of its list.
        std::unique_ptr<TDirectCall> call = PrepareTextUpload(DocIEN, Suppress);
        const int first = (chunk - 1) * kLinesPerCall;
        for (int i = first; i < std::min<int>(first + kLinesPerCall, Lines.size()); ++i)
            call->ListEntry(1, QStringLiteral("\"TEXT\",%1,0").arg(i + 1), FilteredText(Lines[i]));
        ErrorText = SendChunk(*call, chunk, chunks);
        // The first failing chunk ends the upload; chunks sent before it are not taken back. The
        // lock guard releases the lock on this path too.
        if (!ErrorText.isEmpty())
            return;
    }
}

void ChangeCosigner(qint64 DocIEN, qint64 Cosigner) {
    TDirectCall call(QStringLiteral("PEK UPDATE RECORD"));
    call.Literal(0, Decimal(DocIEN));
    // "@" stands for removal. UpdateDocument leaves a cosigner of 0 out of its list, so removing
    // one has to go through here.
    call.ListEntry(1, QStringLiteral("1208"), Cosigner == 0 ? QStringLiteral("@") : Decimal(Cosigner));
    call.Call();
}

bool CanChangeCosigner(qint64 DocIEN) {
    return Piece(RemoteCallText(QStringLiteral("PEK CAN CHANGE COSIGNER?"), {DocIEN}), u'^', 1) ==
           QStringLiteral("1");
}

QStringList LoadAdditionalSigners(qint64 DocIEN) {
    return MixedCase(CallLines(QStringLiteral("PEK GET ADDITIONAL SIGNERS"), {DocIEN}));
}

void UpdateAdditionalSigners(qint64 DocIEN, const QStringList& Signers) {
    TStringList list;
    list.AddStrings(Signers);
    RemoteCall(QStringLiteral("PEK UPDATE ADDITIONAL SIGNERS"), {DocIEN, list});
}

qint64 FetchDocumentTitle(qint64 DocIEN) {
    bool ok = false;
    const qint64 title = RemoteCallText(QStringLiteral("PEK GET DOCUMENT TITLE"), {DocIEN}).toLongLong(&ok);
    return ok ? title : 3;
}

QString FetchDocumentRequest(qint64 DocIEN) {
    return RemoteCallText(QStringLiteral("PEK GET REQUEST"), {DocIEN});
}

QString FetchNoteVisitString(qint64 NoteIEN) {
    return RemoteCallText(QStringLiteral("QLWJOV NOTEVSTR"), {NoteIEN});
}

void LoadConsultRequests(TStringList& Dest) {
    TStringList lines;
    // The first reply line is no request and is dropped before the dates are formatted; mid(1) of
    // an empty reply is simply empty.
    lines.AddStrings(CallLines(QStringLiteral("BLOQ LIST CONSULT REQUESTS"), {CurrentPatientDFN()}).mid(1));
    FormatDatePieces(QStringLiteral("mmm dd,yy hh:nn"), lines, u'^', 2, true);
    SetLines(Dest, lines.ToQStringList());
}
