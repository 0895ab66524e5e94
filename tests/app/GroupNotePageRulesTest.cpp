/*
 * Checks the rules behind the group note page as plain functions, with no window and no server:
 * how shared and individual text combine, what the labels say, and which actions are enabled. The
 * action rules give a set of optional flags, which Row turns into a string of nine characters so
 * that a whole state can be compared at once.
 */
#include "app/GroupNotePageRules.h"

#include <gtest/gtest.h>

namespace {

TEST(GroupNoteText, LinesAreTheSharedTextThenThePatientsOwnWhicheverIsStoredLast) {
    TEditNoteRec note;
    // Both parts are kept apart in the record and Lines is rebuilt at each store, so the order of
    // the calls doesn't matter and storing one part again leaves the other in place.
    StoreIndividualText(note, {"own"});
    EXPECT_EQ(note.Lines, (QStringList{"own"}));
    StoreCommonText(note, {"shared 1", "shared 2"});
    EXPECT_EQ(note.Lines, (QStringList{"shared 1", "shared 2", "own"}));
    StoreIndividualText(note, {"own again"});
    EXPECT_EQ(note.Lines, (QStringList{"shared 1", "shared 2", "own again"}));
    // An empty shared text adds no blank line before the patient's own.
    StoreCommonText(note, {});
    EXPECT_EQ(note.Lines, (QStringList{"own again"}));
}

TEST(GroupNoteText, SignAndSaveNeedMoreThanBlanks) {
    // Blanks, line breaks and tabs don't count as text, while one real character in either part is
    // enough.
    EXPECT_FALSE(NoteTextsNotBlank(" \n ", "\t"));
    EXPECT_TRUE(NoteTextsNotBlank("", " x"));
}

TEST(GroupNoteText, DifferentSharedTextsShowNoneAndSayWhy) {
    TEditNoteRec a, b, c;
    a.GenLines = b.GenLines = {"same"};
    c.GenLines = {"other"};
    const TSharedText same = SharedTextOf({&a, &b});
    EXPECT_EQ(same.Text, QStringList{"same"});
    // Differs separates notes that disagree from notes that share an empty text; in both cases
    // Text is empty.
    EXPECT_FALSE(same.Differs);
    const TSharedText differ = SharedTextOf({&a, &b, &c});
    EXPECT_TRUE(differ.Text.isEmpty());
    EXPECT_TRUE(differ.Differs);
}

TEST(GroupNoteLabels, TitlesAndStatesAsEachRoutineWritesThem) {
    TEditNoteRec note;
    // A single & marks a shortcut key in a label, so the one in the title must come out doubled.
    note.TitleName = "GROUP & FAMILY";
    note.SignStatus = 5;
    const TNoteLabels patient = PatientNoteLabels("ZZPATIENT,ALPHA", note);
    EXPECT_EQ(patient.BaseNoteInfo, "Co&mmon note content for ZZPATIENT,ALPHA Title: GROUP && FAMILY  Saved");
    EXPECT_EQ(patient.IndvNoteInfo, "A&dditional note text for ZZPATIENT,ALPHA Title: GROUP && FAMILY  Saved");
    // The state text brings its own leading blank. Status 5 therefore gives two blanks before
    // "Saved", and status 0, whose text is one blank, ends the label with two.
    note.SignStatus = 0;
    EXPECT_EQ(PatientNoteLabels("P", note).BaseNoteInfo, "Co&mmon note content for P Title: GROUP && FAMILY  ");
    // An empty record has no title, so title and state are both left out.
    EXPECT_EQ(PatientNoteLabels("P", TEditNoteRec{}).BaseNoteInfo, "Co&mmon note content for P ");

    // This routine takes a title whose & is already doubled and must not double it again.
    EXPECT_EQ(CreatedNoteLabels("A&&B").BaseNoteInfo, "Co&mmon note content for group patients. Title: A&&B");
    // Two blanks before "Title" here but one in the group label below; the texts are compared
    // exactly.
    EXPECT_EQ(CreatedNoteLabels("T").IndvNoteInfo, "A&dditional note text for selected patient.  Title: T");
    EXPECT_EQ(GroupNoteLabels(true, "T").BaseNoteInfo, "Common note content for group patients. Title: T");
    EXPECT_EQ(GroupNoteLabels(true, "T").IndvNoteInfo, "A&dditional note text for selected patient. Title: T");
    EXPECT_EQ(GroupNoteLabels(false, "T").BaseNoteInfo, "Progress note:  content shared by all patients");
    EXPECT_EQ(GroupNoteLabels(false, "T").IndvNoteInfo, "Progress note:  content for individual patient");
    EXPECT_EQ(PatientLabel(""), "No Patient selected");
}

TEST(GroupNoteLabels, EverySignStatusHasItsText) {
    // 1 and 7 stand for the values without a text of their own, one inside the range and one past
    // it.
    const std::pair<int, const char*> cases[] = {{0, " "},        {2, " Not Confirmed"}, {3, " Signed"}, {4, " Not Signed"},
                                                 {5, " Saved"},   {6, " Error saving"},  {1, " Unknown"}, {7, " Unknown"}};
    for (const auto& [status, text] : cases)
        EXPECT_EQ(SignStatusText(status), QString::fromLatin1(text)) << status;
}

// Each action as a row shows it: 1 enabled, 0 disabled, - untouched.
QString Row(const TPageActionStates& s) {
    // The order of this list is the order of the columns, and every expected string below depends
    // on it.
    QString row;
    for (const std::optional<bool>& a : {s.NewNote, s.ChangeNote, s.SaveNoSig, s.SignNote, s.NewEncounter,
                                         s.EditEncounter, s.IdentifyAdditionalSigner, s.Erase, s.UpdateBasicEncounter})
        row += a ? (*a ? u'1' : u'0') : u'-';
    return row;
}

// Each row is put through both rules, which answer for different actions: the mode switch leaves
// Save and Erase alone, the action status leaves Update alone. Rows three and four differ in the
// signed count: with one of two signed, Change and Sign stay on, and with both signed they go off.
TEST(GroupNoteActions, EnableMatrixOverModeNotesEncountersAndSignedCount) {
    // Columns: New, Change, Save, Sign, New encounter, Edit encounter, Add signers, Erase, Update.
    const struct {
        bool Group;
        bool Notes;
        bool Encounters;
        int Signed; // of two patients
        const char* Mode;   // switching the mode
        const char* Status; // the action status for all patients, or with nobody chosen
    } cases[] = {
        {true, false, false, 0, "10-0100-1", "10001001-"},
        {true, true, false, 0, "01-1100-1", "01111001-"},
        {true, true, true, 1, "01-1011-1", "01110011-"},
        {true, true, true, 2, "00-0011-1", "00000011-"},
        {false, true, true, 0, "0100010-1", "00001000-"},
        {false, false, false, 0, "1000100-1", "10001000-"},
    };
    for (const auto& c : cases) {
        // The 2 is the number of patients that Signed is measured against.
        const TPageState state{c.Notes, c.Encounters, false, 2, c.Signed};
        EXPECT_EQ(Row(ModeActionStates(state, c.Group)), QString::fromLatin1(c.Mode))
            << "group " << c.Group << " notes " << c.Notes << " encounters " << c.Encounters << " signed " << c.Signed;
        EXPECT_EQ(Row(ActionStatus(state, std::nullopt, c.Group)), QString::fromLatin1(c.Status))
            << "group " << c.Group << " notes " << c.Notes << " encounters " << c.Encounters << " signed " << c.Signed;
    }
}

TEST(GroupNoteActions, OnePatientChosenFollowsHisNoteAndEncounter) {
    // The page as a whole has notes and encounters, yet the first patient below has no encounter
    // and is offered a new one. The second, signed and with an encounter, can no longer change,
    // save or sign but can edit the encounter.
    const TPageState notes{true, true, false, 2, 0};
    EXPECT_EQ(Row(ActionStatus(notes, TChosenPatient{0, false}, false)), "01111001-");
    EXPECT_EQ(Row(ActionStatus(notes, TChosenPatient{3, true}, false)), "00000111-");
    // Without notes on the page the patient's own status doesn't count: New is on, while Change,
    // Save and Sign are off.
    EXPECT_EQ(Row(ActionStatus(TPageState{}, TChosenPatient{5, false}, false)), "10001001-");
}

TEST(GroupNoteActions, FlagSettersEnableTheirActions) {
    // A setter fills in its own columns and leaves the rest untouched, which lets several of them
    // be combined.
    EXPECT_EQ(Row(NotesCreatedStates(true)), "01-------");
    EXPECT_EQ(Row(NotesCreatedStates(false)), "10-------");
    EXPECT_EQ(Row(EncountersCreatedStates(true)), "----01--0");
    // Update is offered while both flags are off; the second one alone is enough to turn it off.
    EXPECT_EQ(Row(BasicEncounterCreatedStates(false, false)), "--------1");
    EXPECT_EQ(Row(BasicEncounterCreatedStates(false, true)), "--------0");
    // Untouched columns take the other side's value: 01------- joined with ----10--1 gives
    // 01--10--1.
    TPageActionStates merged = NotesCreatedStates(true);
    merged += EncountersCreatedStates(false);
    EXPECT_EQ(Row(merged), "01--10--1");
}

} // namespace
