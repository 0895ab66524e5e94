/*
 * Exercises the list control's core without a real widget: a FakeViewport stands in for the view
 * and a FakeTable for the server that supplies pages. A test sets the list up, drives it through
 * the calls a widget would make, such as KeyDown, WheelLines or ScrollLongList, then reads back
 * rows, selection and scroll position. For long lists the core raises OnNeedData, the table
 * records the request and answers through ForDataUse inside that same call, so results can be
 * checked at once. The table's Requests log therefore shows both what was asked for and how often.
 */
#include "ListFixtures.h"
#include "support/QtPrinters.h"

#include "controls/LongListAlphaTable.h"
#include "controls/LongListPager.h"
#include "controls/QLStrings.h"
#include "platform/Exception.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

namespace {

// Turns an entry of the alphabet table into its scroll position by a linear scan, so tests can
// name positions by text. An entry that is not in the table gives -1.
int AlphaIndexOf(const char* Entry) {
    for (int p = 0; p < LongListAlphaCount; ++p)
        if (LongListAlphaTable(p) == QLatin1String(Entry))
            return p;
    return -1;
}

// Runs the action and hands back the message of a platform Exception, or an empty string if
// nothing was thrown, so a comparison with the expected message also fails when the call succeeds.
// Other exception types pass through and fail the test.
QString ExceptionText(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// --- what a row shows ----------------------------------------------------------------------

struct DisplayCase {
    // Comma-separated piece numbers, counted from 1. An empty text shows the whole record.
    const char* Pieces;
    // Tab stops; with one set, the shown pieces are joined by a tab instead of a space.
    const char* Tabs;
    const char* Raw;
    const char* Shown;
};

// The cases below run under the suite name Cases/ListDisplay, which is why plain tests can also
// use the name ListDisplay.
class ListDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(ListDisplay, PiecesAndTabStopsGiveTheShownText) {
    const DisplayCase& c = GetParam();
    ListUnderTest t;
    t.List.SetTabPositions(QString::fromUtf8(c.Tabs));
    t.List.SetPieces(QString::fromUtf8(c.Pieces));
    t.List.Items().Add(QString::fromUtf8(c.Raw));
    EXPECT_EQ(t.List.DisplayText(0), QString::fromUtf8(c.Shown));
}

// Numbers below 1 are ignored, so "0,-1,2" shows the same as "2". A piece the record lacks shows
// as empty text, but an empty piece still takes its separator: "3,2" on "12^ALPHA^" gives nothing,
// then a space, then ALPHA.
INSTANTIATE_TEST_SUITE_P(Cases, ListDisplay,
                         ::testing::Values(DisplayCase{"", "", "12^ALPHA^BETA", "12^ALPHA^BETA"},
                                           DisplayCase{"2", "", "12", ""},
                                           DisplayCase{"0,-1,2", "", "12^ALPHA^BETA", "ALPHA"},
                                           DisplayCase{"2,3", "", "12^ALPHA^BETA", "ALPHA BETA"},
                                           DisplayCase{"2,3", "10", "12^ALPHA^BETA", "ALPHA\tBETA"},
                                           DisplayCase{"3,2", "", "12^ALPHA^", " ALPHA"}));

TEST(ListDisplay, TabStopsMustAscendByMagnitudeAndTheOldOnesStay) {
    ListUnderTest t;
    t.List.SetTabPositions(QStringLiteral("4"));
    // 5 is below 10, and a second 10 does not ascend; both are refused before the stored stops are
    // touched, so "4" must still read back.
    for (const char* bad : {"10,5", "10,10"}) {
        EXPECT_EQ(ExceptionText([&] { t.List.SetTabPositions(QString::fromUtf8(bad)); }),
                  QStringLiteral("Tab positions must be in ascending order"));
        EXPECT_EQ(t.List.TabPositions(), QStringLiteral("4"));
    }
    // The same distance with the opposite sign is accepted, although a repeated 10 is not.
    t.List.SetTabPositions(QStringLiteral("10,-10"));
    EXPECT_EQ(t.List.TabPositions(), QStringLiteral("10,-10"));
}

// Changing the pieces must recompute only the shown text. Reference, check state and short-list
// membership are stored per row and would be lost if the rows were cleared and added again without
// them.
TEST(ListDisplay, ChangingPiecesKeepsRecordsAndTheShortList) {
    ListUnderTest t;
    t.List.SetLongList(true);
    t.List.AddReference(QStringLiteral("7^SEVEN^VII"), 70);
    t.List.SetCheckBoxes(true);
    t.List.SetCheckedState(0, cbGrayed);
    t.List.SetPieces(QStringLiteral("3"));
    EXPECT_EQ(t.List.DisplayText(0), QStringLiteral("VII"));
    EXPECT_EQ(t.List.References(0), QVariant(70));
    EXPECT_EQ(t.List.CheckedState(0), cbGrayed);
    EXPECT_EQ(t.List.ShortCount(), 1);
}

// --- rows added by code ----------------------------------------------------------------------

TEST(ListRows, CodeRowsJoinTheShortListOfALongListEvenWhenSorted) {
    // The first page is loaded before any row is added by code, so the short list starts empty
    // above server rows. Added rows go to the end of the short list and ignore Sorted: ZULU stays
    // at 0 and ALPHA comes after it at 1.
    ListUnderTest t;
    FakeTable table(FakeTable::Names(100));
    table.Serve(t.List);
    t.List.SetLongList(true);
    t.List.SetSorted(true);
    t.List.InitLongList(QString());
    ASSERT_EQ(t.List.ShortCount(), 0);
    t.List.Items().Add(QStringLiteral("0^ZULU"));
    t.List.Items().Add(QStringLiteral("0^ALPHA"));
    EXPECT_EQ(t.List.ShortCount(), 2);
    EXPECT_EQ(t.List.RawText(1), QStringLiteral("0^ALPHA"));
    // Position 40 lies among the server rows, so the row is placed at the end of the short list
    // instead, at index 2. Deleting ZULU afterwards moves ALPHA to 0 and MIKE to 1.
    t.List.Items().Insert(40, QStringLiteral("0^MIKE"));
    EXPECT_EQ(t.List.RawText(2), QStringLiteral("0^MIKE"));
    t.List.Items().Delete(0);
    EXPECT_EQ(t.List.ShortCount(), 2);
    // A server row deleted by code leaves the short list as it is.
    t.List.Items().Delete(10);
    EXPECT_EQ(t.List.ShortCount(), 2);
    EXPECT_EQ(t.List.RawText(1), QStringLiteral("0^MIKE"));
}

TEST(ListRows, SeparatorOnlyBelowAShortList) {
    ListUnderTest t;
    t.List.SetLongList(true);
    // With no short list there is nothing to separate, so the call adds nothing. Below a row it
    // adds two, a blank one and a line of 76 underscores, and both count as short-list rows: 1 + 2
    // = 3.
    t.List.InsertSeparator();
    EXPECT_EQ(t.List.Count(), 0);
    t.List.Items().Add(QStringLiteral("1^MINE"));
    t.List.InsertSeparator();
    ASSERT_EQ(t.List.Count(), 3);
    EXPECT_EQ(t.List.RawText(1), QStringLiteral("^ "));
    EXPECT_EQ(t.List.RawText(2), QStringLiteral("^") + QString(76, u'_'));
    EXPECT_EQ(t.List.ShortCount(), 3);
    t.List.ClearTop();
    EXPECT_EQ(t.List.Count(), 0);
    // Each suspension of drawing must have been matched by a resume; a count left above zero would
    // mean a view that no longer repaints.
    EXPECT_EQ(t.View.Suspended, 0);
}

// The event follows the index, not the record. Inserting above the selected row moves it from 1 to
// 2 and counts as a change, adding a row below does not, and deleting the selected row changes the
// index to -1.
TEST(ListRows, OnChangeFiresOncePerChangeOfTheSelectedIndex) {
    ListUnderTest t;
    int changes = 0;
    t.List.OnChange = [&](QObject*) { ++changes; };
    t.List.Items().Add(QStringLiteral("1^A"));
    t.List.Items().Add(QStringLiteral("2^B"));
    t.List.SetItemIndex(1);
    t.List.SetItemIndex(1);
    EXPECT_EQ(changes, 1);
    t.List.Items().Insert(0, QStringLiteral("0^Z"));
    EXPECT_EQ(t.List.ItemIndex(), 2);
    EXPECT_EQ(changes, 2);
    t.List.Items().Add(QStringLiteral("3^C"));
    EXPECT_EQ(changes, 2);
    t.List.Items().Delete(2);
    EXPECT_EQ(t.List.ItemIndex(), -1);
    EXPECT_EQ(changes, 3);
}

// The limits differ by call: References throws for a row past the end, while Checked answers false
// for -1. A first piece that is not a number gives IEN 0, and FocusEnd on an empty list leaves the
// focus at 0 without selecting anything.
TEST(ListRows, IndexLimits) {
    ListUnderTest t;
    t.List.Items().Add(QStringLiteral("X^NOT A NUMBER"));
    EXPECT_EQ(ExceptionText([&] { t.List.References(1); }), QStringLiteral("List Index Out of Bounds"));
    EXPECT_FALSE(t.List.Checked(-1));
    EXPECT_EQ(t.List.GetIEN(0), 0);
    t.List.Clear();
    t.List.SetFocusIndex(TPieceListCore::FocusEnd);
    EXPECT_EQ(t.List.FocusIndex(), 0);
    EXPECT_EQ(t.List.ItemIndex(), -1);
}

// --- identifiers and references --------------------------------------------------------------

TEST(ListSelection, ByIENAndIDAndReference) {
    ListUnderTest t;
    t.List.Items().Add(QStringLiteral("10^TEN"));
    t.List.AddReference(QStringLiteral("20^TWENTY"), QStringLiteral("R20"));
    t.List.Items().Add(QStringLiteral("020^LEADING ZERO"));
    // IENs compare as numbers and the first match wins, so 20 finds row 1 even though "020" in row
    // 2 has the same value. IDs compare as text, which is how "020" reaches row 2.
    EXPECT_EQ(t.List.SelectByIEN(20), 1);
    EXPECT_EQ(t.List.ItemIEN(), 20);
    EXPECT_EQ(t.List.ItemID(), QVariant(QStringLiteral("20")));
    // A failed search by IEN returns -1 but leaves the earlier selection in place.
    EXPECT_EQ(t.List.SelectByIEN(99), -1);
    EXPECT_EQ(t.List.ItemIndex(), 1);
    EXPECT_EQ(t.List.SelectByID(QStringLiteral("020")), 2);
    EXPECT_EQ(t.List.IndexOfReference(QStringLiteral("R20")), 1);
    // IndexOf compares the whole record without regard to case; a part of it, such as "twenty^",
    // does not match.
    EXPECT_EQ(t.List.Items().IndexOf(QStringLiteral("twenty^")), -1);
    EXPECT_EQ(t.List.Items().IndexOf(QStringLiteral("20^twenty")), 1);
}

// --- check states ----------------------------------------------------------------------------

struct ToggleCase {
    // Places grayed in the cycle: when true it leads to checked, when false to unchecked.
    bool GrayedToChecked;
    // Whether a toggle may enter grayed. Code can set grayed either way, and a toggle must still
    // lead out of it.
    bool AllowGrayed;
    TCheckBoxState From;
    TCheckBoxState To;
};

class ListToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(ListToggle, AClickMovesToTheNextState) {
    const ToggleCase& c = GetParam();
    ListUnderTest t;
    t.List.SetCheckBoxes(true);
    t.List.SetGrayedToChecked(c.GrayedToChecked);
    t.List.SetAllowGrayed(c.AllowGrayed);
    t.List.Items().Add(QStringLiteral("1^A"));
    t.List.SetCheckedState(0, c.From);
    t.List.ToggleCheck(0);
    EXPECT_EQ(t.List.CheckedState(0), c.To);
}

// With both flags true the cycle is unchecked, grayed, checked, unchecked. Without AllowGrayed
// only the way out of grayed depends on the first flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListToggle,
    ::testing::Values(ToggleCase{true, false, cbUnchecked, cbChecked}, ToggleCase{true, false, cbChecked, cbUnchecked},
                      ToggleCase{true, false, cbGrayed, cbChecked}, ToggleCase{false, false, cbGrayed, cbUnchecked},
                      ToggleCase{true, true, cbUnchecked, cbGrayed}, ToggleCase{true, true, cbGrayed, cbChecked},
                      ToggleCase{true, true, cbChecked, cbUnchecked}, ToggleCase{false, true, cbChecked, cbGrayed}));

TEST(ListChecks, CheckedStringRoundTripAndOnlyRealChangesAreReported) {
    ListUnderTest t;
    t.List.SetCheckBoxes(true);
    for (const char* row : {"1^A", "2^B", "3^C", "4^D"})
        t.List.Items().Add(QString::fromUtf8(row));
    std::vector<int> reported;
    t.List.OnClickCheck = [&](QObject*, int Index) { reported.push_back(Index); };
    // One digit per row: 0 unchecked, 1 checked, 2 grayed. Rows 2 and 3 were already unchecked, so
    // only 0 and 1 are reported.
    t.List.SetCheckedString(QStringLiteral("1200"));
    EXPECT_EQ(t.List.CheckedString(), QStringLiteral("1200"));
    EXPECT_EQ(reported, (std::vector<int>{0, 1}));
    // Digits that name no state, and rows beyond the text, are unchecked.
    t.List.SetCheckedString(QStringLiteral("19"));
    EXPECT_EQ(t.List.CheckedString(), QStringLiteral("1000"));
    reported.clear();
    t.List.SetChecked(0, true);
    EXPECT_TRUE(reported.empty());
    // Grayed already counts as not checked, so SetChecked with false has nothing to change and the
    // row stays grayed.
    t.List.SetCheckedState(2, cbGrayed);
    t.List.SetChecked(2, false);
    EXPECT_EQ(t.List.CheckedState(2), cbGrayed);
    t.List.SetCheckBoxes(false);
    EXPECT_EQ(t.List.CheckedString(), QString());
}

TEST(ListChecks, SpaceAndGutterToggleButAClickBesideTheGutterOnlySelects) {
    ListUnderTest t;
    t.List.SetCheckBoxes(true);
    t.List.Items().Add(QStringLiteral("1^A"));
    t.List.Items().Add(QStringLiteral("2^B"));
    // No row has the focus set beforehand; Space still selects the first row and checks it in one
    // step.
    t.List.KeyDown(Qt::Key_Space);
    EXPECT_EQ(t.List.ItemIndex(), 0);
    EXPECT_TRUE(t.List.Checked(0));
    t.List.MouseDownOnRow(1, 40);
    EXPECT_EQ(t.List.ItemIndex(), 1);
    EXPECT_FALSE(t.List.Checked(1));
    // The last pixel column inside the gutter, which pins the boundary: a position of
    // CheckGutterWidth - 1 still toggles.
    t.List.MouseDownOnRow(1, TPieceListCore::CheckGutterWidth - 1);
    EXPECT_TRUE(t.List.Checked(1));
}

// --- keyboard --------------------------------------------------------------------------------

TEST(ListKeys, SeparatorRowsAreSkipped) {
    ListUnderTest t;
    t.List.SetPieces(QStringLiteral("2"));
    t.List.SetLongList(true);
    t.List.Items().Add(QStringLiteral("1^MINE"));
    t.List.InsertSeparator();
    // Added while the list is still long, so it lands below the two separator rows at index 3. The
    // separators remain when the list stops being long, and Down and Up must jump over rows 1 and
    // 2.
    t.List.Items().Add(QStringLiteral("5^AFTER"));
    t.List.SetLongList(false);
    t.List.SetFocusIndex(0);
    t.List.KeyDown(Qt::Key_Down);
    EXPECT_EQ(t.List.FocusIndex(), 3);
    t.List.KeyDown(Qt::Key_Up);
    EXPECT_EQ(t.List.FocusIndex(), 0);
    t.List.KeyDown(Qt::Key_End);
    EXPECT_EQ(t.List.DisplayText(t.List.FocusIndex()), QStringLiteral("AFTER"));
}

// --- synonyms --------------------------------------------------------------------------------

TEST(ListSynonyms, OnlyOnLongListsAndHiddenRowsTakeNoRoom) {
    ListUnderTest t;
    EXPECT_EQ(ExceptionText([&] { t.List.SetHideSynonyms(true); }),
              QStringLiteral("Hide Synonyms only allowed on Long Lists"));
    t.List.SetLongList(true);
    t.List.SetHideSynonyms(true);
    // Row 1 is hidden as a synonym because of its angle brackets. With rows 16 pixels high, row 0
    // covers 0 to 15 and row 2 follows directly at 16, so 17 hits row 2. A position below the last
    // row gives the row count, 3.
    for (const char* row : {"1^ASPIRIN", "2^ASA <ASPIRIN>", "3^ATENOLOL"})
        t.List.Items().Add(QString::fromUtf8(row));
    EXPECT_TRUE(t.List.RowHidden(1));
    EXPECT_EQ(t.List.RowAtY(0, 16), 0);
    EXPECT_EQ(t.List.RowAtY(17, 16), 2);
    EXPECT_EQ(t.List.RowAtY(40, 16), 3);
    t.List.SetSynonymChars(QString());
    EXPECT_FALSE(t.List.RowHidden(1));
}

// --- long lists ------------------------------------------------------------------------------

class LongListPaging : public ::testing::Test {
protected:
    // 3000 names leave 116 rows for each of A to J and 115 for each later letter, far more than
    // one page of 44, so tests have to page to reach most of them.
    LongListPaging() : table(FakeTable::Names()) {
        t.List.SetPieces(QStringLiteral("2"));
        t.List.SetLongList(true);
        table.Serve(t.List);
    }
    QString FocusText() const { return t.List.DisplayText(t.List.FocusIndex()); }

    ListUnderTest t;
    FakeTable table;
};

TEST_F(LongListPaging, WalkingDownAndUpVisitsEveryRowOnceInOrderAndStaysTrimmed) {
    // Backward pages may come nearest row first or in ascending order, and the list must place
    // both correctly. InitLongList starts the second round from the top again.
    for (const bool ascendingBackPages : {false, true}) {
        table.AscendingBackPages = ascendingBackPages;
        t.List.InitLongList(QString());
        ASSERT_EQ(table.Requests.back(), (FakeTable::Request{QString(), 1}));
        t.List.SetFocusIndex(0);
        QStringList down{FocusText()};
        int mostLoaded = 0;
        // From row 0 it takes 2999 presses to reach the end, and the loop makes 3004. The five
        // spare ones must leave the focus where it is, and repeated texts are not recorded.
        for (int i = 1; i < table.Sorted().size() + 5; ++i) {
            t.List.KeyDown(Qt::Key_Down);
            if (FocusText() != down.last())
                down.append(FocusText());
            mostLoaded = std::max(mostLoaded, t.List.Count());
        }
        EXPECT_EQ(down, table.Sorted());
        // Trimming may come after a page has been added, so the count can exceed TrimAbove by up
        // to one page of 44.
        EXPECT_LE(mostLoaded, TLongListPager::TrimAbove + 44);

        // Dropping the requests of the downward walk lets the check below prove that going up only
        // asks for backward pages.
        table.Requests.clear();
        QStringList up{FocusText()};
        for (int i = 1; i < table.Sorted().size() + 5; ++i) {
            t.List.KeyDown(Qt::Key_Up);
            if (FocusText() != up.last())
                up.append(FocusText());
        }
        std::reverse(up.begin(), up.end());
        EXPECT_EQ(up, table.Sorted());
        for (const FakeTable::Request& r : table.Requests)
            EXPECT_EQ(r.Direction, -1);
        // Each page going up starts at the first loaded row of that moment.
        ASSERT_FALSE(table.Requests.empty());
        EXPECT_TRUE(table.Sorted().contains(table.Requests.front().StartFrom));
    }
}

TEST_F(LongListPaging, TheThumbLoadsFromItsAlphabetEntryAndAtTheEndFromTheBack) {
    ASSERT_EQ(AlphaIndexOf("DP "), 30);
    ASSERT_EQ(LongListAlphaTable(LongListAlphaCount - 1), QString(3, QChar(127)));
    t.List.InitLongList(QString());
    int pos = AlphaIndexOf("LAN");
    // The table answers with rows after "LAN", and the first of those is LROW0000, which becomes
    // the top row.
    t.List.ScrollLongList(TScrollCode::scPosition, pos);
    EXPECT_EQ(table.Requests.back(), (FakeTable::Request{QStringLiteral("LAN"), 1}));
    EXPECT_EQ(t.List.DisplayText(t.View.TopRow()), QStringLiteral("LROW0000"));
    // The bar then shows where the new top row sorts.
    EXPECT_EQ(t.List.ScrollPos(), AlphaIndexOf("MAG"));

    pos = 100;
    t.List.ScrollLongList(TScrollCode::scPosition, pos);
    // The last position does not send its table entry but an empty start with direction -1, which
    // fetches the end of the table. The view shows 10 rows, so the top row is Count - 10.
    EXPECT_EQ(table.Requests.back(), (FakeTable::Request{QString(), -1}));
    EXPECT_EQ(t.List.DisplayText(t.List.Count() - 1), table.Sorted().last());
    EXPECT_EQ(t.View.TopRow(), t.List.Count() - 10);
    EXPECT_EQ(t.List.ScrollPos(), 100);
}

TEST_F(LongListPaging, AnEmptyAnswerIsNotAskedAgainByTheWheelButIsByTheKeys) {
    t.List.InitLongList(QString());
    table.Requests.clear();
    table.Empty = true;
    // A positive amount scrolls up, here past the first loaded row. After the empty answer the
    // second turn must not ask again, or every wheel step at the top would cost a request. The two
    // key presses below do ask, giving 1 + 2 = 3.
    t.List.WheelLines(1);
    t.List.WheelLines(1);
    ASSERT_EQ(table.Requests.size(), 1u);
    EXPECT_EQ(table.Requests[0], (FakeTable::Request{table.Sorted().first(), -1}));
    t.List.SetFocusIndex(0);
    t.List.KeyDown(Qt::Key_Up);
    t.List.KeyDown(Qt::Key_Up);
    EXPECT_EQ(table.Requests.size(), 3u);
}

TEST_F(LongListPaging, ABackPageThatRepeatsTheFirstLoadedRowIsDropped) {
    t.List.InitLongList(QString());
    const int loaded = t.List.Count();
    t.List.OnNeedData = [&](QObject*, const QString&, int, int) {
        // Record(0) is already loaded, so the whole page is refused, including the new ZZZ row.
        t.List.ForDataUse(QStringList{QStringLiteral("9^ZZZ"), table.Record(0)});
    };
    int pos = 0;
    t.List.ScrollLongList(TScrollCode::scLineUp, pos);
    EXPECT_EQ(t.List.Count(), loaded);
}

TEST_F(LongListPaging, TypingJumpsToTheFirstMatchAndAsksForAPageOnlyWhenItIsNotLoaded) {
    t.List.InitLongList(QString());
    table.Requests.clear();
    EXPECT_EQ(t.List.DisplayText(t.List.SearchAndSelect(QStringLiteral("arow0003"))), QStringLiteral("AROW0003"));
    EXPECT_TRUE(table.Requests.empty());
    const int row = t.List.SearchAndSelect(QStringLiteral("mrow00"));
    ASSERT_EQ(table.Requests.size(), 1u);
    // The rows returned come strictly after the start text, so the text must sort just before the
    // first match. The last character is lowered by one, '0' to '/', and '~' is appended: "MROW00"
    // becomes "MROW0/~".
    EXPECT_EQ(table.Requests[0], (FakeTable::Request{QStringLiteral("MROW0/~"), 1}));
    EXPECT_EQ(t.List.DisplayText(row), QStringLiteral("MROW0000"));
    EXPECT_EQ(t.List.ItemIndex(), row);
    EXPECT_EQ(t.View.TopRow(), row);
    EXPECT_EQ(t.List.ScrollPos(), AlphaIndexOf("MUD"));
    // Searching for nothing clears the selection.
    EXPECT_EQ(t.List.SearchAndSelect(QString()), -1);
    EXPECT_EQ(t.List.ItemIndex(), -1);
}

// The table holds MROW0000, which sorts earlier, yet the short-list row at index 0 wins. It was
// added before InitLongList and has to survive it.
TEST_F(LongListPaging, ShortListRowsAreFoundFirstWhileTheBarIsAtTheTop) {
    t.List.Items().Add(QStringLiteral("77^MROW0005"));
    t.List.InitLongList(QString());
    EXPECT_EQ(t.List.SearchAndSelect(QStringLiteral("MROW")), 0);
}

TEST_F(LongListPaging, SetExactByIENLoadsTheRowWhenTheShortListLacksIt) {
    t.List.Items().Add(QStringLiteral("5^SHORT"));
    t.List.InitLongList(QString());
    EXPECT_EQ(t.List.SetExactByIEN(5, QStringLiteral("SHORT")), 0);
    // The table numbers records from 1, so the IEN is the sorted index plus one: 2245 + 1 = 2246
    // for TROW0050.
    const int index = table.Sorted().indexOf(QStringLiteral("TROW0050"));
    const int row = t.List.SetExactByIEN(index + 1, QStringLiteral("TROW0050"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(t.List.DisplayText(row), QStringLiteral("TROW0050"));
    EXPECT_EQ(table.Requests.back(), (FakeTable::Request{QStringLiteral("TROW005/~"), 1}));
    // Exact search is switched on only for the duration of the call and must be off again
    // afterwards.
    EXPECT_FALSE(t.List.UseExactSearch());
    EXPECT_EQ(t.List.SetExactByIEN(99999, QStringLiteral("NOBODY")), -1);
}

TEST_F(LongListPaging, StartTextsAreCutAndSentInCapitals) {
    QString sent;
    t.List.OnNeedData = [&](QObject*, const QString& StartFrom, int, int) { sent = StartFrom; };
    // Of the 70 letters 64 are sent; the tab and the b lie beyond the cut. The handler supplies no
    // rows, which the list must accept.
    t.List.InitLongList(QString(70, u'a') + u'\t' + u'b');
    EXPECT_EQ(sent, QString(64, u'A'));
}

// The exception has to reach the caller of InitLongList, but drawing must be resumed on the way
// out and the list must still take rows.
TEST_F(LongListPaging, AFailingPageRequestLeavesTheListUsable) {
    t.List.OnNeedData = [](QObject*, const QString&, int, int) { throw Exception(QStringLiteral("server gone")); };
    EXPECT_EQ(ExceptionText([&] { t.List.InitLongList(QString()); }), QStringLiteral("server gone"));
    EXPECT_EQ(t.View.Suspended, 0);
    t.List.Items().Add(QStringLiteral("1^CODE ROW"));
    EXPECT_EQ(t.List.ShortCount(), 1);
}

// Trimming belongs to long lists, whose dropped rows can be fetched again. Here nothing could
// bring them back, so scrolling must not remove any.
TEST(ListLimits, AListThatIsNotLongKeepsAllItsRows) {
    ListUnderTest t;
    for (int i = 0; i < 1100; ++i)
        t.List.Items().Add(QString::number(i));
    t.List.WheelLines(-5);
    EXPECT_EQ(t.List.Count(), 1100);
}

} // namespace
