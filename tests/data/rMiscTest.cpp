// The font size and the sizes kept on the server, against halvod.
#include "SettingsSession.h"

#include "broker/BrokerError.h"
#include "data/rMisc.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class SizeCalls : public SettingsSession {};

void SaveLines(const QStringList& Lines) {
    TStringList list;
    list.Assign(Lines);
    SaveAllSizes(list);
}

} // namespace

TEST(BoundsSaveLine, IsKindNameAndTheFourNumbers) {
    // The numbers keep the order of the arguments and may be negative; the name is taken over as
    // it is, "%" included.
    EXPECT_EQ(BoundsSaveLine("QV_EncounterPanels", 120, 300, 250, 90), "B^QV_EncounterPanels^120,300,250,90");
    EXPECT_EQ(BoundsSaveLine("frm%1", -4, 0, 1, 2), "B^frm%1^-4,0,1,2");
}

TEST_F(SizeCalls, TheFontSizeStoredIsReadBackAboveFifteenAsFourteenAndPerUser) {
    EXPECT_EQ(LoadUserFontSize(), 8); // nothing stored yet
    // The limit lies between 15, which is kept, and 16, which is read as 14. The closing 9 shows
    // that a later save replaces an earlier one.
    const struct {
        int Saved, Loaded;
    } cases[] = {{15, 15}, {16, 14}, {20, 14}, {9, 9}};
    for (const auto& c : cases) {
        SaveUserFontSize(c.Saved);
        EXPECT_EQ(LoadUserFontSize(), c.Loaded) << c.Saved;
    }
    SignOnAs(kClinician);
    EXPECT_EQ(LoadUserFontSize(), 8);
}

TEST_F(SizeCalls, SizesHeldDuringTheRunAreSavedAtShutdownAndReadBackByTheNextRun) {
    TSizeHolder run;
    run.SetSize("frmMain", "1,1,1,1");
    run.SetSize("frmEncounter", "5,6,700,500");
    // Names are compared without regard to case; the first spelling stays, so the list below says
    // frmMain with the new numbers.
    run.SetSize("FRMMAIN", "10,20,800,600"); // the same name: replaced, keeping its place
    TStringList saveList;
    saveList.Add(BoundsSaveLine("QV_EncounterPanels", 120, 300, 250, 90));
    // Held sizes are added behind what the list already contains.
    run.AddSizesToStrList(saveList);
    EXPECT_EQ(saveList.ToQStringList(), (QStringList{"B^QV_EncounterPanels^120,300,250,90",
                                                     "B^frmMain^10,20,800,600", "B^frmEncounter^5,6,700,500"}));
    SaveAllSizes(saveList);

    // A new holder has nothing in memory, so its answers must come from the server.
    TSizeHolder next;
    EXPECT_EQ(next.GetSize("frmMain"), "10,20,800,600");
    EXPECT_EQ(next.GetSize("frmencounter"), "5,6,700,500");
    SignOnAs(kClinician);
    EXPECT_EQ(TSizeHolder().GetSize("frmMain"), "");
}

TEST_F(SizeCalls, AKnownSizeIsAskedOnceAndAnUnknownOneEveryTime) {
    SaveLines({"B^frmMain^10,20,800,600"});
    TSizeHolder holder;
    const int mark = CallLogMark();
    holder.GetSize("frmMain");
    holder.GetSize("frmMain");
    holder.GetSize("frmNever");
    holder.GetSize("frmNever");
    // Four questions make three calls: one for frmMain, which is then held, and two for frmNever,
    // as an empty answer is not held.
    EXPECT_EQ(CallsSince(mark), (QStringList{"QLWCH LOADSIZ", "QLWCH LOADSIZ", "QLWCH LOADSIZ"}));
}

TEST_F(SizeCalls, ASaveListWithALineThatIsNoSizeIsRefusedWhole) {
    EXPECT_THROW(SaveLines({"B^frmMain^10,20,800,600", "X^frmOther^1,2,3,4"}), EBrokerError);
    // The valid line came first, so an empty answer shows that it was not stored on its own.
    EXPECT_EQ(TSizeHolder().GetSize("frmMain"), "");
}
