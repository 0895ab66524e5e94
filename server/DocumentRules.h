#pragma once

#include "DocumentStore.h"

#include <QString>

class HalvoStore;

// Who may do what with a note. "PEK AUTHORIZATION" answers the client's questions with these
// rules, and every acting procedure applies them again itself: the client's asking first
// protects nothing. Each refusal is the reason the user is shown; an empty text allows.
class DocumentRules {
public:
    enum class Signing { Signature, Cosignature };

    DocumentRules(HalvoStore& store, qint64 duz) : FStore(store), FDuz(duz) {}

    // The expected cosigner signs a note its author has signed; everybody else signs.
    Signing ActionFor(const StoredDocument& document) const;
    QString SigningRefusal(const StoredDocument& document, Signing action) const;
    // A signed note also needs a reason (DeletionReasonRefusal).
    QString DeletionRefusal(const StoredDocument& document) const;
    // Reason "", or "P" (privacy act) or "A" (administrative action), which a signed note needs.
    static QString DeletionReasonRefusal(const StoredDocument& document, const QString& reason);
    QString SignerRefusal(const StoredDocument& document) const;
    // The action texts of "PEK AUTHORIZATION"; an unknown one is refused.
    QString AuthorizationRefusal(const StoredDocument& document, const QString& action) const;

    bool MayChangeCosigner(const StoredDocument& document) const;
    // Cosigner 0 removes the expected cosigner.
    QString CosignerRefusal(const StoredDocument& document, qint64 cosigner) const;
    QString LockRefusal(const StoredDocument& document) const;
    // Changing the text, title or header of a note.
    QString EditRefusal(const StoredDocument& document) const;

    // So "PEK HAS AUTHOR SIGNED?" never makes the author confirm his own signature.
    bool AuthorHasSigned(const StoredDocument& document, qint64 duz) const;
    bool NeedsCosignature(qint64 title, qint64 author) const;

private:
    bool Involved(const StoredDocument& document) const;

    HalvoStore& FStore;
    qint64 FDuz;
};
