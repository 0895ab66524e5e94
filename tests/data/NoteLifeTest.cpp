// A note's whole life against halvod, with what the server stores at each step.
#include "ClinicalSession.h"

#include "broker/wire/KOFCipher.h"
#include "data/rPEK.h"
#include "data/uCore.h"

namespace {

const QString kAlpha = "100001";
const QString kBravo = "100003";

// The helpers read the server's tables directly, so each step is checked by what was stored and
// not only by the answer the client got.
class NoteLife : public ClinicalSession {
protected:
    static QString Status(qint64 Note) {
        return Stored("SELECT status FROM documents WHERE ien = ?", {Note}).toString();
    }
    static int StoredLines(qint64 Note) {
        return Stored("SELECT COUNT(*) FROM document_lines WHERE ien = ?", {Note}).toInt();
    }
    static bool Locked(qint64 Note) {
        return Stored("SELECT COUNT(*) FROM document_locks WHERE ien = ?", {Note}).toInt() > 0;
    }
};

TEST_F(NoteLife, CreateLockUpdateInChunksSignUnlockTwiceAndDeleteWithAReason) {
    TCreatedDoc created;
    CreateDocument(created, GroupNote(), kAlpha);
    ASSERT_GT(created.IEN, 0) << created.ErrorText.toStdString();
    // Numbers start above 32 bits in the demo data, so every step below carries a 64-bit IEN.
    EXPECT_GT(created.IEN, qint64(1) << 32);
    const qint64 note = created.IEN;
    EXPECT_EQ(Status(note), "UNSIGNED");
    EXPECT_EQ(Stored("SELECT visit FROM documents WHERE ien = ?", {note}).toString(), "2001;3261221.1;A");
    EXPECT_FALSE(Locked(note)) << "creation does not lock";
    // The change entry is filed under the note number as text; Remove below must use the same text
    // to find it.
    Changes->Add(TChanges::kNote, QString::number(note), "Group therapy for Zzpatient,Alpha", "", 1);

    ASSERT_EQ(LockDocument(note), "");
    EXPECT_TRUE(Locked(note));

    TEditNoteRec edited = GroupNote(NumberedLines(301));
    TCreatedDoc updated;
    UpdateDocument(updated, edited, note);
    ASSERT_EQ(updated.IEN, note) << updated.ErrorText.toStdString();
    EXPECT_EQ(StoredLines(note), 301);
    EXPECT_EQ(Stored("SELECT text FROM document_lines WHERE ien = ? AND line = 301", {note}).toString(),
              "Line 301 of the note.");

    TActionRec action;
    // A wrong code must leave the note unsigned and still signable, as the next call shows. The
    // code is encrypted before it is handed over.
    SignDocument(action, note, Encrypt("DEMOSIG2"));
    EXPECT_FALSE(action.Success);
    EXPECT_EQ(action.Reason, "The electronic signature code is not correct.");
    EXPECT_EQ(Status(note), "UNSIGNED");

    SignDocument(action, note, Encrypt("DEMOSIG1"));
    EXPECT_TRUE(action.Success) << action.Reason.toStdString();
    EXPECT_EQ(Status(note), "COMPLETED");
    EXPECT_EQ(Stored("SELECT signed_by FROM documents WHERE ien = ?", {note}).toLongLong(), kProvider);

    // The group note page unlocks, then removing the change entry unlocks again.
    UnlockDocument(note);
    // Removing the entry unlocks a note that is already unlocked, which must do no harm.
    Changes->Remove(TChanges::kNote, QString::number(note));
    EXPECT_FALSE(Locked(note));
    EXPECT_EQ(Changes->Count(), 0);

    EXPECT_TRUE(JustifyDeleteRequired(note));
    // An empty answer means the lock was obtained; otherwise the answer is the reason for the
    // refusal, as in the last check of this test.
    ASSERT_EQ(LockDocument(note), "") << "a signed note can still be locked";
    DeleteDocument(action, note, "");
    EXPECT_FALSE(action.Success);
    EXPECT_EQ(action.Reason, "A signed note is deleted only with a reason.");
    // The refused attempt before leaves the note in place, so the same lock serves for this one.
    // Deleting releases the lock by itself, which is checked before any further unlock.
    DeleteDocument(action, note, "P");
    EXPECT_TRUE(action.Success) << action.Reason.toStdString();
    EXPECT_EQ(Status(note), "DELETED");
    EXPECT_EQ(Stored("SELECT deletion_reason FROM documents WHERE ien = ?", {note}).toString(), "P");
    EXPECT_FALSE(Locked(note));
    UnlockDocument(note); // the deleted note's change entry goes the same way
    EXPECT_EQ(LockDocument(note), "The note does not exist.");
}

TEST_F(NoteLife, TheSubjectIsFilteredThenCutAndTheCurrentEncountersPlaceIsStored) {
    TEditNoteRec note = GroupNote();
    // The tab becomes 8 blanks first, then the text is cut to 80 characters, leaving 8 blanks and
    // 72 of the 100 letters. Cutting first would keep 79 letters and end up with 87 characters.
    note.Subject = "\t" + QString(100, 'x');
    note.Cosigner = 0;
    // Set before the note is created, because the place stored is that of the encounter at that
    // moment.
    Encounter->SetLocation(2002);
    TCreatedDoc created;
    CreateDocument(created, note, kBravo);
    ASSERT_GT(created.IEN, 0) << created.ErrorText.toStdString();
    EXPECT_EQ(Stored("SELECT subject FROM documents WHERE ien = ?", {created.IEN}).toString(),
              QString(8, ' ') + QString(72, 'x'));
    EXPECT_EQ(Stored("SELECT location FROM documents WHERE ien = ?", {created.IEN}).toLongLong(), 2002);
    EXPECT_EQ(Stored("SELECT cosigner FROM documents WHERE ien = ?", {created.IEN}).toLongLong(), 0);
}

// halvod takes a chunk only of 300 lines (fewer for the last), numbered on from the chunk before
// and with its chunk^chunks header, so a stored text shows the chunking was right.
TEST_F(NoteLife, UploadsAreChunkedBy300LinesCountedOverTheWholeNote) {
    // The sizes lie around the chunk limit: 1 and 300 fit in one chunk, 301 takes two with a
    // single line in the last, 600 fills two exactly, and 601 needs a third.
    const struct {
        int Lines;
    } cases[] = {{1}, {300}, {301}, {600}, {601}};
    for (const auto& c : cases) {
        const qint64 note = CreatedNote(kAlpha);
        QString error;
        UploadDocumentText(error, NumberedLines(c.Lines), 0, note);
        EXPECT_EQ(error, "") << c.Lines;
        // Count and highest number must both equal the number of lines. Numbering that started
        // again with each chunk would give 300 as the highest for 301 lines.
        EXPECT_EQ(Stored("SELECT COUNT(*) FROM document_lines WHERE ien = ?", {note}).toInt(), c.Lines);
        EXPECT_EQ(Stored("SELECT MAX(line) FROM document_lines WHERE ien = ?", {note}).toInt(), c.Lines);
        // Nothing may be left of an upload in progress once the last chunk is in.
        EXPECT_EQ(Stored("SELECT COUNT(*) FROM document_uploads WHERE ien = ?", {note}).toInt(), 0) << c.Lines;
        UnlockDocument(note);
    }
}

} // namespace
