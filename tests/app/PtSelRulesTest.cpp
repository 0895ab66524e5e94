// What the selection page decides without its widgets.
#include "app/PtSelRules.h"

#include "common/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// The three functions share only the item index, and a row ties their answers together, so a
// change to one item shows up at its own index. Index -1, with no item chosen, gives the same
// three answers as item 7. Both captions with a hidden source list keep the trailing space of
// "Select ", and the comparison is exact.
TEST(PtSelRules, EachRadioItemHasItsSourceModeAndCaption) {
    const struct {
        int Index;
        int Type;
        TSourceMode Mode;
        const char* Caption;
    } cases[] = {{0, 19, TSourceMode::Hide, "Select "},      {1, 17, TSourceMode::Short, "Select Ward"},
                 {2, 13, TSourceMode::Short, "Select Team"}, {3, 14, TSourceMode::Short, "Select Specialty"},
                 {4, 12, TSourceMode::Long, "Select Provider"}, {5, 16, TSourceMode::Long, "Select Clinic"},
                 {6, 18, TSourceMode::Short, "Select Velto"}, {7, 11, TSourceMode::Hide, "Select "},
                 {-1, 11, TSourceMode::Hide, "Select "}};
    for (const auto& c : cases) {
        EXPECT_EQ(SourceTypeOfIndex(c.Index), c.Type) << c.Index;
        EXPECT_EQ(SourceModeOfIndex(c.Index), c.Mode) << c.Index;
        EXPECT_EQ(SourceListCaption(c.Index), c.Caption) << c.Index;
    }
}

// A missing key is not the same as an empty one: nullopt stands for a clinic without a range. Type
// 16, entry 2001 and "T-7;T+7" give "16^2001^T-7;T+7", while type 13 drops the range it is handed
// and type 19 still has a key with entry 0.
TEST(PtSelRules, AClinicListNeedsARangeAndKeysOnIt) {
    EXPECT_EQ(PatientListKey(16, 2001, ""), std::nullopt);
    EXPECT_EQ(PatientListKey(16, 2001, "T-7;T+7"), QString("16^2001^T-7;T+7"));
    EXPECT_EQ(PatientListKey(13, 4001, "T-7;T+7"), QString("13^4001")) << "only a clinic's key has its range";
    EXPECT_EQ(PatientListKey(19, 0, ""), QString("19^0"));
}

// The source's name replaces an earlier parenthesis in the caption instead of following it:
// "&Patients (Team)" turns into "&Patients (Zz Team Alpha ...)". The last argument is used as an
// update date for type 13 but ignored for type 12. With type 11 and no name the caption comes back
// unchanged.
TEST(PtSelRules, TheLabelNamesTheListAndWhenItWasUpdated) {
    EXPECT_EQ(PatientListLabel("&Patients", 19, false, "", false, ""), "&Patients (All Patients)");
    EXPECT_EQ(PatientListLabel("&Patients (Team)", 13, true, "Zz Team Alpha", true, "Dec 20, 2026"),
              "&Patients (Zz Team Alpha last updated on Dec 20, 2026)");
    EXPECT_EQ(PatientListLabel("&Patients", 12, true, "Zzdemo,Provider", true, "PHYSICIAN"),
              "&Patients (Zzdemo,Provider)")
        << "a provider's third piece is his title";
    EXPECT_EQ(PatientListLabel("&Patients", 16, true, "Zz Gr", false, ""), "&Patients (Zz Gr)");
    EXPECT_EQ(PatientListLabel("&Patients (Ward)", 11, false, "", false, ""), "&Patients (Ward)");
}

// Type 11 takes its layout from the source type text: "Ward" gives the columns of type 17,
// "Clinic" those of type 16, and "Combination" a wider set of its own. Tab stops can't be worked
// out from the pieces, since "2,3" goes with "20,28" for type 19 and with "35" for type 17.
TEST(PtSelRules, ColumnsFollowTheSource) {
    const struct {
        int Type;
        const char* Src;
        const char* SrcType;
        const char* Pieces;
        const char* Tabs;
    } cases[] = {{19, "", "", "2,3", "20,28"},
                 {17, "", "", "2,3", "35"},
                 {16, "", "", "2,3,9", "24,45"},
                 {11, "Combination", "Combination", "2,3,4,5,9", "20,28,35,45"},
                 {11, "Zz Ward 3 North", "Ward", "2,3", "35"},
                 {11, "Zz Group Therapy Clinic", "Clinic", "2,3,9", "24,45"}};
    for (const auto& c : cases) {
        const TPtListColumns columns = PatientListColumns(c.Type, c.Src, c.SrcType);
        EXPECT_EQ(columns.Pieces, c.Pieces) << c.Type << c.SrcType;
        EXPECT_EQ(columns.TabPositions, c.Tabs) << c.Type << c.SrcType;
    }
}

// The alias mark has to go before a backward page drops the last letter, or the letter would come
// off the mark: "ZZSMITH,ALFA -- ALIAS" becomes "ZZSMITH,ALFA" and then "ZZSMITH,ALF". Without a
// last DFN the text is sent alone, with no caret, and an empty text going backward stays empty.
TEST(PtSelRules, APageStartsAfterTheLastRowWithoutTheAliasMark) {
    const struct {
        const char* LastDfn;
        const char* StartFrom;
        int Direction;
        const char* Sent;
    } cases[] = {{"", "ZZPAT", 1, "ZZPAT"},
                 {"100002", "ZZSMITH,ALFA -- ALIAS", 1, "100002^ZZSMITH,ALFA"},
                 {"100008", "ZZPATIENT,CHARLIE", -1, "100008^ZZPATIENT,CHARLI"},
                 {"100002", "ZZSMITH,ALFA -- ALIAS", -1, "100002^ZZSMITH,ALF"},
                 {"", "", -1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(PatientPageStart(c.LastDfn, c.StartFrom, c.Direction), c.Sent) << c.StartFrom;
}

// A row counts as an alias when piece 2 differs from piece 6, letter case aside, so the first row
// stays as it is. The mark goes into piece 2 and the pieces behind it keep their places.
TEST(PtSelRules, RowsListedByAnotherNameAreMarkedAsAliases) {
    TStringList rows;
    rows.Add("100002^Zzpatient,Alfa^^^^ZZPATIENT,ALFA");
    rows.Add("100002^Zzsmith,Alfa^^^^Zzpatient,Alfa");
    rows.Add("100007^Zzpatient,Foxtrot");
    MarkAliasRows(rows);
    EXPECT_EQ(rows.ToQStringList(), (QStringList{"100002^Zzpatient,Alfa^^^^ZZPATIENT,ALFA",
                                                 "100002^Zzsmith,Alfa -- ALIAS^^^^Zzpatient,Alfa",
                                                 "100007^Zzpatient,Foxtrot -- ALIAS"}))
        << "a row without piece 6 is named otherwise too";
}

// Code 2 is the one code whose outcome hangs on the answer: yes passes and calls for a bulletin,
// no does neither. The others are settled by the code alone.
TEST(PtSelRules, TheSensitiveRecordTable) {
    const struct {
        int Code;
        int Answer;
        bool Shown;
        const char* Text;
        const char* Caption;
        int Flags;
        bool Passes;
        bool Bulletin;
    } cases[] = {
        {-1, mrOk, true, "Unable to perform sensitive record checks", "Error", 0, false, false},
        {0, 0, false, "", "", 0, true, false},
        {1, mrOk, true, "Warned.", "Restricted Record", 0, true, false},
        {2, mrYes, true, "Warned.\r\nDo you want to continue processing this patient record?", "Restricted Record", 308,
         true, true},
        {2, mrNo, true, "Warned.\r\nDo you want to continue processing this patient record?", "Restricted Record", 308,
         false, false},
        {3, mrOk, true, "Warned.", "Access Denied", 0, false, false},
        {4, mrOk, true, "Warned.", "Access Denied", 0, false, false},
    };
    for (const auto& c : cases) {
        // The same message goes in for each code, so the table also shows what becomes of it: -1
        // puts its own text in its place, 0 drops it, and 2 adds a question on a new line.
        const TSensitivePrompt prompt = SensitiveRecordPrompt(c.Code, "Warned.");
        EXPECT_EQ(prompt.Shown, c.Shown) << c.Code;
        EXPECT_EQ(prompt.Text, c.Text) << c.Code;
        EXPECT_EQ(prompt.Caption, c.Caption) << c.Code;
        EXPECT_EQ(prompt.Flags, c.Flags) << c.Code;
        EXPECT_EQ(SensitiveRecordPasses(c.Code, c.Answer), c.Passes) << c.Code << "/" << c.Answer;
        EXPECT_EQ(SensitiveRecordNeedsBulletin(c.Code, c.Answer), c.Bulletin) << c.Code << "/" << c.Answer;
    }
}

// The digits before the point are the years since 1700, the month and the day, and those after it
// the time: 325, 01 and 15 give Jan 15, 2025, and .1423 gives 14:23.
TEST(PtSelRules, TheDeceasedQuestionNamesTheMoment) {
    EXPECT_EQ(DeceasedQuestion(3250115.1423), "This patient died Jan 15,2025 14:23\r\nDo you wish to continue?");
}

// Both state variables are changed in place. A click on another column starts descending and a
// further click on the same one flips it: from 0 ascending, column 2 goes to descending, then
// ascending.
TEST(PtSelRules, TheFirstClickSortsDescendingByOrdinalText) {
    int column = 0;
    bool ascending = true;
    NextSortState(2, column, ascending);
    EXPECT_EQ(column, 2);
    EXPECT_FALSE(ascending);
    NextSortState(2, column, ascending);
    EXPECT_TRUE(ascending);
    column = 0;
    ascending = true;
    NextSortState(0, column, ascending);
    EXPECT_FALSE(ascending) << "the first sort column starts ascending, so its first click is descending";

    EXPECT_TRUE(SortsBefore("ZZPATIENT,Beta", "ZZPATIENT,alpha", true)) << "capitals first, as ordinal text sorts";
    EXPECT_TRUE(SortsBefore("", "A", true)) << "an empty cell first";
    EXPECT_TRUE(SortsBefore("b", "a", false));
    // Equal cells must not sort before one another, because a sort's comparison has to be strict.
    EXPECT_FALSE(SortsBefore("a", "a", false));
}

TEST(PtSelRules, RemovalsAreSpokenInTheSingularOrPlural) {
    EXPECT_EQ(RemovedSpeech(1), "Selected patient was removed from the list");
    EXPECT_EQ(RemovedSpeech(2), "Selected patients were removed from the list");
}

} // namespace
