// Signing, deletion, start over and the page's close on the group note page, against halvod.
#include "MainFrameSession.h"
#include "ModalAnswers.h"
#include "support/QtPrinters.h"
#include "support/StoredValue.h"

#include "app/fQV_Encounter.h"
#include "app/fQV_GroupEncounter.h"
#include "app/fQV_PtSel.h"
#include "app/frmAddlSigners.h"
#include "app/frmNoteProperties.h"
#include "app/frmSignItem.h"
#include "controls/QLComboBox.h"
#include "data/oQV_PtData.h"
#include "data/rPEK.h"
#include "data/rJOVCodeSets.h"
#include "data/uCore.h"
#include "broker/wire/KOFCipher.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"
#include "net/ServerDates.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>

namespace {

const QString kAlfa = "100002";
const QString kAlpha = "100001"; // has a consult; only the first patient's are offered
const QString kGolf = "100008";

// The group note page with its notes created for a group at the demo's group therapy clinic.
class GroupNoteSigning : public MainFrameSession {
protected:
    // The order matters here: the clock is fixed on the server first and the cached server time
    // dropped after it, so a time read earlier in the session cannot carry over into a test.
    void SetUp() override {
        MainFrameSession::SetUp();
        RemoteCall("XTEST SET CLOCK", {QStringLiteral("3261221.1")});
        ResetServerClockCache();
    }
    void TearDown() override {
        // These are the four calls that the tests below arm with a fault, and a count of 0 leaves
        // none pending. A test that stops early at a failed ASSERT may not have used its fault up.
        // A new test that arms another call needs its name added here.
        for (const char* name : {"PEK SIGN RECORD", "PEK UPDATE RECORD", "PEK AUTHORIZATION", "QLWJOV NOTEVSTR"})
            RemoteCall("XTEST FAULT", {QString::fromLatin1(name), QStringLiteral("EMPTY"), 0});
        // The list is shared program state that outlives the page, and it may be null when a test
        // got no further than an early failure.
        if (Changes)
            Changes->Clear();
        CurrentNoteRec = TEditNoteRec{};
        MainFrameSession::TearDown();
    }

    // Opens the group and creates one note per patient through the same action a user triggers.
    // The order of DFNs is the order of rows and of SelectedPatients, so index 0 in a test is the
    // first DFN passed. A failed creation is reported with EXPECT, since ASSERT cannot be used in
    // a function that returns a value. Boxes is emptied at the end, so a test compares only the
    // messages it caused itself.
    TfrmQVEncounter& GroupWithNotes(const QStringList& DFNs) {
        TfrmQVEncounter& page = OpenGroupAtClinic(DFNs);
        // The answer has to be in place before the trigger, because the modal dialog runs inside
        // that call and would otherwise wait for a user.
        TModalWindowAnswers<TfrmNoteProperties> properties({[](TfrmNoteProperties& Dialog) { Dialog.OKClick(); }});
        page.actNewNote->trigger();
        EXPECT_TRUE(page.NotesCreated()) << Boxes.join('\n').toStdString();
        Boxes.clear();
        return page;
    }

    // Row Index chosen and its own text typed, then back to the group.
    static void OwnText(TfrmQVEncounter& Page, int Index, const QString& Text) {
        QListWidgetItem* row = Page.lstPatients->item(Index);
        // The click goes to the viewport, which is the widget that receives mouse events in an
        // item view and whose coordinates visualItemRect uses.
        QTest::mouseClick(Page.lstPatients->viewport(), Qt::LeftButton, {},
                          Page.lstPatients->visualItemRect(row).center());
        Page.memIndvNote->setPlainText(Text);
        // The action is a toggle: with a row chosen it returns to the group, while triggered in
        // group mode it switches that mode off.
        Page.actForAllPatients->trigger();
    }

    // "Si&gn Note..." with the prompt answered by Code, or cancelled for "".
    // NoPrompt: no prompt is to open.
    // Run: what brings the prompt, "Si&gn Note..." unless given.
    int Sign(TfrmQVEncounter& Page, const QString& Code, bool NoPrompt = false, const std::function<void()>& Run = {}) {
        // The list stays empty for NoPrompt, so the caller's check for a count of 0 is what proves
        // that no prompt came.
        std::vector<TModalWindowAnswers<TfrmSignItem>::TAnswer> answers;
        if (!NoPrompt)
            answers.push_back([Code](TfrmSignItem& Dialog) {
                // An empty code cancels, but the prompt was still shown, so a cancelled run
                // returns 1 just as a signed one does.
                if (Code.isEmpty()) {
                    Dialog.cmdCancel->click();
                    return;
                }
                Dialog.txtESCode->setText(Code);
                Dialog.OKClick();
            });
        // Constructed before the action runs, because the prompt opens and is answered within that
        // call.
        TModalWindowAnswers<TfrmSignItem> prompt(std::move(answers));
        if (Run)
            Run();
        else
            Page.actSignNote->trigger();
        return prompt.Shown();
    }

    // Reads the live entry, so it cannot be used once start over has emptied SelectedPatients.
    // Tests that need note numbers afterwards take them beforehand.
    static TPatientData& Data(int Index) { return *SelectedPatients.at(Index); }
    static qint64 NoteOf(int Index) { return Data(Index).PtNote.NoteIEN; }
    // Asks the server's own tables, so a check built on this sees what was really stored, whatever
    // the page believes.
    QVariant Stored(const QString& Query, const QVariantList& Values) const {
        return StoredValue(*server, Query, Values);
    }
    QString Status(qint64 Note) const {
        return Stored("SELECT status FROM documents WHERE ien = ?", {Note}).toString();
    }
    // Counts locks of any holder, so it tells that a note is locked but not by whom.
    bool Locked(qint64 Note) const {
        return Stored("SELECT count(*) FROM document_locks WHERE ien = ?", {Note}).toInt() > 0;
    }
};

TEST_F(GroupNoteSigning, OneCodeSignsEveryNoteWithTextAndLocksThePage) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf});
    // Text in the common memo counts for every note of the group. Tests that want notes without
    // text clear this memo instead.
    page.memCommNote->append("Group discussed coping skills.");
    const qint64 alfa = NoteOf(0), golf = NoteOf(1);
    EXPECT_EQ(Sign(page, "DEMOSIG1"), 1);
    // Both results come in one box, a line for each note in group order, rather than a box per
    // note.
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Quorvel: Note %1 was signed. (ZZPATIENT,ALFA)\r\nNote %2 was signed. "
                                                "(ZZPATIENT,GOLF)\r\n\r\n")
                                     .arg(alfa)
                                     .arg(golf)});
    for (qint64 note : {alfa, golf}) {
        EXPECT_EQ(Status(note), "COMPLETED");
        EXPECT_EQ(Stored("SELECT signed_by FROM documents WHERE ien = ?", {note}).toLongLong(), 10001);
        EXPECT_FALSE(Locked(note));
    }
    EXPECT_TRUE(page.NotesSigned());
    EXPECT_TRUE(page.memCommNote->isReadOnly());
    EXPECT_TRUE(Changes->Documents().empty());
    // The tests in this file pin these values: 3 for a note signed here or found already signed on
    // saving, 2 for one refused at preparation, 4 for one the server refused to sign, 6 for one
    // whose save failed.
    EXPECT_EQ(Data(1).PtNote.SignStatus, 3);
}

TEST_F(GroupNoteSigning, CancellingThePromptSignsNothingAndKeepsThePageOpen) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf});
    page.memCommNote->append("Shared text.");
    EXPECT_EQ(Sign(page, ""), 1);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
    for (int i : {0, 1}) {
        EXPECT_EQ(Status(NoteOf(i)), "UNSIGNED");
        EXPECT_TRUE(Locked(NoteOf(i))) << "still the page's";
    }
    EXPECT_FALSE(page.NotesSigned());
    EXPECT_FALSE(page.memCommNote->isReadOnly());
    // Both notes stay listed as unsigned work, in contrast to the empty list after a successful
    // signing.
    EXPECT_EQ(Changes->Documents().size(), 2u);
}

// Only existing notes with text, saved in this run, reach the signature: an empty note, a failed
// creation and a failed save are named instead.
TEST_F(GroupNoteSigning, NotesWithoutTextOrWithoutAGoodSaveAreNotSigned) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf, kAlpha});
    // With the common text gone, only the rows given their own text have any, so the third
    // patient's note stays empty.
    page.memCommNote->clear();
    OwnText(page, 0, "Alfa's own.");
    OwnText(page, 1, "Golf's own.");
    const qint64 alfa = NoteOf(0), golf = NoteOf(1), alpha = NoteOf(2);
    // Cleared only after the real number was kept in golf, so the stored note can still be checked
    // to be unsigned.
    Data(1).PtNote.NoteIEN = 0; // as a creation that failed leaves it
    // A count of 1 spoils just the first save, which is the first patient's, so his status becomes
    // 6 while the others fail for their own reasons.
    RemoteCall("XTEST FAULT", {QStringLiteral("PEK UPDATE RECORD"), QStringLiteral("EMPTY"), 1});
    EXPECT_EQ(Sign(page, "", true), 0) << "nothing was signable";
    EXPECT_EQ(Data(0).PtNote.SignStatus, 6);
    EXPECT_EQ(Status(alfa), "UNSIGNED");
    EXPECT_EQ(Status(golf), "UNSIGNED");
    EXPECT_EQ(Status(alpha), "UNSIGNED");
    // Stops the test here when no box came, since the next lines index into the list.
    ASSERT_FALSE(Boxes.isEmpty());
    EXPECT_TRUE(Boxes[0].startsWith("Saving Note: ")) << Boxes[0].toStdString();
    // Each failure is named by its patient.
    EXPECT_TRUE(Boxes[0].contains("ZZPATIENT,ALFA: ")) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[0].contains("ZZPATIENT,GOLF: Invalid Note ID \"0\"")) << Boxes[0].toStdString();
}

TEST_F(GroupNoteSigning, ANoteWhoseSignatureFailedIsSignedByASecondRun) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf});
    page.memCommNote->append("Shared text.");
    const qint64 alfa = NoteOf(0), golf = NoteOf(1);
    // Only the first signature call fails, so the first note stays unsigned and the second is
    // signed in the same run.
    RemoteCall("XTEST FAULT", {QStringLiteral("PEK SIGN RECORD"), QStringLiteral("EMPTY"), 1});
    EXPECT_EQ(Sign(page, "DEMOSIG1"), 1);
    EXPECT_EQ(Status(alfa), "UNSIGNED");
    EXPECT_EQ(Status(golf), "COMPLETED");
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("Note %1 was not signed. (ZZPATIENT,ALFA)\r\nReason: ").arg(alfa)))
        << Boxes[0].toStdString();
    EXPECT_FALSE(Locked(alfa)) << "the page's end unlocked it";
    // Emptied so that the second run's messages stand alone in the failure text below.
    Boxes.clear();
    ASSERT_TRUE(page.actSignNote->isEnabled()) << "a note of the group is still unsigned";
    EXPECT_EQ(Sign(page, "DEMOSIG1"), 1);
    EXPECT_EQ(Status(alfa), "COMPLETED") << Boxes.join('\n').toStdString();
    EXPECT_FALSE(Locked(alfa));
}

TEST_F(GroupNoteSigning, StartOverDeletesEveryNoteWithoutTextUnasked) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf});
    page.memCommNote->clear();
    // Taken before DoStartOver, which empties the list that NoteOf reads.
    const qint64 alfa = NoteOf(0), golf = NoteOf(1);
    page.DoStartOver();
    // With no text in any note there is nothing to sign or save, so even the question about
    // unsigned notes is left out.
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
    EXPECT_EQ(Status(alfa), "DELETED");
    EXPECT_EQ(Status(golf), "DELETED");
    EXPECT_TRUE(SelectedPatients.empty());
    EXPECT_TRUE(StartedOver);
}

TEST_F(GroupNoteSigning, StartOverAnsweredNoDeletesTheEmptyNoteAndSavesTheOthers) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf, kAlpha});
    page.memCommNote->clear();
    OwnText(page, 0, "Alfa's own.");
    OwnText(page, 1, "Golf's own.");
    const qint64 alfa = NoteOf(0), golf = NoteOf(1), alpha = NoteOf(2);
    // Answers is keyed by a box's title, which is the part before the colon in the Boxes entries.
    Answers["Warning"] = mrNo;
    page.DoStartOver();
    // The list is compared whole, so this also proves that deleting the empty note is neither
    // asked about nor reported.
    EXPECT_EQ(Boxes, (QStringList{"Warning: There are unsigned notes for group patients, would you like to sign them?",
                                  "Quorvel: Note(s) saved without signature\r\nNo errors encountered."}));
    EXPECT_EQ(Status(alpha), "DELETED");
    EXPECT_EQ(Status(alfa), "UNSIGNED");
    // Takes the last stored line, so any lines above the typed text do not affect the check.
    EXPECT_EQ(Stored("SELECT text FROM document_lines WHERE ien = ? ORDER BY line DESC LIMIT 1", {golf}).toString(),
              "Golf's own.");
    for (qint64 note : {alfa, golf})
        EXPECT_FALSE(Locked(note));
}

// A time-out close: nobody answers, so notes with text are saved and empty ones deleted without a
// window; text still in the memo is kept.
TEST_F(GroupNoteSigning, AnUnattendedCloseSavesTextDeletesEmptyNotesAndAsksNothing) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf});
    page.memCommNote->clear();
    // The same steps as OwnText but without the return to the group, so the text is still only in
    // the individual memo when the close begins.
    QListWidgetItem* row = page.lstPatients->item(0);
    QTest::mouseClick(page.lstPatients->viewport(), Qt::LeftButton, {}, page.lstPatients->visualItemRect(row).center());
    page.memIndvNote->setPlainText("Still in the memo.");
    const qint64 alfa = NoteOf(0), golf = NoteOf(1);
    page.CloseGroupNotes(true);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
    // The second patient has neither common nor own text, so his note goes the way of the empty
    // ones.
    EXPECT_EQ(Status(golf), "DELETED");
    EXPECT_EQ(Stored("SELECT text FROM document_lines WHERE ien = ? ORDER BY line DESC LIMIT 1", {alfa}).toString(),
              "Still in the memo.");
    EXPECT_FALSE(Locked(alfa));
}

// The signers mode over the right to identify signers and the right to change the cosigner.
TEST_F(GroupNoteSigning, TheSignersModeFollowsTheNotesTwoRights) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf, kAlpha});
    // The three notes are brought into different states: the first stays unsigned, the second is
    // signed on the server and the third is deleted. Each state gives a different pair of rights.
    const qint64 own = NoteOf(0), signedNote = NoteOf(1), deleted = NoteOf(2);
    ASSERT_EQ(RemoteCallText("XTEST SIGN NOTE", {QString::number(signedNote)}), "1");
    TActionRec deletion;
    DeleteDocument(deletion, deleted, "");
    ASSERT_TRUE(deletion.Success) << deletion.Reason.toStdString();
    const QString question = "Insufficient Authorization: \r\n\r\nWould you like to change the cosigner?";
    // Mode 3 stands for both rights, 1 for signers only, 2 for cosigner only and -1 for nothing to
    // do. An empty Box means that no window may open, and Answer counts only in the rows that ask
    // the question.
    const struct {
        const char* Case;
        qint64 Note;
        bool RefuseRight; // the right to identify signers answered empty
        int Answer;
        int Mode;
        QString Box;
    } cases[] = {
        {"both rights", own, false, 0, 3, ""},
        {"signers only: the note is signed", signedNote, false, 0, 1, ""},
        {"cosigner only, and the user wants to change him", own, true, mrYes, 2, question},
        {"cosigner only, and the user does not", own, true, mrNo, -1, question},
        {"neither: the reason is shown", deleted, false, 0, -1, "Insufficient Authorization: The note does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Boxes.clear();
        Answers["Insufficient Authorization"] = c.Answer;
        // The fault covers one request, the one for the right to identify signers. The cosigner
        // request that follows is answered normally, which leaves the unsigned note with that
        // right alone. It is armed anew for each row that needs it.
        if (c.RefuseRight)
            RemoteCall("XTEST FAULT", {QStringLiteral("PEK AUTHORIZATION"), QStringLiteral("EMPTY"), 1});
        EXPECT_EQ(page.CheckSignerAuthorization(c.Note), c.Mode);
        EXPECT_EQ(Boxes.join('\n'), c.Box);
    }
}

// Reached as users do: the author signed one note meanwhile, so saving says "already signed"
// and the signers action is offered. The page's own locks survive the action; a note whose
// rights refuse it is left out and named.
TEST_F(GroupNoteSigning, TheSignersActionKeepsThePagesLocksAndNamesTheNotesItLeftOut) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf, kAlpha});
    page.memCommNote->append("Shared text.");
    const qint64 alfa = NoteOf(0), golf = NoteOf(1), alpha = NoteOf(2);
    // Signs behind the page's back, so the page learns of it only when saving is refused.
    ASSERT_EQ(RemoteCallText("XTEST SIGN NOTE", {QString::number(alfa)}), "1");
    QString errors;
    page.SaveNotesForGroup(errors);
    EXPECT_TRUE(errors.contains("already signed")) << errors.toStdString();
    EXPECT_EQ(Data(0).PtNote.SignStatus, 3);
    TActionRec deletion;
    // Deleted after the save, so the page still counts this note among the group's when the
    // signers action starts.
    DeleteDocument(deletion, alpha, "");
    ASSERT_TRUE(deletion.Success) << deletion.Reason.toStdString();

    // The user list is loaded from the given name before the entry is picked by number, and a
    // negative result means that it was not found. A failing ASSERT leaves only this lambda, not
    // the test.
    TModalWindowAnswers<TfrmAddlSigners> dialog({[](TfrmAddlSigners& Dialog) {
        Dialog.cboSrcList->InitLongList("ZZDEMO,NURSE");
        ASSERT_GE(Dialog.cboSrcList->SelectByIEN(10002), 0);
        Dialog.AddSignerClick();
        Dialog.OKClick();
    }});
    // The action covers all three patients only in group mode, so the expectations below rest on
    // this.
    ASSERT_TRUE(ForAllPatients);
    page.IdentifyAdditionalSigners();
    // One dialog serves both remaining notes; the signer chosen in it is stored once on each, the
    // signed one included.
    EXPECT_EQ(dialog.Shown(), 1);
    EXPECT_EQ(Boxes, QStringList{"Insufficient Authorization: ZZPATIENT,ALPHA: The note does not exist."});
    for (qint64 note : {alfa, golf}) {
        EXPECT_EQ(Stored("SELECT count(*) FROM document_signers WHERE ien = ? AND duz = 10002", {note}).toInt(), 1);
        EXPECT_TRUE(Locked(note)) << "the page still holds the lock it took at creation";
    }
    EXPECT_EQ(Stored("SELECT count(*) FROM document_signers WHERE ien = ?", {alpha}).toInt(), 0);
    EXPECT_TRUE(Data(0).AdditionalSigner());
    EXPECT_FALSE(Data(2).AdditionalSigner());
}

// Three notes: the first refused at preparation, the second signed by its author while the
// prompt is open, the third signed. The code, plain or enciphered, is in no call-log entry.
TEST_F(GroupNoteSigning, PreparationRefusalsAndServerRefusalsAreNamedTheRestSigned) {
    // Enlarged before the group is opened, so that early calls are not pushed out of the log and
    // thereby escape the search at the end.
    SetRPCLogCapacity(1000);
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf, kAlpha});
    page.memCommNote->append("Shared text.");
    const qint64 alfa = NoteOf(0), golf = NoteOf(1), alpha = NoteOf(2);
    // Armed after the notes exist, so creation cannot use it up. It hits the first authorization
    // request of the signing run, which is the first patient's.
    RemoteCall("XTEST FAULT", {QStringLiteral("PEK AUTHORIZATION"), QStringLiteral("EMPTY"), 1});
    // By the time the prompt is open the second note has passed preparation, so signing it now
    // makes the server refuse it at the signature itself.
    TModalWindowAnswers<TfrmSignItem> prompt({[golf](TfrmSignItem& Dialog) {
        RemoteCallText("XTEST SIGN NOTE", {QString::number(golf)});
        Dialog.txtESCode->setText("DEMOSIG1");
        Dialog.OKClick();
    }});
    page.actSignNote->trigger();
    EXPECT_EQ(prompt.Shown(), 1);
    ASSERT_EQ(Boxes.size(), 2) << Boxes.join('\n').toStdString();
    // The reason is blank because the faulted call returned nothing to quote.
    EXPECT_EQ(Boxes[0], "Signing preparation errors: \r\nProblem signing \"Group Therapy\" note for ZZPATIENT,ALFA.\r\n"
                        "Reason: ");
    // The second box lists the signed note first, then the patient dropped at preparation, then
    // the server's refusal. The placeholders follow that order: %1 is the third patient's note, %2
    // the second's.
    EXPECT_EQ(Boxes[1], QStringLiteral("Quorvel: Note %1 was signed. (ZZPATIENT,ALPHA)\r\n\r\nPatient: "
                                       "ZZPATIENT,ALFA Note was not confirmed for signing\r\nNote %2 was not "
                                       "signed. (ZZPATIENT,GOLF)\r\nReason: Note COMPLETED\r\n")
                            .arg(alpha)
                            .arg(golf));
    EXPECT_EQ(Status(alfa), "UNSIGNED");
    EXPECT_EQ(Status(alpha), "COMPLETED");
    EXPECT_EQ(Data(0).PtNote.SignStatus, 2);
    EXPECT_EQ(Data(1).PtNote.SignStatus, 4);
    for (int i = 0; i < RPCLogCount(); ++i) {
        TStringList entry;
        LoadRPCLogEntry(entry, i);
        for (const QString& line : entry.ToQStringList()) {
            EXPECT_FALSE(line.contains("DEMOSIG1")) << line.toStdString();
            // The plain search cannot see an enciphered code, so the last tab-separated field is
            // deciphered and compared as well. A line without a tab is taken whole.
            EXPECT_NE(Decrypt(line.section(u'\t', -1)), "DEMOSIG1") << line.toStdString();
        }
    }
}

TEST_F(GroupNoteSigning, AFailingEncounterCheckLeavesTheGroupFlagAsItWas) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf});
    page.memCommNote->append("Shared text.");
    RemoteCall("XTEST FAULT", {QStringLiteral("QLWJOV NOTEVSTR"), QStringLiteral("ERROR"), 1});
    // The fault strikes while the signing run is under way and no prompt is expected. What counts
    // is the state left behind, so the returned count is not used.
    Sign(page, "", true);
    EXPECT_TRUE(ForAllPatients);
    EXPECT_EQ(Status(NoteOf(0)), "UNSIGNED");
}

// Yes to the question in single-patient mode with no row chosen signs the whole group, as "For
// All Patients" would.
TEST_F(GroupNoteSigning, StartOverAnsweredYesSignsTheGroupWhateverTheModeWas) {
    TfrmQVEncounter& page = GroupWithNotes({kAlfa, kGolf});
    page.memCommNote->append("Shared text.");
    const qint64 alfa = NoteOf(0), golf = NoteOf(1);
    // Done before the mode is switched, so the shared text already belongs to the notes when the
    // group view is left.
    page.StoreEditorTexts(); // as leaving the memo does
    page.actForAllPatients->trigger();
    ASSERT_FALSE(ForAllPatients);
    // With no row chosen in single-patient mode the sign action is disabled, so the signing below
    // can only come about through start over.
    ASSERT_FALSE(page.actSignNote->isEnabled());
    Answers["Warning"] = mrYes;
    // DoStartOver takes the place of the sign action, and the count of 1 shows that one prompt
    // covered the whole group.
    EXPECT_EQ(Sign(page, "DEMOSIG1", false, [&] { page.DoStartOver(); }), 1);
    EXPECT_EQ(Status(alfa), "COMPLETED");
    EXPECT_EQ(Status(golf), "COMPLETED");
    EXPECT_TRUE(SelectedPatients.empty());
}

} // namespace
