// What halvod enforces on the acting call, whatever the client asked before, and what it still
// allows.
#include "ClinicalSession.h"

#include "broker/wire/KOFCipher.h"
#include "data/rCore.h"
#include "data/rPEK.h"
#include "data/uCore.h"

namespace {

// Checks the server's rules on notes by making the acting calls themselves, through the data layer
// and as raw calls on second sessions. A refusal comes back as a reason, an error text or an
// unchanged row, so several tests read the stored documents as well. CreatedNote leaves the note
// locked by the session that made it, which is why tests that need it free unlock it first. Wrong
// signature codes are counted on the server, and the tests move its clock to end a lock.
const QString kAlpha = "100001";

class ServerRefusals : public ClinicalSession {
protected:
    // Signed by its author, the provider, and unlocked.
    static qint64 SignedNote() {
        // No lock call is needed before signing, since the new note is still locked by this
        // session.
        const qint64 note = CreatedNote(kAlpha, {"Signed text."});
        TActionRec action;
        SignDocument(action, note, Encrypt("DEMOSIG1"));
        // Throws because a fatal test assertion works only in functions that return void, and
        // without a signed note the calling test would mean nothing.
        if (!action.Success)
            throw std::runtime_error(action.Reason.toStdString());
        UnlockDocument(note);
        return note;
    }
};

TEST_F(ServerRefusals, SigningNeedsTheLockAndTheSignersOwnCode) {
    const qint64 note = CreatedNote(kAlpha, {"Text to sign."});
    UnlockDocument(note);
    TActionRec action;
    SignDocument(action, note, Encrypt("DEMOSIG1"));
    EXPECT_FALSE(action.Success);
    EXPECT_EQ(action.Reason, "You must lock this note before signing it.");

    ASSERT_EQ(LockDocument(note), "");
    // Wrong in three ways: the code the nurse signs with, an empty one, and the right code sent
    // without encryption. Three is also the number that starts the lock checked below.
    const QString wrongCodes[] = {Encrypt("DEMOSIG2"), Encrypt(""), "DEMOSIG1"};
    for (const QString& code : wrongCodes) {
        SignDocument(action, note, code);
        EXPECT_EQ(action.Reason, "The electronic signature code is not correct.");
    }
    EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {note}).toString(), "UNSIGNED");

    // Three wrong codes in a row lock signing, the right code too, until the sign-on lock-out
    // time has passed.
    SignDocument(action, note, Encrypt("DEMOSIG1"));
    EXPECT_EQ(action.Reason,
              "Too many wrong electronic signature codes: signing is locked for a while. Try again later.");
    // The lock covers the check of a code at a prompt as well as signing.
    EXPECT_FALSE(ValidateSignatureCode("DEMOSIG1"));
    std::unique_ptr<TCalvane> other = OtherSession("ZZDEMO,NURSE");
    // The clock is moved on from another session, so the lock ends without waiting. The note is
    // still locked for editing by us, and the same call now succeeds.
    ASSERT_EQ(CallOn(*other, "XTEST ADVANCE CLOCK", {"601"}), "1");
    SignDocument(action, note, Encrypt("DEMOSIG1"));
    EXPECT_TRUE(action.Success) << action.Reason.toStdString();
}

// The count runs across sessions and prompts alike, and only a right code outside the lock
// clears it.
TEST_F(ServerRefusals, WrongSignatureCodesCountAcrossSessionsUntilARightOne) {
    // A second session of the same user. Its raw calls need the code encrypted and answer 1 or 0,
    // while ValidateSignatureCode takes the plain code.
    std::unique_ptr<TCalvane> other = OtherSession("ZZDEMO,PROVIDER");
    const QString wrong = Encrypt("DEMOSIG2");
    EXPECT_FALSE(ValidateSignatureCode("DEMOSIG2"));
    EXPECT_EQ(CallOn(*other, "QLWU VALIDSIG", {wrong}), "0");
    EXPECT_TRUE(ValidateSignatureCode("DEMOSIG1")) << "two wrong codes do not lock";
    EXPECT_FALSE(ValidateSignatureCode("DEMOSIG2"));
    EXPECT_EQ(CallOn(*other, "QLWU VALIDSIG", {wrong}), "0");
    EXPECT_EQ(CallOn(*other, "QLWU VALIDSIG", {Encrypt("DEMOSIG1")}), "1") << "the right code cleared the count";

    const qint64 note = CreatedNote(kAlpha, {"Text to sign."});
    TActionRec action;
    // The count starts again from nothing here. One wrong code in signing, one at our prompt and
    // one in the other session make three, though neither session reached three alone.
    SignDocument(action, note, wrong);
    EXPECT_FALSE(ValidateSignatureCode("DEMOSIG2"));
    EXPECT_EQ(CallOn(*other, "QLWU VALIDSIG", {wrong}), "0");
    EXPECT_FALSE(ValidateSignatureCode("DEMOSIG1")) << "locked, the right code too";
    EXPECT_EQ(CallOn(*other, "QLWU VALIDSIG", {Encrypt("DEMOSIG1")}), "0") << "locked in every session";
    SignDocument(action, note, Encrypt("DEMOSIG1"));
    EXPECT_FALSE(action.Success);
    EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {note}).toString(), "UNSIGNED");
    ASSERT_EQ(CallOn(*other, "XTEST ADVANCE CLOCK", {"601"}), "1");
    EXPECT_TRUE(ValidateSignatureCode("DEMOSIG1"));
}

TEST_F(ServerRefusals, ANoteWithoutTextIsNotSigned) {
    // An empty list and lines of nothing but blanks both count as no text. The lock and the code
    // are right, so the missing text is the only ground for the refusal.
    for (const QStringList& lines : {QStringList{}, QStringList{"", "   "}}) {
        const qint64 note = CreatedNote(kAlpha, lines);
        TActionRec action;
        SignDocument(action, note, Encrypt("DEMOSIG1"));
        EXPECT_FALSE(action.Success);
        EXPECT_EQ(action.Reason, "A note without text cannot be signed.");
        EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {note}).toString(), "UNSIGNED");
    }
}

// What another user does meanwhile: the author signs the note while we hold its lock.
TEST_F(ServerRefusals, TheTestProcedureSignsANoteAsItsAuthorWhoeverHoldsTheLock) {
    const qint64 note = CreatedNote(kAlpha);
    std::unique_ptr<TCalvane> other = OtherSession("ZZDEMO,NURSE");
    // The nurse's session makes the call, so the provider in signed_by shows that the procedure
    // acts for the author and not for its caller.
    EXPECT_EQ(CallOn(*other, "XTEST SIGN NOTE", {QString::number(note)}), "1");
    EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {note}).toString(), "COMPLETED");
    EXPECT_EQ(Stored("SELECT signed_by FROM documents WHERE ien = ?", {note}).toLongLong(), kProvider);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM document_locks WHERE ien = ?", {note}).toInt(), 1) << "our lock stays";
    EXPECT_EQ(CallOn(*other, "XTEST SIGN NOTE", {QString::number(note)}), "0^The note is not an unsigned note.");
}

TEST_F(ServerRefusals, ASignedNoteKeepsItsTextAndTitle) {
    const qint64 note = SignedNote();
    // SignedNote gives the lock up, so it is taken again. Otherwise the refusals below could be
    // about the missing lock and not about the signature.
    ASSERT_EQ(LockDocument(note), "");
    TCreatedDoc updated;
    UpdateDocument(updated, GroupNote({"Changed afterwards."}), note);
    EXPECT_EQ(updated.IEN, 0);
    // UpdateDocument wraps the reason in the document number and line breaks, while
    // UploadDocumentText gives the bare reason.
    EXPECT_EQ(updated.ErrorText, "Document #:  " + QString::number(note) +
                                     "\r\nThis note is already signed; its text and title cannot change.\r\n");
    QString error;
    UploadDocumentText(error, {"Changed afterwards."}, 0, note);
    EXPECT_EQ(error, "This note is already signed; its text and title cannot change.");
    EXPECT_EQ(Stored("SELECT text FROM document_lines WHERE ien = ? AND line = 1", {note}).toString(), "Signed text.");
    TActionRec action;
    SignDocument(action, note, Encrypt("DEMOSIG1"));
    EXPECT_EQ(action.Reason, "This note is already COMPLETED.");
}

TEST_F(ServerRefusals, AnotherSessionsLockShutsOutEvenTheSameUserAndSurvivesOurUnlock) {
    const qint64 note = CreatedNote(kAlpha);
    UnlockDocument(note);
    std::unique_ptr<TCalvane> other = OtherSession("ZZDEMO,PROVIDER");
    // The answer 0 means that the lock was taken, as the refusal of our own attempt then shows.
    ASSERT_EQ(CallOn(*other, "PEK LOCK RECORD", {QString::number(note)}), "0");

    EXPECT_EQ(LockDocument(note), "ZZDEMO,PROVIDER is working on this note.");
    // Done twice, so that a repeated unlock is covered too: a session can release only its own
    // lock.
    UnlockDocument(note);
    UnlockDocument(note);
    EXPECT_EQ(LockDocument(note), "ZZDEMO,PROVIDER is working on this note.") << "our unlock released theirs";
    QString error;
    UploadDocumentText(error, {"Ours."}, 0, note);
    EXPECT_EQ(error, "You must lock this note before changing it.");
}

TEST_F(ServerRefusals, UnlockingAnythingNeverFails) {
    const qint64 note = CreatedNote(kAlpha);
    // The note's own number comes twice, then zero, a negative and an unknown one. Giving up a
    // lock that is not held is no error, so a caller can unlock without asking first.
    for (qint64 ien : {note, note, qint64(0), qint64(-1), qint64(999999999999)})
        EXPECT_NO_THROW(UnlockDocument(ien)) << ien;
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM document_locks WHERE ien = ?", {note}).toInt(), 0);
}

TEST_F(ServerRefusals, ASignedNoteStillTakesAdditionalSigners) {
    const qint64 note = SignedNote();
    ASSERT_EQ(LockDocument(note), "");
    // A signer's line is number, name and role; the word REMOVE in the third piece takes the
    // signer off again.
    UpdateAdditionalSigners(note, {"10002^ZZDEMO,NURSE^NURSE"});
    EXPECT_EQ(LoadAdditionalSigners(note),
              (QStringList{"10001^Zzdemo,Provider^Author", "10002^Zzdemo,Nurse^Additional Signer"}));
    UpdateAdditionalSigners(note, {"10002^ZZDEMO,NURSE^REMOVE"});
    // The author is in the loaded list but has no row in document_signers, so nothing is left once
    // the nurse is removed.
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM document_signers WHERE ien = ?", {note}).toInt(), 0);
}

// The nurse's note of a title that is not exempt waits for the provider's cosignature; only an
// authorised cosigner is taken, and the author may change him while the note waits.
TEST_F(ServerRefusals, ACosignerMustBeAuthorisedAndCosignsOnlyWhatTheAuthorSigned) {
    SignOnAs("ZZDEMO,NURSE");
    // Made after the sign-on, so the nurse is the author and holds the lock for the first
    // signature.
    const qint64 note = CreatedNote(kAlpha, {"The nurse's text."});
    TActionRec action;
    SignDocument(action, note, Encrypt("DEMOSIG2"));
    EXPECT_EQ(action.Reason, "This note needs an expected cosigner before it can be signed.");

    ChangeCosigner(note, kStudent);
    // An empty column reads as 0 too, since toLongLong turns null into 0.
    EXPECT_EQ(Stored("SELECT cosigner FROM documents WHERE ien = ?", {note}).toLongLong(), 0)
        << "a supervised resident was taken as cosigner";
    ChangeCosigner(note, kProvider);
    ASSERT_EQ(Stored("SELECT cosigner FROM documents WHERE ien = ?", {note}).toLongLong(), kProvider);
    SignDocument(action, note, Encrypt("DEMOSIG2"));
    ASSERT_TRUE(action.Success) << action.Reason.toStdString();
    EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {note}).toString(), "UNCOSIGNED");
    EXPECT_TRUE(CanChangeCosigner(note));
    // The nurse's lock has to go, or the provider could not take it below.
    UnlockDocument(note);

    SignOnAs("ZZDEMO,PROVIDER");
    EXPECT_TRUE(IsCosignatureAction(note));
    EXPECT_TRUE(HasAuthorSigned(note));
    ASSERT_EQ(LockDocument(note), "");
    // The same call as for signing. The author has signed already, so the provider's code counts
    // as the cosignature and takes the note from UNCOSIGNED to COMPLETED.
    SignDocument(action, note, Encrypt("DEMOSIG1"));
    EXPECT_TRUE(action.Success) << action.Reason.toStdString();
    EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {note}).toString(), "COMPLETED");
    EXPECT_EQ(Stored("SELECT cosigned_by FROM documents WHERE ien = ?", {note}).toLongLong(), kProvider);
}

TEST_F(ServerRefusals, OnlyTheAuthorMayDeleteOrSignAndTheClientsQuestionsSaySo) {
    const qint64 note = CreatedNote(kAlpha);
    // Unlocked first, so that the refused lock below is about the nurse's role and not about a
    // lock left standing.
    UnlockDocument(note);
    SignOnAs("ZZDEMO,NURSE");
    TActionRec action;
    for (const QString& what : {QString("SIGNATURE"), QString("DELETE RECORD")}) {
        CheckDocumentAuthorization(action, note, what);
        EXPECT_FALSE(action.Success) << what.toStdString();
    }
    EXPECT_EQ(LockDocument(note), "You are neither author nor signer of this note.");
    // Called although the check has already said no: the server has to refuse the act itself and
    // not depend on the client having asked.
    DeleteDocument(action, note, "");
    EXPECT_EQ(action.Reason, "Only the author may delete this note.");
    EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {note}).toString(), "UNSIGNED");
}

} // namespace
