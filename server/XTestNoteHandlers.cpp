/*
 * Signs a note through the document store on its author's behalf, so a test can change a note
 * while a client is working on it.
 */
#include "XTestNoteHandlers.h"

#include "DocumentStore.h"
#include "RpcDispatcher.h"
#include "ServerClock.h"

namespace {

RpcResult SignNote(RpcContext& context) {
    DocumentStore documents(context.Store);
    // Text that is not a number converts to 0, and the lookup then runs with 0.
    const std::optional<StoredDocument> note = documents.Find(context.Params.Text(1).toLongLong());
    if (!note || note->Status != DocumentStatus::Unsigned)
        return WireReply::Value(QStringLiteral("0^The note is not an unsigned note."));
    // The signer passed is the note's author, not the session's user.
    documents.MarkSigned(note->Ien, note->Author, context.Clock.Now(),
                         note->Cosigner != 0 ? DocumentStatus::Uncosigned : DocumentStatus::Completed);
    return WireReply::Value(QStringLiteral("1"));
}

} // namespace

void RegisterXTestNoteHandlers(RpcDispatcher& dispatcher) {
    dispatcher.Register(QStringLiteral("XTEST SIGN NOTE"), RpcAccess::Application, SignNote);
}
