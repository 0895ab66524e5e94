/*
 * Answers the remote procedures that sign, delete and list or change the signers of a note. A
 * handler first resolves the note from parameter 1, then asks DocumentRules for a refusal text,
 * where an empty text means consent. The handlers that change a note also require its lock, and
 * they write through DocumentStore after the last check has passed. Refusals go back as a value
 * with a leading digit and the reason, not as exceptions. RegisterSigningHandlers ties the
 * handlers to their procedure names.
 */
#include "SigningHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "DocumentRules.h"
#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "ServerClock.h"
#include "SignatureCodeGuard.h"

#include <algorithm>

namespace {

// A parameter that is no entry number and a note that VisibleDocument withholds both come back
// empty, so the callers give one answer for both.
std::optional<StoredDocument> NoteParam(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<qint64> ien = EntryNumber(context.Params.Text(1));
    return ien ? VisibleDocument(context, *ien) : std::nullopt;
}

DocumentRules Rules(RpcContext& context) {
    return DocumentRules(context.Store, SignedOnUser(context));
}

const QString kNoNote = QStringLiteral("The note does not exist.");

// Lines of nothing but white space count as no text, and so does an empty list.
bool HasText(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const QString& line) { return !line.trimmed().isEmpty(); });
}

RpcResult Authorization(RpcContext& context) {
    const std::optional<StoredDocument> note = NoteParam(context);
    // The rules are asked only when there is a note; otherwise kNoNote takes the place of the
    // refusal, and both go out behind "0^".
    const QString refusal = note ? Rules(context).AuthorizationRefusal(*note, context.Params.Text(2)) : kNoNote;
    return WireReply::Value(refusal.isEmpty() ? QStringLiteral("1") : QStringLiteral("0^") + refusal);
}

RpcResult WhichAction(RpcContext& context) {
    const std::optional<StoredDocument> note = NoteParam(context);
    // A note that cannot be found answers SIGNATURE, since this procedure has no form for an
    // error.
    const bool cosign = note && Rules(context).ActionFor(*note) == DocumentRules::Signing::Cosignature;
    return WireReply::Value(cosign ? QStringLiteral("COSIGNATURE") : QStringLiteral("SIGNATURE"));
}

RpcResult AuthorSigned(RpcContext& context) {
    const std::optional<StoredDocument> note = NoteParam(context);
    // A missing or malformed DUZ becomes 0 and leaves the answer to the rules.
    const qint64 asking = EntryNumber(context.Params.Text(2)).value_or(0);
    return WireReply::Value(Flag(note && Rules(context).AuthorHasSigned(*note, asking)));
}

// The cheap checks first, so that a request bound to fail never costs a hash of the code.
RpcResult Sign(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    const std::optional<StoredDocument> note = NoteParam(context);
    if (!note)
        return WireReply::Value(QStringLiteral("1^") + kNoNote);
    const DocumentRules rules(context.Store, duz);
    // Decided once, so that the rule checked here and the mark written at the end concern the same
    // kind of signing.
    const DocumentRules::Signing action = rules.ActionFor(*note);
    QString refusal = rules.SigningRefusal(*note, action);
    if (refusal.isEmpty() && !HoldsLock(context, note->Ien))
        refusal = QStringLiteral("You must lock this note before signing it.");
    DocumentStore documents(context.Store);
    if (refusal.isEmpty() && !HasText(documents.Text(note->Ien)))
        refusal = QStringLiteral("A note without text cannot be signed.");
    // The code is checked last also because a wrong one counts toward the lock-out: a request
    // refused for another reason leaves the count alone.
    if (refusal.isEmpty()) {
        switch (CheckSignatureCode(context, duz, context.Params.Text(2))) {
        case SignatureCodeCheck::Accepted:
            break;
        case SignatureCodeCheck::Wrong:
            refusal = QStringLiteral("The electronic signature code is not correct.");
            break;
        case SignatureCodeCheck::LockedOut:
            refusal = kSignatureLockedOut;
            break;
        }
    }
    if (!refusal.isEmpty())
        return WireReply::Value(QStringLiteral("1^") + refusal);
    // A cosignature goes on record as such. The other signature leaves the note Uncosigned when a
    // cosigner is expected (Cosigner is not 0), else Completed.
    if (action == DocumentRules::Signing::Cosignature)
        documents.MarkCosigned(note->Ien, duz, context.Clock.Now());
    else
        documents.MarkSigned(note->Ien, duz, context.Clock.Now(),
                             note->Cosigner != 0 ? DocumentStatus::Uncosigned : DocumentStatus::Completed);
    return WireReply::Value(QStringLiteral("0"));
}

RpcResult JustifyDelete(RpcContext& context) {
    const std::optional<StoredDocument> note = NoteParam(context);
    // Any status but Unsigned asks for a reason, Uncosigned included; a note that cannot be found
    // answers no.
    return WireReply::Value(Flag(note && note->Status != DocumentStatus::Unsigned));
}

RpcResult Delete(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    const std::optional<StoredDocument> note = NoteParam(context);
    if (!note)
        return WireReply::Value(QStringLiteral("1^") + kNoNote);
    const QString reason = context.Params.Text(2);
    QString refusal = DocumentRules(context.Store, duz).DeletionRefusal(*note);
    if (refusal.isEmpty() && !HoldsLock(context, note->Ien))
        refusal = QStringLiteral("You must lock this note before deleting it.");
    // The reason is judged after the right to delete and the lock, so the user hears first of what
    // no reason could mend.
    if (refusal.isEmpty())
        refusal = DocumentRules::DeletionReasonRefusal(*note, reason);
    if (!refusal.isEmpty())
        return WireReply::Value(QStringLiteral("1^") + refusal);
    DocumentStore(context.Store).MarkDeleted(note->Ien, duz, context.Clock.Now(), reason);
    return WireReply::Value(QStringLiteral("0"));
}

RpcResult CanChangeCosigner(RpcContext& context) {
    const std::optional<StoredDocument> note = NoteParam(context);
    return WireReply::Value(Flag(note && Rules(context).MayChangeCosigner(*note)));
}

RpcResult Signers(RpcContext& context) {
    const std::optional<StoredDocument> note = NoteParam(context);
    if (!note)
        return WireReply::Lines({});
    ClinicianStore persons(context.Store);
    // A person who cannot be found keeps a line with an empty name, so the role stays the third
    // piece: "12^^Author".
    const auto line = [&](qint64 duz, const QString& role) {
        const std::optional<Person> person = persons.FindPerson(duz);
        return QStringList{QString::number(duz), person ? person->Name : QString(), role}.join(u'^');
    };
    QStringList lines{line(note->Author, QStringLiteral("Author"))};
    if (note->Cosigner != 0)
        lines += line(note->Cosigner, QStringLiteral("Expected Cosigner"));
    for (qint64 duz : DocumentStore(context.Store).AdditionalSigners(note->Ien))
        lines += line(duz, QStringLiteral("Additional Signer"));
    return WireReply::Lines(lines);
}

RpcResult UpdateSigners(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    const std::optional<StoredDocument> note = NoteParam(context);
    if (!note)
        return WireReply::Value(QStringLiteral("0^") + kNoNote);
    QString refusal = DocumentRules(context.Store, duz).SignerRefusal(*note);
    if (refusal.isEmpty() && !HoldsLock(context, note->Ien))
        refusal = QStringLiteral("You must lock this note before changing its signers.");
    if (!refusal.isEmpty())
        return WireReply::Value(QStringLiteral("0^") + refusal);
    DocumentStore documents(context.Store);
    ClinicianStore persons(context.Store);
    // One transaction for the whole list: if a store call throws, no line of the request takes
    // effect.
    context.Store.InTransaction([&] {
        for (const WireEntry& entry : context.Params.Entries(2)) {
            const QStringList pieces = entry.Value.split(u'^');
            const std::optional<qint64> signer = EntryNumber(pieces.value(0));
            // Lines with a bad number or an unknown person are skipped, and the answer is still
            // "1".
            if (!signer || !persons.FindPerson(*signer))
                continue;
            // "12^NAME^REMOVE" removes 12; with any other third piece, or none, 12 is added. The
            // author is passed over when adding, because Signers lists him already.
            if (pieces.value(2) == QStringLiteral("REMOVE"))
                documents.RemoveSigner(note->Ien, *signer);
            else if (*signer != note->Author)
                documents.AddSigner(note->Ien, *signer, duz);
        }
    });
    return WireReply::Value(QStringLiteral("1"));
}

} // namespace

void RegisterSigningHandlers(RpcDispatcher& dispatcher) {
    // The name is the key a client calls by, so a closing question mark belongs to it. All
    // handlers here get the same access level.
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("PEK AUTHORIZATION", Authorization);
    add("PEK WHICH SIGNATURE ACTION", WhichAction);
    add("PEK HAS AUTHOR SIGNED?", AuthorSigned);
    add("PEK SIGN RECORD", Sign);
    add("PEK JUSTIFY DELETE?", JustifyDelete);
    add("PEK DELETE RECORD", Delete);
    add("PEK CAN CHANGE COSIGNER?", CanChangeCosigner);
    add("PEK GET ADDITIONAL SIGNERS", Signers);
    add("PEK UPDATE ADDITIONAL SIGNERS", UpdateSigners);
}
