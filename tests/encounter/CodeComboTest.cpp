// A detail combo filled from its code set once, against halvod's demo code sets.
#include "data/EncounterSession.h"

#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "encounter/CodeCombo.h"

#include <QWidget>

namespace {

class CodeCombo : public EncounterSession {
protected:
    QWidget window;
    // Owned by window, which deletes it as its parent.
    TQLComboBox* combo = new TQLComboBox(&window);
};

TEST_F(CodeCombo, AnEmptyComboGetsTheSetWithTheFirstCodeSelected) {
    FillCodeCombo(*combo, 40);
    ASSERT_EQ(combo->Items().Count(), 5);
    EXPECT_EQ(combo->Items().Get(0), "1^POOR");
    EXPECT_EQ(combo->ItemIndex(), 0);
}

// The two lines differ from the set's five, so a refill would show in the count, and index 1 would
// show a reset selection. The empty call list proves the server was not asked.
TEST_F(CodeCombo, AFilledComboIsLeftAsItIs) {
    combo->Items().Add("3^GOOD");
    combo->Items().Add("5^REFUSED");
    combo->SetItemIndex(1);
    const int mark = CallLogMark();
    FillCodeCombo(*combo, 40);
    EXPECT_EQ(combo->Items().Count(), 2);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(CallsSince(mark), QStringList());
}

// Set 70 gives no lines, so the index must stay -1 and not become 0.
TEST_F(CodeCombo, WithoutASetNothingIsSelected) {
    FillCodeCombo(*combo, 70);
    EXPECT_EQ(combo->Items().Count(), 0);
    EXPECT_EQ(combo->ItemIndex(), -1);
}

} // namespace
