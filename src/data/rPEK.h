#pragma once

#include "uPEK.h"

#include "platform/StringList.h"

#include <QString>
#include <QStringList>

// The clinical-document calls that act on one note: authorisation, lock, signature, deletion,
// creation and update with the text upload, and the signers. Document numbers are the server's
// IENs of notes.

// A DocIEN of 0 or below is authorised without asking. ActionText: "SIGNATURE",
// "COSIGNATURE", "IDENTIFY SIGNERS" or "DELETE RECORD".
void CheckDocumentAuthorization(TActionRec& Action, qint64 DocIEN, const QString& ActionText);
// For the signed-on user.
bool HasAuthorSigned(qint64 DocIEN);
bool IsCosignatureAction(qint64 DocIEN);
// "" once locked, otherwise why not: the server's reason, or "The note could not be locked."
// when it gives none or no call could be made.
QString LockDocument(qint64 DocIEN);
// Asks nothing back; unlocking twice does no harm.
void UnlockDocument(qint64 DocIEN);
// SignatureCode comes enciphered from the signature prompt, as the server takes it.
void SignDocument(TActionRec& Action, qint64 DocIEN, const QString& SignatureCode);
bool JustifyDeleteRequired(qint64 DocIEN);
// Reason "", "P" or "A".
void DeleteDocument(TActionRec& Action, qint64 DocIEN, const QString& Reason);

// Creates the note for the current encounter, then uploads its lines. A failed upload leaves
// IEN set and the error in UploadError.
void CreateDocument(TCreatedDoc& Created, const TEditNoteRec& Note, const QString& DFN);
// A failure gives IEN 0 and an ErrorText that names the note.
void UpdateDocument(TCreatedDoc& Result, const TEditNoteRec& Note, qint64 DocIEN);
// 300 lines a call, the broker lock held across all of them; "" on success. Suppress: 1 from
// creation, 0 from update.
void UploadDocumentText(QString& ErrorText, const QStringList& Lines, int Suppress, qint64 DocIEN);

// Cosigner 0 removes the expected cosigner.
void ChangeCosigner(qint64 DocIEN, qint64 Cosigner);
bool CanChangeCosigner(qint64 DocIEN);
// IEN^Name^role lines, in mixed case.
QStringList LoadAdditionalSigners(qint64 DocIEN);
// Lines "IEN^name^title" add a signer, "IEN^name^REMOVE" remove one.
void UpdateAdditionalSigners(qint64 DocIEN, const QStringList& Signers);

// The note's title IEN; 3, the class of progress notes, when the server gives no number.
qint64 FetchDocumentTitle(qint64 DocIEN);
// The package reference that links the note to a request.
QString FetchDocumentRequest(qint64 DocIEN);
// "location;date;category" as the note was created with.
QString FetchNoteVisitString(qint64 NoteIEN);
// The current patient's consult requests: IEN^date^service^procedure^status^notes, the date
// formatted.
void LoadConsultRequests(TStringList& Dest);
