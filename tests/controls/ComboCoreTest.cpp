/*
 * Tests the combo box logic without widgets: fakes stand in for the edit with its drop-down and
 * for the timer, and a list from the shared fixtures holds the rows. The tests play the part of
 * the edit by calling key down, changing the fake's text, then calling the change and key up
 * handlers in the order a real edit would. The first group works on four fixed rows, and the
 * second on a long list whose rows are requested from a table. There the logic must hold a request
 * back until typing pauses, and the tests end that pause themselves.
 */
#include "ListFixtures.h"
#include "support/QtPrinters.h"

#include "controls/ComboCore.h"
#include "controls/QLStrings.h"

#include <gtest/gtest.h>

namespace {

// The edit and drop-down as the combo logic sees them; a selection leaves the caret at its start.
class FakeHost : public IComboHost {
public:
    QString EditText() const override { return Text; }
    // Puts the caret at the end and drops the selection, so a test that sets the text starts with
    // nothing completed.
    void SetEditText(const QString& Value) override {
        Text = Value;
        Caret = static_cast<int>(Value.size());
        SelLength = 0;
    }
    int CaretPosition() const override { return Caret; }
    void SetCaretPosition(int Position) override {
        Caret = Position;
        SelLength = 0;
    }
    void SelectEditText(int Start, int Length) override {
        Caret = Start;
        SelLength = Length;
    }
    void SelectAllEditText() override { SelectEditText(0, static_cast<int>(Text.size())); }
    // Does nothing, as there is no widget to take the focus.
    void FocusEdit() override {}
    bool DropDownStyle() const override { return DropDown; }
    bool DroppedDown() const override { return Dropped; }
    void SetDroppedDown(bool Value) override { Dropped = Value; }

    // What the user typed ends at the caret, because the completed tail is selected from there on.
    // With "SMITH,ANN" and the caret at 3 this gives "SMI".
    QString Typed() const { return Text.left(Caret); }

    QString Text;
    int Caret = 0;
    int SelLength = 0;
    bool DropDown = false;
    bool Dropped = false;
};

// Only notes that it was started and for how long. It never fires, so a test calls KeyPauseElapsed
// itself and needs no waiting.
class FakeTimer : public IKeyPauseTimer {
public:
    void Start(int Milliseconds) override {
        Running = true;
        Interval = Milliseconds;
    }
    void Stop() override { Running = false; }
    bool Active() const override { return Running; }
    bool Running = false;
    int Interval = 0;
};

class Combo : public ::testing::Test {
protected:
    Combo() : combo(list.List, host, timer) {
        list.List.SetPieces(QStringLiteral("2"));
        for (const char* row : {"1^SMITH,ANN", "2^SMITH,BOB", "3^SMYTHE,CAL", "4^TAYLOR,DON"})
            list.List.Items().Add(QString::fromUtf8(row));
        // The list's clicks and check changes are passed on to the logic here; without these two
        // lines it would not hear of them.
        list.List.OnClick = [this](QObject*) { combo.ListClick(); };
        list.List.OnClickCheck = [this](QObject*, int) { combo.ListCheckChanged(); };
        combo.OnChange = [this](QObject*) { ++changes; };
    }

    // A key as the edit gets it: down, the edit's change, up.
    void Type(const QString& Keys) {
        for (const QChar key : Keys) {
            // Qt's codes for letter keys are those of the capitals, so the key is raised to upper
            // case here while the text gets it as typed.
            combo.EditKeyDown(key.toUpper().unicode(), Qt::NoModifier);
            // Replaces whatever follows the caret, as typing over a selected tail does.
            host.Text = host.Typed() + key;
            host.Caret = static_cast<int>(host.Text.size());
            host.SelLength = 0;
            combo.EditChanged();
            combo.EditKeyUp();
        }
    }
    QString Completed() const { return host.Text.mid(host.Caret, host.SelLength); }

    ListUnderTest list;
    FakeHost host;
    FakeTimer timer;
    // Declared after the list, host and timer, since members are built in this order and its
    // constructor is given all three.
    TComboCore combo;
    int changes = 0;
};

// Each of the three keys matches row 0 again and reports a change, hence 3 although the row stays
// the same. The typed part takes on the row's capitals. An "x" then matches nothing: the text
// stays as "SMIx" and no row is selected.
TEST_F(Combo, TypingCompletesToTheFirstMatchAndSelectsTheTail) {
    Type(QStringLiteral("smi"));
    EXPECT_EQ(host.Text, QStringLiteral("SMITH,ANN"));
    EXPECT_EQ(host.Typed(), QStringLiteral("SMI"));
    EXPECT_EQ(Completed(), QStringLiteral("TH,ANN"));
    EXPECT_EQ(list.List.ItemIndex(), 0);
    EXPECT_EQ(changes, 3);
    Type(QStringLiteral("x"));
    EXPECT_EQ(host.Text, QStringLiteral("SMIx"));
    EXPECT_EQ(list.List.ItemIndex(), -1);
}

// Two characters are below the limit of 3, so the text stays as typed. With row 3 selected
// beforehand, the same two characters are matched to row 0.
TEST_F(Combo, CharsNeedMatchWaitsForEnoughCharactersUnlessARowIsSelected) {
    combo.SetCharsNeedMatch(3);
    Type(QStringLiteral("sm"));
    EXPECT_EQ(host.Text, QStringLiteral("sm"));
    EXPECT_EQ(list.List.ItemIndex(), -1);
    host.SetEditText(QString());
    list.List.SetItemIndex(3);
    Type(QStringLiteral("sm"));
    EXPECT_EQ(host.Text, QStringLiteral("SMITH,ANN"));
    // Values above 15 are cut to 15.
    combo.SetCharsNeedMatch(40);
    EXPECT_EQ(combo.CharsNeedMatch(), 15);
}

// "smit" begins rows 0 and 1 alike, so nothing is completed. It takes the "b" after the comma to
// leave a single row.
TEST_F(Combo, UniqueAutoCompleteLeavesASharedPrefixAlone) {
    combo.SetUniqueAutoComplete(true);
    Type(QStringLiteral("smit"));
    EXPECT_EQ(host.Text, QStringLiteral("smit"));
    EXPECT_EQ(list.List.ItemIndex(), -1);
    Type(QStringLiteral("h,b"));
    EXPECT_EQ(host.Text, QStringLiteral("SMITH,BOB"));
}

TEST_F(Combo, ListItemsOnlyPutsTheLastMatchBackWithoutOnChange) {
    combo.SetListItemsOnly(true);
    Type(QStringLiteral("ta"));
    const int before = changes;
    // No row begins with "TAq", so the last match returns with "TA" still counted as typed. The
    // reader of OnChange hears nothing, as the result is the same as before.
    Type(QStringLiteral("q"));
    EXPECT_EQ(host.Text, QStringLiteral("TAYLOR,DON"));
    EXPECT_EQ(host.Typed(), QStringLiteral("TA"));
    EXPECT_EQ(changes, before);
}

TEST_F(Combo, BackspaceTakesTheCompletedTailAndOneTypedCharacter) {
    Type(QStringLiteral("smy"));
    ASSERT_EQ(host.Text, QStringLiteral("SMYTHE,CAL"));
    // The answer false leaves the key to the edit. By then the logic has cut off the completed
    // tail, so the edit deletes a typed character and not just the selection.
    EXPECT_FALSE(combo.EditKeyDown(Qt::Key_Backspace, Qt::NoModifier));
    EXPECT_EQ(host.Text, QStringLiteral("SMY"));
    // The edit then deletes one character as usual, and the rest is matched again.
    host.Text.chop(1);
    host.Caret = 2;
    combo.EditChanged();
    EXPECT_EQ(host.Typed(), QStringLiteral("SM"));
    EXPECT_EQ(host.Text, QStringLiteral("SMITH,ANN"));
}

TEST_F(Combo, ItemIndexWritesShowTheRowAndReportOnlyChanges) {
    combo.SetItemIndex(1);
    EXPECT_EQ(host.Text, QStringLiteral("SMITH,BOB"));
    // A row set from code is shown with all its text selected, so the next key typed replaces it.
    EXPECT_EQ(host.SelLength, host.Text.size());
    EXPECT_EQ(changes, 1);
    combo.SetItemIndex(1);
    EXPECT_EQ(changes, 1);
    combo.SetItemIndex(-1);
    EXPECT_EQ(host.Text, QString());
    EXPECT_EQ(changes, 2);
    // With this switched off, setting a row from code is no longer reported, even when the row
    // does change.
    combo.SetSetItemIndexOnChange(false);
    combo.SetItemIndex(2);
    EXPECT_EQ(changes, 2);
}

TEST_F(Combo, DownOpensTheDropDownAndEnterTakesTheFocusRow) {
    host.DropDown = true;
    int clicks = 0;
    combo.OnClick = [&](QObject*) { ++clicks; };
    // True means that the key was used up and false that it is left to the edit. The first Down
    // opens the list, and the second goes to row 1. F4 opens it as well, and Escape is used up
    // only while the list is open.
    EXPECT_TRUE(combo.EditKeyDown(Qt::Key_Down, Qt::NoModifier));
    EXPECT_TRUE(host.Dropped);
    EXPECT_TRUE(combo.EditKeyDown(Qt::Key_Down, Qt::NoModifier));
    EXPECT_EQ(host.Text, QStringLiteral("SMITH,BOB"));
    EXPECT_FALSE(combo.EditKeyDown(Qt::Key_Return, Qt::NoModifier));
    EXPECT_TRUE(combo.EditKeyPress(Qt::Key_Return));
    EXPECT_FALSE(host.Dropped);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(combo.EditKeyDown(Qt::Key_F4, Qt::NoModifier));
    EXPECT_TRUE(host.Dropped);
    EXPECT_TRUE(combo.EditKeyDown(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(host.Dropped);
    EXPECT_FALSE(combo.EditKeyDown(Qt::Key_Escape, Qt::NoModifier));
}

TEST_F(Combo, CheckBoxModeGivesTheCheckedRowsOnlyOnOK) {
    host.DropDown = true;
    combo.SetCheckBoxes(true);
    // Check boxes bring ListItemsOnly with them.
    EXPECT_TRUE(combo.ListItemsOnly());
    combo.SetChecked(0, true);
    EXPECT_EQ(host.Text, QStringLiteral("SMITH,ANN"));

    host.Dropped = true;
    combo.DropDownOpened();
    changes = 0;
    // The text follows the checks at once, while the list is still open, but OnChange is not
    // called yet.
    list.List.ToggleCheck(3);
    EXPECT_EQ(host.Text, QStringLiteral("SMITH,ANN, TAYLOR,DON"));
    // Closes without accepting. The check made since the opening is taken back: "1000" has one
    // digit per row and shows row 0 alone. As nothing changed in the end, OnChange stays silent.
    combo.CloseCheckDropDown(false, true);
    combo.DropDownClosed();
    EXPECT_EQ(list.List.CheckedString(), QStringLiteral("1000"));
    EXPECT_EQ(host.Text, QStringLiteral("SMITH,ANN"));
    EXPECT_EQ(changes, 0);

    host.Dropped = true;
    combo.DropDownOpened();
    list.List.SetItemIndex(2);
    // Space checks row 2, and Enter closes the list and keeps the result. Both checks are reported
    // as a single change.
    EXPECT_TRUE(combo.EditKeyDown(Qt::Key_Space, Qt::NoModifier));
    EXPECT_FALSE(combo.EditKeyDown(Qt::Key_Return, Qt::NoModifier));
    EXPECT_FALSE(host.Dropped);
    combo.DropDownClosed();
    EXPECT_EQ(list.List.CheckedString(), QStringLiteral("1010"));
    EXPECT_EQ(changes, 1);

    // The handler may replace the text through the reference and is told how many rows are
    // checked, here rows 0 and 2.
    combo.OnCheckedText = [](QObject*, int NumChecked, QString& Text) {
        Text = QStringLiteral("%1 chosen").arg(NumChecked);
    };
    EXPECT_EQ(combo.CheckedText(), QStringLiteral("2 chosen"));
}

class LongCombo : public ::testing::Test {
protected:
    LongCombo() : table(FakeTable::Names()), combo(list.List, host, timer) {
        list.List.SetPieces(QStringLiteral("2"));
        list.List.SetLongList(true);
        table.Serve(list.List);
        list.List.InitLongList(QString());
        // Forgets the requests made while the list was first filled, so the tests count only those
        // caused by typing.
        table.Requests.clear();
    }
    // A key that goes down and changes the text but is not released. Leaving out EditKeyUp lets a
    // test hold a key or press the next one first.
    void PressAndType(QChar Key) {
        combo.EditKeyDown(Key.unicode(), Qt::NoModifier);
        host.Text = host.Typed() + Key;
        host.Caret = static_cast<int>(host.Text.size());
        host.SelLength = 0;
        combo.EditChanged();
    }

    ListUnderTest list;
    FakeTable table;
    FakeHost host;
    FakeTimer timer;
    TComboCore combo;
};

TEST_F(LongCombo, AHeldKeyWaitsForThePauseBeforeAskingTheServer) {
    int pauses = 0;
    combo.OnKeyPause = [&](QObject*) { ++pauses; };
    PressAndType(u'M');
    PressAndType(u'R');
    // Both keys are still down, so nothing is asked for and the text stays "MR". Letting go starts
    // the timer, and only its end sends one request for both letters together.
    EXPECT_TRUE(table.Requests.empty());
    EXPECT_EQ(host.Text, QStringLiteral("MR"));
    combo.EditKeyUp();
    ASSERT_TRUE(timer.Running);
    EXPECT_EQ(timer.Interval, TComboCore::DefaultTimerInterval);
    combo.KeyPauseElapsed();
    ASSERT_EQ(table.Requests.size(), 1u);
    EXPECT_EQ(host.Text, QStringLiteral("MROW0000"));
    EXPECT_EQ(pauses, 1);
}

TEST_F(LongCombo, EnterMatchesAPendingChangeAtOnce) {
    PressAndType(u'T');
    // No key was released and no timer runs, yet Enter must not act on an unmatched text, so it
    // sends the request itself.
    combo.EditKeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(table.Requests.size(), 1u);
    EXPECT_EQ(host.Text, QStringLiteral("TROW0000"));
    // The expected row is looked up by its text, so the test does not depend on where the long
    // list places it.
    EXPECT_EQ(combo.ItemIndex(), list.List.SearchAndSelect(QStringLiteral("T")));
}

TEST_F(LongCombo, LeavingWithTheTimerRunningMatchesAtOnce) {
    PressAndType(u'K');
    combo.EditKeyUp();
    PressAndType(u'R');
    // Pressing R stopped the timer that letting go of K had started. Letting go of R starts it
    // again, and leaving the edit then matches "KR" without waiting and stops it.
    ASSERT_FALSE(timer.Running);
    combo.EditKeyUp();
    combo.EditExit();
    EXPECT_FALSE(timer.Running);
    EXPECT_EQ(host.Text, QStringLiteral("KROW0000"));
}

} // namespace
