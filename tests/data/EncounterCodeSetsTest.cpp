// The code sets of encounter item details, the date check of a GAF score and the clearing of a
// note record.
#include "EncounterSession.h"

#include "common/TabulonDates.h"
#include "data/rJOV.h"
#include "data/rServerDate.h"
#include "data/uCore.h"

namespace {

// Checks the code sets that encounter item details draw on, the correction of a GAF date, and what
// clearing leaves in a note record. The sets share one list for the run: the first question about
// a tag fetches its codes and adds them behind a marker, and later questions are answered from
// there. ValidateGAFDate changes the date it is given and looks at the current patient, so the
// patient is chosen before each check.
class EncounterCodeSets : public EncounterSession {};

TEST_F(EncounterCodeSets, EachSetIsFetchedOnceAndKeptBehindItsMarker) {
    int mark = CallLogMark();
    EXPECT_EQ(CodeSetName(10, "C"), "COMPLETE");
    EXPECT_EQ(CodeSetName(10, "B"), "BOOSTER");
    // An unknown code gives an empty name, not an error, and does not cause another fetch: the
    // four questions here make one call.
    EXPECT_EQ(CodeSetName(10, "X"), "");
    EXPECT_EQ(CodeSetName(10, "c"), "") << "codes are compared exactly";
    EXPECT_EQ(CallsSince(mark), QStringList({"QLWJOV GET SET OF CODES"}));

    EXPECT_EQ(CodeSetName(20, "1"), "FEVER");
    EXPECT_EQ(CodeSetIndex(10), 0);
    // The index is that of the set's marker in the shared list. Tag 10 was asked first and has its
    // marker at 0 and its codes at 1 to 5, so tag 20 starts at 6. Asked in another order, the sets
    // would have other indexes.
    EXPECT_EQ(CodeSetIndex(20), 6) << "the series' marker and five codes come first";
    TStringList reactions;
    reactions.Add("kept");
    ListCodeSet(reactions, 20);
    EXPECT_EQ(reactions.ToQStringList(),
              QStringList({"kept", "0^NONE", "1^FEVER", "2^IRRITABILITY", "3^LOCAL REACTION OR SWELLING"}));

    mark = CallLogMark();
    // A tag without a set gives -1, and listing it leaves the caller's five lines as they were.
    EXPECT_EQ(CodeSetIndex(70), -1);
    ListCodeSet(reactions, 70);
    EXPECT_EQ(reactions.Count(), 5);
    EXPECT_EQ(CallsSince(mark), QStringList());
}

TEST_F(EncounterCodeSets, EverySetOfTheItemsIsServed) {
    const std::vector<std::tuple<int, QString, QString>> cases = {
        {30, "O", "No Take"}, {40, "4", "GROUP-NO ASSESSMENT"}, {50, "MO", "MODERATE"}, {60, "A", "ABNORMAL"}};
    for (const auto& [tag, code, name] : cases)
        EXPECT_EQ(CodeSetName(tag, code), name) << tag;
}

TEST_F(EncounterCodeSets, AGafDateIsCheckedAgainstTodayAndTheDateOfDeath) {
    const TTBDateTime today = FetchServerToday();
    const TTBDateTime died = 3250115.1423;
    const QString diedText = "This patient died Jan 15, 2025 14:23.  Date GAF determined can not \r\n"
                             "be later than the date of death, and has been changed to Date of Death.";
    // A missing date becomes today, or the date of death if there is one. A date after the death
    // is pulled back to it: 3261201 is later than 3250115.1423. Other dates stay as they are.
    const std::vector<std::tuple<const char*, QString, TTBDateTime, TTBDateTime, QString>> cases = {
        {"no date, living", kAlpha, 0, today,
         "A date is required to enter a GAF score.  Date Determined changed to Today."},
        {"no date, deceased", kDelta, 0, died,
         "A date is required to enter a GAF score.  Date Determined changed to Date of Death."},
        {"after the death", kDelta, 3261201, died, diedText},
        {"before the death", kDelta, 3250101.12, 3250101.12, ""},
        {"a date, living", kAlpha, 3261201, 3261201, ""},
    };
    for (const auto& [what, dfn, date, expectedDate, expectedMsg] : cases) {
        SCOPED_TRACE(what);
        UsePatient(dfn);
        TTBDateTime checked = date;
        // The old text shows that a date in order also clears the message.
        QString msg = "old";
        ValidateGAFDate(checked, msg);
        EXPECT_DOUBLE_EQ(checked, expectedDate);
        EXPECT_EQ(msg, expectedMsg);
    }
}

TEST_F(EncounterCodeSets, ClearingANoteRecordKeepsWhatOutlivesTheNote) {
    TEditNoteRec note = GroupNote({"line 1"});
    note.NoteIEN = 5000000007;
    note.SignStatus = 5;
    note.IsNewNote = true;
    note.IDParent = 42;
    note.LastCosigner = kProvider;
    note.PRF_IEN = 9;
    note.ActionIEN = "3";
    note.GenLines = QStringList{"shared"};
    note.PtLines = QStringList{"own"};
    note.PkgRef = "6003;BLO(123,";
    // The fields below the blank line fall into two groups: the note's own content is emptied,
    // while the status, parent and cosigner fields keep their values. Code that reuses the record
    // for another note has to set those itself.
    ClearEditNoteRec(note);

    EXPECT_EQ(note.NoteIEN, 0);
    EXPECT_EQ(note.Title, 0);
    EXPECT_EQ(note.Author, 0);
    EXPECT_EQ(note.DateTime, 0);
    EXPECT_TRUE(note.Subject.isEmpty() && note.PkgRef.isEmpty());
    EXPECT_TRUE(note.Lines.isEmpty() && note.GenLines.isEmpty() && note.PtLines.isEmpty());
    EXPECT_EQ(note.SignStatus, 5);
    EXPECT_TRUE(note.IsNewNote);
    EXPECT_EQ(note.IDParent, 42);
    EXPECT_EQ(note.LastCosigner, kProvider);
    EXPECT_EQ(note.PRF_IEN, 9);
    EXPECT_EQ(note.ActionIEN, "3");
}

} // namespace
