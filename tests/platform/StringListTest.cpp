/*
 * Exercises the string list through its public calls: sorted insertion, lookup, ownership of
 * attached objects, change events, text splitting and custom sorting. Counted objects report
 * through a shared counter how many are alive, which makes freeing visible. The remaining tests
 * compare the lines, or count the events, after a short series of edits.
 */
#include "platform/Exception.h"
#include "platform/StringList.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Counted : TObject {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    ~Counted() override { --alive; }
    int& alive;
};

QStringList Lines(const TStringList& list) {
    return list.ToQStringList();
}

} // namespace

TEST(StringList, SortedListKeepsCaseInsensitiveOrderAndDuplicateRule) {
    struct Case {
        TDuplicates rule;
        QStringList expected;
    };
    // The lines c, B, a, d2, b, d10 go in one by one. Under dupIgnore the later b is dropped
    // because it equals B without regard to case. d10 comes before d2 since digits are compared as
    // characters, not as numbers.
    const Case cases[] = {
        {TDuplicates::dupIgnore, {"a", "B", "c", "d10", "d2"}},
        // an accepted duplicate goes before the equal lines already there
        {TDuplicates::dupAccept, {"a", "b", "B", "c", "d10", "d2"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.rule);
        for (const char* s : {"c", "B", "a", "d2", "b", "d10"})
            list.Add(s);
        EXPECT_EQ(Lines(list), c.expected);
    }
    TStringList strict;
    strict.SetSorted(true);
    strict.SetDuplicates(TDuplicates::dupError);
    strict.Add("x");
    EXPECT_THROW(strict.Add("X"), Exception);
}

TEST(StringList, FindLocatesInsertionPointOfSortedList) {
    TStringList list;
    list.SetSorted(true);
    list.AddStrings(QStringList{"b", "d", "f"});
    int index = -1;
    EXPECT_TRUE(list.Find("D", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find("e", index));
    // On a miss, Find still sets index to where the line would go: e belongs between d at 1 and f
    // at 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf("F"), 2);
    EXPECT_EQ(list.IndexOf("g"), -1);
}

TEST(StringList, OwnedObjectsAreFreedWhenLinesGo) {
    int alive = 0;
    {
        TStringList list(true);
        list.AddObject("one", new Counted(alive));
        list.AddObject("two", new Counted(alive));
        list.AddObject("three", new Counted(alive));
        list.Delete(0);
        EXPECT_EQ(alive, 2);
        // The new object raises the count to 3, and freeing the one it replaces brings it back to
        // 2.
        list.SetObjects(0, new Counted(alive));
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);

    Counted kept(alive);
    // Without the constructor's true the list only borrows its objects. Here kept lives on the
    // stack, so a list that freed it would delete memory that never came from new.
    TStringList borrowing;
    borrowing.AddObject("kept", &kept);
    borrowing.Clear();
    EXPECT_EQ(alive, 1);
}

TEST(StringList, ChangeEventsAreBatchedByUpdates) {
    TStringList list;
    int changing = 0, changed = 0;
    list.OnChanging = [&](TStringList&) { ++changing; };
    list.OnChange = [&](TStringList&) { ++changed; };
    list.Add("a");
    EXPECT_EQ(changed, 1);
    list.BeginUpdate();
    list.Add("b");
    list.Add("c");
    list.Delete(0);
    list.EndUpdate();
    // The first Add gives one event of each kind, and the three edits between BeginUpdate and
    // EndUpdate together give one more.
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
}

TEST(StringList, TextSplitsAtEveryLineBreakKind) {
    TStringList list;
    list.SetText("a\r\nb\rc\nd\r\n");
    EXPECT_EQ(Lines(list), (QStringList{"a", "b", "c", "d"}));
    // Text() ends every line with \r\n, whatever break it was split at. The break after d closes
    // that line and adds no empty one.
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
    list.SetText("a\n\nb");
    EXPECT_EQ(Lines(list), (QStringList{"a", "", "b"}));
    EXPECT_THROW(list.Strings(3), Exception);
}

TEST(StringList, CustomSortOrdersByComparison) {
    TStringList list;
    list.AddStrings(QStringList{"3", "10", "1", "2", "2"});
    // The comparison receives line indexes, not the lines, and its sign decides the order.
    // Comparing numbers puts 10 last, where text order would put it before 2.
    list.CustomSort([](const TStringList& l, int a, int b) { return l.Strings(a).toInt() - l.Strings(b).toInt(); });
    EXPECT_EQ(Lines(list), (QStringList{"1", "2", "2", "3", "10"}));
}

TEST(StringList, AStrayEndUpdateDoesNotSilenceTheList) {
    TStringList list;
    int changed = 0;
    list.OnChange = [&](TStringList&) { ++changed; };
    // The count must stop at 0 here, so that the next Add still reports its change.
    list.EndUpdate();
    list.Add("a");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(list.UpdateCount(), 0);
}
