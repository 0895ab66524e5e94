/*
 * Decides for one user, FDuz, whether a note may be signed, cosigned, deleted, locked, edited or
 * given signers, judging by its status, author and cosigner. Each refusal makes its tests in order
 * and returns the first reason that applies, so the order settles which message the user sees.
 * AuthorizationRefusal only translates an action text into one of the other refusals. Nothing here
 * changes a note.
 */
#include "DocumentRules.h"

#include "ClinicianStore.h"
#include "NoteTitleStore.h"

namespace {

const QString kAlreadyCompleted = QStringLiteral("This note is already COMPLETED.");

} // namespace

// Both conditions are needed: the cosigner of a note that is still unsigned gets Signature, which
// SigningRefusal then turns down unless he is its author.
DocumentRules::Signing DocumentRules::ActionFor(const StoredDocument& d) const {
    return d.Status == DocumentStatus::Uncosigned && d.Cosigner == FDuz ? Signing::Cosignature : Signing::Signature;
}

bool DocumentRules::NeedsCosignature(qint64 title, qint64 author) const {
    // A title that is not found counts as not exempt.
    const std::optional<NoteTitle> found = NoteTitleStore(FStore).Find(title);
    return ClinicianStore(FStore).NeedsCosignature(author, found && found->CosignatureExempt);
}

QString DocumentRules::SigningRefusal(const StoredDocument& d, Signing action) const {
    // These two states close the note for both actions, so past them only Unsigned and Uncosigned
    // are left to tell apart.
    if (d.Status == DocumentStatus::Deleted)
        return QStringLiteral("This note has been deleted.");
    if (d.Status == DocumentStatus::Completed)
        return kAlreadyCompleted;
    if (action == Signing::Cosignature) {
        if (d.Cosigner != FDuz)
            return QStringLiteral("Only the expected cosigner may cosign this note.");
        if (d.Status != DocumentStatus::Uncosigned)
            return QStringLiteral("The author has not signed this note yet.");
        return {};
    }
    if (d.Author != FDuz)
        return QStringLiteral("Only the author may sign this note.");
    if (d.Status != DocumentStatus::Unsigned)
        return QStringLiteral("The author has already signed this note.");
    // A cosigner already entered passes without a look into the stores; only cosigner 0 makes
    // title and author matter.
    if (d.Cosigner == 0 && NeedsCosignature(d.Title, d.Author))
        return QStringLiteral("This note needs an expected cosigner before it can be signed.");
    return {};
}

QString DocumentRules::DeletionRefusal(const StoredDocument& d) const {
    if (d.Status == DocumentStatus::Deleted)
        return QStringLiteral("This note has been deleted.");
    if (d.Author != FDuz)
        return QStringLiteral("Only the author may delete this note.");
    return {};
}

QString DocumentRules::DeletionReasonRefusal(const StoredDocument& d, const QString& reason) {
    if (reason == QStringLiteral("P") || reason == QStringLiteral("A"))
        return {};
    if (!reason.isEmpty())
        return QStringLiteral("The reason for deleting must be P or A.");
    // Only an empty reason gets this far, and it is enough for an unsigned note alone.
    if (d.Status != DocumentStatus::Unsigned)
        return QStringLiteral("A signed note is deleted only with a reason.");
    return {};
}

QString DocumentRules::SignerRefusal(const StoredDocument& d) const {
    if (d.Status == DocumentStatus::Deleted)
        return QStringLiteral("This note has been deleted.");
    // Additional signers do not count here, unlike in Involved: they may lock the note but not
    // name further signers.
    if (d.Author != FDuz && d.Cosigner != FDuz)
        return QStringLiteral("Only the author or the expected cosigner may identify signers of this note.");
    return {};
}

QString DocumentRules::AuthorizationRefusal(const StoredDocument& d, const QString& action) const {
    if (action == QStringLiteral("SIGNATURE"))
        return SigningRefusal(d, Signing::Signature);
    if (action == QStringLiteral("COSIGNATURE"))
        return SigningRefusal(d, Signing::Cosignature);
    if (action == QStringLiteral("IDENTIFY SIGNERS"))
        return SignerRefusal(d);
    if (action == QStringLiteral("DELETE RECORD"))
        return DeletionRefusal(d);
    return QStringLiteral("Unknown action: %1").arg(action.left(40));
}

bool DocumentRules::MayChangeCosigner(const StoredDocument& d) const {
    return d.Author == FDuz && (d.Status == DocumentStatus::Unsigned || d.Status == DocumentStatus::Uncosigned);
}

QString DocumentRules::CosignerRefusal(const StoredDocument& d, qint64 cosigner) const {
    if (!MayChangeCosigner(d))
        return QStringLiteral("You may not change the cosigner of this note.");
    // An unsigned note may lose its cosigner even if its title needs one, because SigningRefusal
    // asks again before the signature. An uncosigned note without one would have nobody left to
    // complete it.
    if (cosigner == 0)
        return d.Status == DocumentStatus::Uncosigned
                   ? QStringLiteral("A note waiting for its cosignature keeps an expected cosigner.")
                   : QString();
    // The author is ruled out first, even if he may cosign the notes of others.
    if (cosigner == d.Author || !ClinicianStore(FStore).MayCosign(cosigner))
        return QStringLiteral("That person may not cosign this note.");
    return {};
}

bool DocumentRules::Involved(const StoredDocument& d) const {
    // The signer list is read only when the first two tests fail.
    return d.Author == FDuz || d.Cosigner == FDuz || DocumentStore(FStore).AdditionalSigners(d.Ien).contains(FDuz);
}

QString DocumentRules::LockRefusal(const StoredDocument& d) const {
    if (d.Status == DocumentStatus::Deleted)
        return QStringLiteral("This note has been deleted.");
    if (!Involved(d))
        return QStringLiteral("You are neither author nor signer of this note.");
    return {};
}

QString DocumentRules::EditRefusal(const StoredDocument& d) const {
    if (d.Status == DocumentStatus::Deleted)
        return QStringLiteral("This note has been deleted.");
    // Status is tested before authorship, so whoever asks about a signed note hears that it is
    // signed.
    if (d.Status != DocumentStatus::Unsigned)
        return QStringLiteral("This note is already signed; its text and title cannot change.");
    if (d.Author != FDuz)
        return QStringLiteral("Only the author may change this note.");
    return {};
}

bool DocumentRules::AuthorHasSigned(const StoredDocument& d, qint64 duz) const {
    return d.Status == DocumentStatus::Uncosigned || d.Status == DocumentStatus::Completed || d.Author == duz;
}
