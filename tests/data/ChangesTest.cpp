// The change list, and the unlocks it sends halvod.
#include "ClinicalSession.h"

#include "data/uCore.h"

namespace {

const QString kAlpha = "100001";

class ChangeList : public ClinicalSession {
protected:
    // Asks the server's own table, so the tests see whether an unlock really arrived there.
    static int Locks(qint64 Note) {
        return Stored("SELECT COUNT(*) FROM document_locks WHERE ien = ?", {Note}).toInt();
    }
    static QString Id(qint64 Note) { return QString::number(Note); }
};

// Entries are told apart by kind and identifier together: of the four calls, the second replaces a
// text, the third adds an order under the same "123", and kind 99 is dropped. That leaves a count
// of 2.
TEST_F(ChangeList, AnIdListedAgainOnlyGetsTheNewText) {
    Changes->Add(TChanges::kNote, "123", "first", "", 1);
    Changes->Add(TChanges::kNote, "123", "second", "", 1);
    Changes->Add(TChanges::kOrder, "123", "an order", "Group", 1);
    Changes->Add(99, "123", "a kind without a list", "", 1);
    EXPECT_EQ(Changes->Count(), 2);
    ASSERT_EQ(Changes->Documents().size(), 1u);
    EXPECT_EQ(Changes->Documents()[0]->Text(), "second");
    EXPECT_TRUE(Changes->Exist(TChanges::kNote, "123"));
    EXPECT_FALSE(Changes->Exist(TChanges::kNote, "12"));
    EXPECT_FALSE(Changes->Exist(99, "123"));
}

TEST_F(ChangeList, RemovingANoteUnlocksItListedOrNot) {
    // CreatedNote() leaves the note locked, so a count of 0 later comes from Remove().
    const qint64 listed = CreatedNote(kAlpha);
    const qint64 unlisted = CreatedNote(kAlpha);
    Changes->Add(TChanges::kNote, Id(listed), "listed", "", 1);

    Changes->Remove(TChanges::kNote, Id(unlisted));
    EXPECT_EQ(Locks(unlisted), 0);
    EXPECT_EQ(Locks(listed), 1);
    EXPECT_EQ(Changes->Count(), 1);

    std::unique_ptr<TChangeItem> handedOver;
    // The handler receives ownership of the removed item; it is moved out here so that it can
    // still be looked at after the call.
    Changes->OnRemove = [&](TChanges&, std::unique_ptr<TChangeItem> Item) { handedOver = std::move(Item); };
    Changes->Remove(TChanges::kNote, Id(listed));
    EXPECT_EQ(Locks(listed), 0);
    EXPECT_EQ(Changes->Count(), 0);
    ASSERT_TRUE(handedOver);
    EXPECT_EQ(handedOver->ID(), Id(listed));
    // The handler refers to a local variable, while the change list lives on and is cleared in
    // TearDown().
    Changes->OnRemove = nullptr;
}

TEST_F(ChangeList, OrderGroupsGoWithTheirLastOrderAndEncounterDataUnlocksNothing) {
    const qint64 note = CreatedNote(kAlpha);
    Changes->Add(TChanges::kOrder, "1", "one", "Lab", 1);
    // "LAB" joins the group "Lab", which keeps its first spelling and stays until order 2 goes as
    // well.
    Changes->Add(TChanges::kOrder, "2", "two", "LAB", 1);
    // The encounter entry carries the note's own identifier, so an unlock made regardless of kind
    // would show up as a lock count of 0.
    Changes->Add(TChanges::kEncounter, Id(note), "encounter", "Visit", 1);
    Changes->Remove(TChanges::kOrder, "1");
    EXPECT_EQ(Changes->OrderGrp().ToQStringList(), QStringList{"Lab"}) << "a group is named without regard to case";
    Changes->Remove(TChanges::kOrder, "2");
    EXPECT_EQ(Changes->OrderGrp().Count(), 0);
    Changes->Remove(TChanges::kEncounter, Id(note));
    EXPECT_EQ(Locks(note), 1);
}

TEST_F(ChangeList, ClearingUnlocksEveryListedNote) {
    const qint64 first = CreatedNote(kAlpha);
    const qint64 second = CreatedNote(kAlpha);
    Changes->Add(TChanges::kNote, Id(first), "first", "", 1);
    Changes->Add(TChanges::kNote, Id(second), "second", "", 1);
    Changes->Clear();
    // Counts cannot be negative, so a sum of 0 means that neither note is locked.
    EXPECT_EQ(Locks(first) + Locks(second), 0);
    EXPECT_EQ(Changes->Count(), 0);
    EXPECT_TRUE(Changes->Documents().empty());
}

} // namespace
