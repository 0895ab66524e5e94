/*
 * Works the group note page from end to end against the test server: opening a group, creating,
 * saving and replacing its notes, moving between patients and starting over. Most tests open a
 * group, create its notes through NewNote, act as a user would and then look both at the page and
 * at the rows stored in the server's database. Patients, encounter, pending changes and current
 * note are global, so the fixture resets them around each test. Failures are provoked by faults,
 * which make a named server call give an empty reply a set number of times.
 */
#include "MainFrameSession.h"
#include "ModalAnswers.h"
#include "support/QtPrinters.h"
#include "support/StoredValue.h"

#include "app/fQV_Encounter.h"
#include "app/fQV_GroupEncounter.h"
#include "app/fQV_PtSel.h"
#include "app/frmEncounter.h"
#include "app/frmNoteDelReason.h"
#include "app/frmNoteProperties.h"
#include "app/fSpellCheck.h"
#include "controls/CaptionListView.h"
#include "controls/QLComboBox.h"
#include "controls/QLDateBox.h"
#include "data/JOVData.h"
#include "data/rPEK.h"
#include "data/oQV_PtData.h"
#include "data/rJOVCodeSets.h"
#include "data/rServerDate.h"
#include "data/uCore.h"
#include "net/QLNet.h"
#include "net/ServerDates.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// The main window with a group at the demo's group therapy clinic, the server's clock at 10:00 on
// 21 December 2026, and the group note page reached through "Create Group Note".
class GroupNotePage : public MainFrameSession {
protected:
    void SetUp() override {
        MainFrameSession::SetUp();
        RemoteCall("XTEST SET CLOCK", {QStringLiteral("3261221.1")});
        // The client keeps the server's time, so it has to be dropped after the clock is set or
        // dates would still follow the old one.
        ResetServerClockCache();
    }
    void TearDown() override {
        // A count of 0 takes back a lock fault that a failed test left unused. It needs the
        // connection, so it comes before the base class tears the session down.
        RemoteCall("XTEST FAULT", {QStringLiteral("PEK LOCK RECORD"), QStringLiteral("EMPTY"), 0});
        if (Changes)
            Changes->Clear();
        // The current note is global and would otherwise carry its number into the next test.
        CurrentNoteRec = TEditNoteRec{};
        MainFrameSession::TearDown();
    }

    // "&New Note..." with the properties dialog confirmed as it opens (the demo asks to verify
    // the title), its first unresolved consult chosen when it offers some.
    bool NewNote(TfrmQVEncounter& Page) {
        // Declared before the trigger, because the dialog blocks inside it until this handler
        // confirms it.
        TModalWindowAnswers<TfrmNoteProperties> answers({[](TfrmNoteProperties& Dialog) {
            // The consult panel appears for some patients and may be empty, so both are checked
            // before the first entry is chosen.
            if (!Dialog.pnlConsults->isHidden() && Dialog.lstRequests->Count() > 0)
                Dialog.lstRequests->SetItemIndex(0);
            Dialog.OKClick();
        }});
        Page.actNewNote->trigger();
        EXPECT_EQ(answers.Shown(), 1);
        // Tells whether notes were made, which is false when the server refused the first one;
        // callers that need notes assert on it.
        return Page.NotesCreated();
    }

    // The patients stand in the order in which the group was opened, so index 0 is the first DFN a
    // test passes.
    static TPatientData& Data(int Index) { return *SelectedPatients.at(Index); }
    QVariant Stored(const QString& Query, const QVariantList& Values) const {
        return StoredValue(*server, Query, Values);
    }
    QString NoteText(qint64 Note) const {
        // The inner query sorts the lines before they are joined with |, so the result reads like
        // "first line|second line".
        return Stored("SELECT group_concat(text, '|') FROM (SELECT text FROM document_lines WHERE ien = ? ORDER BY line)",
                      {Note})
            .toString();
    }
    // Counts deleted notes as well, since those keep their row and change their status; tests
    // compare the number before and after.
    int NotesOf(const QString& DFN) const { return Stored("SELECT count(*) FROM documents WHERE dfn = ?", {DFN}).toInt(); }
};

QStringList Lines(const QTextEdit* Memo) {
    // An empty memo gives a list with one empty string, and a line break at the end gives a last
    // empty entry.
    return Memo->toPlainText().split(u'\n');
}

TEST_F(GroupNotePage, CreateGroupNoteShowsTheGroupItsVisitAndEmptyEncounters) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    EXPECT_EQ(page.lblBasicEnct->text(),
              "Provider: ZZDEMO,PROVIDER  Location: ZZ GROUP THERAPY CLINIC  Date: 12/21/2026 10:00");
    EXPECT_EQ(page.lblBaseNoteInfo->text(), "Progress note:  content shared by all patients");
    EXPECT_EQ(page.lblEnctInfo->text(), "Encounter data for all patients");
    const QString rule(26, u'-');
    // The empty entry at the end comes from the line break after the last rule.
    EXPECT_EQ(Lines(page.txtJOVData), (QStringList{"Patient: ZZPATIENT,ALFA", "No Data found", rule,
                                                   "Patient: ZZPATIENT,GOLF", "No Data found", rule, ""}));
    // In group mode all rows are selected, so both patients show as chosen.
    EXPECT_EQ(page.lstPatients->selectedItems().size(), 2) << "group mode";
    EXPECT_TRUE(page.actNewNote->isEnabled());
    EXPECT_TRUE(page.actNewEncounter->isEnabled());
    EXPECT_FALSE(page.actChangeNote->isEnabled());
    EXPECT_FALSE(page.actSaveNoSig->isEnabled());
    EXPECT_FALSE(page.memCommNote->isEnabled()) << "nothing to write into before the notes exist";
}

TEST_F(GroupNotePage, NewNoteCreatesAndLocksOneNotePerPatientFromOneHeader) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page)) << Boxes.join('\n').toStdString();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
    // The group's visit as one string, which each patient's stored note must repeat.
    const QString visit = Encounter->VisitStr();
    for (int i : {0, 1}) {
        const qint64 note = Data(i).PtNote.NoteIEN;
        // Stops at a missing note, since every query below looks it up by this number.
        ASSERT_GT(note, 0);
        EXPECT_EQ(Stored("SELECT dfn FROM documents WHERE ien = ?", {note}).toString(), Data(i).Patient().DFN());
        EXPECT_EQ(Stored("SELECT title FROM documents WHERE ien = ?", {note}).toLongLong(), 5001);
        EXPECT_EQ(Stored("SELECT author FROM documents WHERE ien = ?", {note}).toLongLong(), 10001);
        EXPECT_EQ(Stored("SELECT visit FROM documents WHERE ien = ?", {note}).toString(), visit);
        EXPECT_EQ(Stored("SELECT count(*) FROM document_locks WHERE ien = ?", {note}).toInt(), 1);
        // The patient's encounter data must point at the same note, or a later save would attach
        // it elsewhere.
        EXPECT_EQ(Data(i).JOVData->NoteIEN(), note);
    }
    EXPECT_NE(Data(0).PtNote.NoteIEN, Data(1).PtNote.NoteIEN);
    // Stops on a wrong count before the entries are read by index.
    ASSERT_EQ(Changes->Documents().size(), 2u);
    EXPECT_EQ(Changes->Documents()[1]->Text(), "Group Therapy for patient ZZPATIENT,GOLF");
    EXPECT_EQ(Changes->Documents()[0]->ID(), QString::number(Data(0).PtNote.NoteIEN));
    // These four lines come with the title and not from the test; the save tests below expect them
    // in front of what is typed.
    EXPECT_EQ(Lines(page.memCommNote), (QStringList{"GROUP THERAPY SESSION", "Topic:", "Participation:", "Plan:"}));
    EXPECT_EQ(page.lblBaseNoteInfo->text(), "Co&mmon note content for group patients. Title: Group Therapy");
    EXPECT_EQ(page.lblIndvNoteInfo->text(), "A&dditional note text for selected patient.  Title: Group Therapy");
    EXPECT_TRUE(page.actChangeNote->isEnabled());
    EXPECT_FALSE(page.actNewNote->isEnabled());
    EXPECT_FALSE(page.acUpdateBasicEncounter->isEnabled());
    EXPECT_TRUE(page.memCommNote->isEnabled());
}

TEST_F(GroupNotePage, SaveStoresTheSharedTextThenEachPatientsOwn) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page));
    page.memCommNote->append("Group discussed coping skills.");
    page.actSaveNoSig->trigger();
    ASSERT_EQ(Boxes, QStringList{"Quorvel: Note(s) saved without signature\r\nNo errors encountered."});

    QListWidgetItem* second = page.lstPatients->item(1);
    // A list gets its mouse events on its viewport, so the click goes there, at the middle of the
    // second row.
    QTest::mouseClick(page.lstPatients->viewport(), Qt::LeftButton, {},
                      page.lstPatients->visualItemRect(second).center());
    // Clicking a single row leaves group mode by itself, without the action.
    EXPECT_FALSE(ForAllPatients);
    EXPECT_EQ(page.lblBaseNoteInfo->text(), "Co&mmon note content for ZZPATIENT,GOLF Title: Group Therapy  Saved");
    // With one patient chosen the shared text is locked and his own text is open; in group mode
    // the shared text can be written.
    EXPECT_TRUE(page.memCommNote->isReadOnly());
    ASSERT_FALSE(page.memIndvNote->isReadOnly());
    page.memIndvNote->setPlainText("Golf arrived late.");
    // Back to group mode, so that the save covers both notes and not just the chosen one.
    page.actForAllPatients->trigger();
    EXPECT_TRUE(ForAllPatients);
    EXPECT_EQ(page.lblBaseNoteInfo->text(), "Common note content for group patients. Title: Group Therapy");
    page.actSaveNoSig->trigger();
    EXPECT_EQ(Boxes.size(), 2);

    const QString shared = "GROUP THERAPY SESSION|Topic:|Participation:|Plan:|Group discussed coping skills.";
    EXPECT_EQ(NoteText(Data(0).PtNote.NoteIEN), shared);
    // Both notes hold the shared text, and the individual line is stored after it in the second
    // note alone.
    EXPECT_EQ(NoteText(Data(1).PtNote.NoteIEN), shared + "|Golf arrived late.");
    EXPECT_EQ(Data(1).PtNote.SignStatus, 5);
}

// Typed, then another row clicked, as a user goes from one patient to the next: by the click the
// list has chosen the next row, and the text typed belongs to the one before.
TEST_F(GroupNotePage, EachPatientsOwnTextStaysHisWhenTheNextRowIsClicked) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page));
    const QStringList own{"Alfa spoke first.", "Golf arrived late."};
    for (int row = 0; row < 2; ++row) {
        QListWidgetItem* item = page.lstPatients->item(row);
        QTest::mouseClick(page.lstPatients->viewport(), Qt::LeftButton, {}, page.lstPatients->visualItemRect(item).center());
        // On the second pass this shows that the first patient's text was put away and not carried
        // over to the next row.
        EXPECT_EQ(page.memIndvNote->toPlainText(), "");
        page.memIndvNote->setFocus();
        QTest::keyClicks(page.memIndvNote, own[row]);
    }
    // Leaving the second row is what stores its text, and the first row must then show its own
    // again.
    QTest::mouseClick(page.lstPatients->viewport(), Qt::LeftButton, {},
                      page.lstPatients->visualItemRect(page.lstPatients->item(0)).center());
    EXPECT_EQ(page.memIndvNote->toPlainText(), own[0]);
    page.actForAllPatients->trigger();
    page.actSaveNoSig->trigger();

    const QString shared = "GROUP THERAPY SESSION|Topic:|Participation:|Plan:";
    EXPECT_EQ(NoteText(Data(0).PtNote.NoteIEN), shared + "|" + own[0]);
    EXPECT_EQ(NoteText(Data(1).PtNote.NoteIEN), shared + "|" + own[1]);
}

TEST_F(GroupNotePage, SavingWithoutTextSendsNothingAndEveryNoteGetsItsState) {
    // Three patients, so that one save can meet three outcomes: a failed update, a note already
    // signed and a note without a number.
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008", "100001"});
    ASSERT_TRUE(NewNote(page));
    // The next update gets an empty reply: if the empty save sent one, the fault is gone.
    RemoteCall("XTEST FAULT", {QStringLiteral("PEK UPDATE RECORD"), QStringLiteral("EMPTY"), 1});
    page.memCommNote->clear();
    QString errors;
    // Nothing is sent while both texts are blank, so the fault stays armed for the save after it.
    page.SaveNotesForGroup(errors);
    EXPECT_EQ(errors, "Empty notes can not be signed");

    // Signed meanwhile by its author: halvod signs no note without text through the client.
    ASSERT_EQ(RemoteCallText("XTEST SIGN NOTE", {QString::number(Data(1).PtNote.NoteIEN)}), "1");
    // A number of 0 means there is no note to save; it must be reported without stopping the
    // others.
    Data(2).PtNote.NoteIEN = 0;
    page.memCommNote->setPlainText("Shared.");
    // The first note meets the waiting fault and becomes 6, the second is found signed and becomes
    // 3, the third has no number and becomes 6. All three messages are gathered in one text.
    page.SaveNotesForGroup(errors);
    const QString first = QStringLiteral("ZZPATIENT,ALFA: Document #:  ") + QString::number(Data(0).PtNote.NoteIEN);
    EXPECT_TRUE(errors.startsWith(first)) << "the fault was still waiting: " << errors.toStdString();
    EXPECT_TRUE(errors.contains("already signed"));
    EXPECT_TRUE(errors.endsWith("Invalid Note ID \"0\"\r\n"));
    EXPECT_EQ(Data(0).PtNote.SignStatus, 6);
    EXPECT_EQ(Data(1).PtNote.SignStatus, 3) << "no longer offered for signing";
    EXPECT_EQ(Data(2).PtNote.SignStatus, 6);

    // The fault is used up by now, so the first note saves and its earlier error state is replaced
    // by 5.
    page.SaveNotesForGroup(errors);
    EXPECT_FALSE(errors.contains(first));
    EXPECT_EQ(Data(0).PtNote.SignStatus, 5);
    EXPECT_EQ(NoteText(Data(0).PtNote.NoteIEN), "Shared.");
}

TEST_F(GroupNotePage, TheFirstFailureStopsTheRunLaterOnesAreNamed) {
    const struct {
        const char* Case;
        QStringList Group;
        bool FaultLock;
        // The number of notes the page goes on to work with, which is not the number left on the
        // server when a lock is refused.
        int Created;
        const char* Box; // "" for none; N stands for the note's number
    } cases[] = {
        {"first refused", {"100005", "100002"}, false, 0,
         "Error Creating Note: The record of this patient is closed to new notes."},
        {"second of three refused", {"100002", "100005", "100008"}, false, 2,
         "Error Creating Note: For patient ZZPATIENT,DELTAThe record of this patient is closed to new notes."},
        {"first lock refused", {"100002", "100008"}, true, 0,
         "Error Creating Note: note N was created but could not be locked: The note could not be locked."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // All cases share one session, so what an earlier case showed is cleared first.
        Boxes.clear();
        TfrmQVEncounter& page = OpenGroupAtClinic(c.Group);
        // Counted before the run, because notes from earlier cases stay in the database.
        const int notesBefore = Stored("SELECT count(*) FROM documents", {}).toInt();
        if (c.FaultLock)
            RemoteCall("XTEST FAULT", {QStringLiteral("PEK LOCK RECORD"), QStringLiteral("EMPTY"), 1});
        // A refusal for the first patient ends the run with nothing created. When the second of
        // three is refused, the first and third still get their notes, so the result is true with
        // two created.
        EXPECT_EQ(NewNote(page), c.Created > 0);
        const int made = Stored("SELECT count(*) FROM documents", {}).toInt() - notesBefore;
        // The newest note has the highest number, which is the one the message names when a lock
        // is refused.
        const qint64 last = Stored("SELECT max(ien) FROM documents", {}).toLongLong();
        // N is replaced in the lock case; the other messages contain no "note N" and stay as they
        // are.
        EXPECT_EQ(Boxes.join('\n'), QString::fromLatin1(c.Box).replace("note N", "note " + QString::number(last)));
        EXPECT_EQ(static_cast<int>(Changes->Documents().size()), c.Created);
        // In the lock case one note was written before the lock failed, so the server has one more
        // although the page counts none.
        EXPECT_EQ(made, c.FaultLock ? 1 : c.Created) << "a note that could not be locked stays on the server";
        EXPECT_EQ(Data(0).PtNote.NoteIEN > 0, c.Created > 0);
        // Empties the pending documents and the group, so the next case opens a new one and its
        // counts start at zero.
        Changes->Clear();
        SelectedPatients.clear();
    }
}

TEST_F(GroupNotePage, EachPatientsNoteAndEncounterShareOneVisit) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100003", "100002"}); // an inpatient first
    // Remembered before the notes are made, to show below that the inpatient's own category
    // doesn't spill over into the group's.
    const QChar groupCategory = Encounter->VisitCategory();
    ASSERT_TRUE(NewNote(page)) << Boxes.join('\n').toStdString();
    // Reads the visit from the database, so the stored note is compared with the encounter data
    // held in memory.
    const auto visitOf = [this](int i) {
        return Stored("SELECT visit FROM documents WHERE ien = ?", {Data(i).PtNote.NoteIEN}).toString();
    };
    EXPECT_EQ(visitOf(0), Data(0).JOVData->VisitString());
    // The inpatient's note gets a visit of category I, while the outpatient keeps the group's
    // visit.
    EXPECT_TRUE(visitOf(0).endsWith(";I")) << visitOf(0).toStdString();
    EXPECT_EQ(visitOf(1), Encounter->VisitStr()) << "the group's visit";
    EXPECT_EQ(visitOf(1), Data(1).JOVData->VisitString());
    EXPECT_EQ(Encounter->VisitCategory(), groupCategory);
}

TEST_F(GroupNotePage, AHistoricalGroupVisitMakesEveryNoteHistorical) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100003", "100002"});
    // Set before the notes are created, since each note takes its visit at that moment.
    Encounter->SetVisitCategory(u'E');
    ASSERT_TRUE(NewNote(page)) << Boxes.join('\n').toStdString();
    for (int i : {0, 1}) {
        EXPECT_TRUE(Stored("SELECT visit FROM documents WHERE ien = ?", {Data(i).PtNote.NoteIEN}).toString().endsWith(";E"));
        EXPECT_EQ(Data(i).JOVData->VisitCategory(), u'E');
    }
    EXPECT_EQ(Encounter->VisitCategory(), u'E');
}

TEST_F(GroupNotePage, OnlyTheFirstPatientsNoteIsLinkedToHisConsult) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100001", "100002"}); // the first has a pending consult
    ASSERT_TRUE(NewNote(page)) << Boxes.join('\n').toStdString();
    // NewNote picks the first consult offered, which belongs to the first patient; the link must
    // not be copied to the others along with the rest of the note's header.
    EXPECT_EQ(Stored("SELECT package_ref FROM documents WHERE ien = ?", {Data(0).PtNote.NoteIEN}).toString(),
              "6003;BLO(123,");
    EXPECT_EQ(Stored("SELECT package_ref FROM documents WHERE ien = ?", {Data(1).PtNote.NoteIEN}).toString(), "");
    EXPECT_TRUE(Data(1).PtNote.PkgRef.isEmpty());
}

TEST_F(GroupNotePage, DifferentSharedTextsAreLeftAsTheyAre) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page));
    page.actForAllPatients->trigger(); // to single-patient mode, where the shared memo is read-only
    // Written straight into the records, because the page offers no way to give two patients
    // different shared texts.
    StoreCommonText(Data(0).PtNote, {"first's own version"});
    StoreCommonText(Data(1).PtNote, {"second's own version"});
    page.actForAllPatients->trigger(); // and back
    // Texts that differ can't be shown as one, so the memo stays empty.
    EXPECT_TRUE(page.memCommNote->toPlainText().isEmpty());
    // The empty memo was not touched, so storing it must not wipe the two versions. Once something
    // is typed into it, that text replaces both.
    page.StoreEditorTexts();
    EXPECT_EQ(Data(0).PtNote.GenLines, QStringList{"first's own version"});
    EXPECT_EQ(Data(1).PtNote.GenLines, QStringList{"second's own version"});
    page.memCommNote->setPlainText("typed for all");
    page.StoreEditorTexts();
    EXPECT_EQ(Data(1).PtNote.Lines, QStringList{"typed for all"}) << "what is typed is stored as written";
}

// Text typed for the group reaches every patient when the user leaves group mode by its own
// action, not only the patient whose row happens to be current.
TEST_F(GroupNotePage, LeavingGroupModeStoresTheSharedTextForEveryone) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page));
    page.memCommNote->setPlainText("typed for all");
    // The switch itself has to store the memo for all patients, as no save comes before it.
    page.actForAllPatients->trigger(); // to single-patient mode
    EXPECT_FALSE(ForAllPatients);
    EXPECT_EQ(Data(0).PtNote.GenLines, QStringList{"typed for all"});
    EXPECT_EQ(Data(1).PtNote.GenLines, QStringList{"typed for all"});
}

// "&Spell Check" checks the memo with the focus, with the real dictionaries, and takes the change.
TEST_F(GroupNotePage, SpellCheckChangesTheFocusedNote) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page));
    page.memCommNote->setPlainText("The group recieved education.");
    // The action works on the memo that has the focus, and a widget gets the focus when its window
    // is shown and active.
    page.window()->show();
    QApplication::setActiveWindow(page.window());
    page.memCommNote->setFocus();
    ASSERT_TRUE(page.memCommNote->hasFocus());
    const TModalWindowAnswers<TfrmSpellCheck> answers({[](TfrmSpellCheck& Dialog) {
        // Looks for the exact word, as the list may hold similar ones, and stops if the dictionary
        // doesn't offer it.
        const QList<QListWidgetItem*> found = Dialog.lstSuggestions->findItems("received", Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        Dialog.lstSuggestions->setCurrentItem(found.first());
        QTest::mouseClick(Dialog.cmdChange, Qt::LeftButton);
    }});
    page.acSpellCheck->trigger();
    EXPECT_EQ(answers.Shown(), 1);
    EXPECT_EQ(page.memCommNote->toPlainText(), "The group received education.");
}

TEST_F(GroupNotePage, AGroupOfOneOpensOnThatPatient) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002"});
    // With one patient there is no group to address, so the page starts in single-patient mode
    // with him chosen.
    EXPECT_FALSE(ForAllPatients);
    EXPECT_EQ(page.ChosenPatientDFN(), "100002");
    EXPECT_EQ(page.lblEnctInfo->text(), "Encounter data for ZZPATIENT,ALFA");
}

// The title change deletes every note and its encounter data before it creates the new ones,
// or, when one note cannot go, deletes none and creates nothing.
TEST_F(GroupNotePage, ChangeNoteReplacesEveryNoteOrNone) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page));
    const qint64 alfa = Data(0).PtNote.NoteIEN, golf = Data(1).PtNote.NoteIEN;
    const auto status = [this](qint64 Note) {
        return Stored("SELECT status FROM documents WHERE ien = ?", {Note}).toString();
    };

    // A signed note asks for a reason; cancelling it keeps every note.
    ASSERT_EQ(RemoteCallText("XTEST SIGN NOTE", {QString::number(golf)}), "1");
    const int notesBefore = NotesOf("100002");
    Boxes.clear();
    {
        TModalWindowAnswers<TfrmNoteDelReason> reason({[](TfrmNoteDelReason& Dialog) { Dialog.cmdCancel->click(); }});
        page.actChangeNote->trigger();
    }
    EXPECT_EQ(Boxes.last(), QStringLiteral("Change Note: The title was not changed. These notes could not be deleted:"
                                           "\r\nNote %1 (ZZPATIENT,GOLF)")
                                .arg(golf));
    EXPECT_EQ(status(alfa), "UNSIGNED") << "nothing is deleted unless everything can be";
    // The lock has to survive as well, since the user goes on working with the unchanged note.
    EXPECT_EQ(Stored("SELECT count(*) FROM document_locks WHERE ien = ?", {alfa}).toInt(), 1);
    EXPECT_EQ(NotesOf("100002"), notesBefore) << "nothing created";
}

TEST_F(GroupNotePage, ChangeNoteDeletesEveryNoteThenCreatesTheNewOnes) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page));
    const qint64 alfa = Data(0).PtNote.NoteIEN, golf = Data(1).PtNote.NoteIEN;
    Boxes.clear();
    // Changing the title asks for the visit again. The clinic and the time are chosen first and
    // confirmed last.
    TModalWindowAnswers<TfrmEncounter> visit({[](TfrmEncounter& Dialog) {
        Dialog.cboNewVisit->InitLongList("ZZ GROUP");
        ASSERT_GE(Dialog.cboNewVisit->SelectByIEN(2001), 0);
        Dialog.calVisitDate->SetTBDateTime(FetchServerNow());
        Dialog.NewVisitChange();
        Dialog.OKClick();
    }});
    TModalWindowAnswers<TfrmNoteProperties> properties({[](TfrmNoteProperties& Dialog) { Dialog.OKClick(); }});
    page.actChangeNote->trigger();
    EXPECT_EQ(properties.Shown(), 1) << "the properties dialog is always shown";
    for (qint64 old : {alfa, golf})
        EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {old}).toString(), "DELETED");
    for (int i : {0, 1}) {
        // Golf's note was the second of the old pair, so a higher number is newer than both.
        EXPECT_GT(Data(i).PtNote.NoteIEN, golf) << "a new note";
        EXPECT_EQ(Stored("SELECT count(*) FROM document_locks WHERE ien = ?", {Data(i).PtNote.NoteIEN}).toInt(), 1);
    }
    EXPECT_TRUE(page.NotesCreated());
    // Two and not four: the documents of the deleted notes must have left the pending changes.
    EXPECT_EQ(Changes->Documents().size(), 2u);
}

TEST_F(GroupNotePage, ChangeNoteNamesTheNoteTheServerKept) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page));
    const qint64 alfa = Data(0).PtNote.NoteIEN, golf = Data(1).PtNote.NoteIEN;
    // One failing reply, which meets the first deletion, Alfa's; Golf's goes through.
    RemoteCall("XTEST FAULT", {QStringLiteral("PEK DELETE RECORD"), QStringLiteral("EMPTY"), 1});
    const int notesBefore = NotesOf("100008");
    Boxes.clear();
    page.actChangeNote->trigger();
    EXPECT_EQ(Boxes.last(), QStringLiteral("Change Note: The title was not changed. These notes could not be deleted:"
                                           "\r\nNote %1 (ZZPATIENT,ALFA)")
                                .arg(alfa));
    EXPECT_EQ(Stored("SELECT status FROM documents WHERE ien = ?", {golf}).toString(), "DELETED");
    // The deleted note's number is cleared although the change as a whole failed, while the note
    // that was kept keeps its own.
    EXPECT_EQ(Data(1).PtNote.NoteIEN, 0) << "saving would send the deleted note";
    EXPECT_EQ(Data(0).PtNote.NoteIEN, alfa);
    EXPECT_EQ(NotesOf("100008"), notesBefore) << "nothing created";
}

TEST_F(GroupNotePage, StartingANewGroupEmptiesWhatThePageHeld) {
    TfrmQVEncounter& page = OpenGroupAtClinic({"100002", "100008"});
    ASSERT_TRUE(NewNote(page));
    // Read before starting over, which empties the list of patients it is taken from.
    const qint64 note = Data(0).PtNote.NoteIEN;
    page.DoStartOver();
    EXPECT_TRUE(SelectedPatients.empty());
    EXPECT_FALSE(page.NotesCreated());
    EXPECT_TRUE(page.actNewNote->isEnabled());
    EXPECT_FALSE(page.actChangeNote->isEnabled());
    EXPECT_EQ(CurrentNoteRec.NoteIEN, 0);
    EXPECT_TRUE(page.memCommNote->toPlainText().isEmpty());
    EXPECT_TRUE(page.txtJOVData->toPlainText().isEmpty());
    EXPECT_EQ(page.lstPatients->count(), 0);
    // Starting over must also release the lock on the server, or the note would stay closed to
    // others.
    EXPECT_EQ(Stored("SELECT count(*) FROM document_locks WHERE ien = ?", {note}).toInt(), 0) << "unlocked";
}

} // namespace
