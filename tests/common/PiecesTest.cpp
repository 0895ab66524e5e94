/*
 * Checks the functions that read, join, replace, compare and sort by the delimited pieces of a
 * string, and those that pick a section's default and items out of a list of reply lines. Most
 * tests run a table of cases, with SCOPED_TRACE naming the failing one. ChangeCounter watches a
 * list's events for the sorting tests, and the Sections fixture supplies a fresh reply to each
 * section test.
 */
#include "common/Pieces.h"

#include <gtest/gtest.h>

namespace {

TEST(Pieces, ExtractPiece) {
    // Pieces count from 1. Zero and negative numbers are read as the first piece, and a number
    // past the end gives an empty string.
    struct Case {
        QString text;
        QChar delim;
        int piece;
        QString expected;
    } const cases[] = {
        {"a^b^c", u'^', 2, "b"},
        {"a^b^c", u'^', 3, "c"},
        {"a^b^c", u'^', 4, ""},
        {"a^b^c", u'^', 0, "a"},
        {"a^b^c", u'^', -3, "a"},
        {"a^^c", u'^', 2, ""},
        {"", u'^', 1, ""},
        {"", u'^', 5, ""},
        {"x;y^z;w", u';', 2, "y^z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text + " piece " + QString::number(c.piece)));
        EXPECT_EQ(ExtractPiece(c.text, c.delim, c.piece), c.expected);
        EXPECT_EQ(Piece(c.text, c.delim, c.piece), c.expected);
    }
}

TEST(Pieces, ExtractPiecesKeepsOneDelimiterPerStep) {
    // Every step from first to last adds a piece and the steps are joined by delimiters, so 1 to 4
    // of "a^b" gives "a^b^^". Piece 0 reads as the first one, which is why 0 to 2 gives "a^a^b". A
    // range that ends before it starts is empty.
    struct Case {
        QString text;
        int first, last;
        QString expected;
    } const cases[] = {
        {"a^b^c", 2, 3, "b^c"},
        {"a^b^c", 2, 2, "b"},
        {"a^b^c", 3, 2, ""},
        {"", 1, 3, "^^"},
        {"a^b", 1, 4, "a^b^^"},
        {"a^b", 0, 2, "a^a^b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text + QString(" %1..%2").arg(c.first).arg(c.last)));
        EXPECT_EQ(ExtractPieces(c.text, u'^', c.first, c.last), c.expected);
        EXPECT_EQ(Pieces(c.text, u'^', c.first, c.last), c.expected);
    }
}

TEST(Pieces, SetPiecePadsAndReplacesInPlace) {
    // Missing pieces are padded with delimiters: piece 4 of "a^b" needs two more before the value.
    // A value that contains the delimiter goes in unchanged, so "x^y" as piece 1 shifts the later
    // pieces up by one.
    struct Case {
        QString text;
        int piece;
        QString value;
        QString expected;
    } const cases[] = {
        {"", 3, "x", "^^x"},
        {"a^b^c", 2, "", "a^^c"},
        {"a^b", 3, "x", "a^b^x"},
        {"a^b", 4, "x", "a^b^^x"},
        {"a^b^c", 3, "x", "a^b^x"},
        {"a^b^c", 0, "x", "x^b^c"},
        {"a^b^c", -2, "x", "x^b^c"},
        {"a^b^c", 1, "x^y", "x^y^b^c"},
        {"a^^", 2, "x", "a^x^"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text + " piece " + QString::number(c.piece)));
        QString text = c.text;
        SetPiece(text, u'^', c.piece, c.value);
        EXPECT_EQ(text, c.expected);
    }
}

// Reduces a comparison result to -1, 0 or 1, because the tests rely on its sign and not on its
// size.
int SignOf(int v) {
    return (v > 0) - (v < 0);
}

TEST(Pieces, ComparePieces) {
    // An empty list of pieces compares nothing and gives 0. Without folding, "A" (65) sorts before
    // "a" (97), hence -1 for "x^A" against "x^a".
    struct Case {
        QString s1, s2;
        QList<int> pieces;
        bool caseInsensitive;
        int sign;
    } const cases[] = {
        {"1^b", "2^a", {}, false, 0},
        {"1^b", "2^a", {2, 1}, false, 1},   // the second piece decides first
        {"1^a", "2^a", {2, 1}, false, -1},  // equal second pieces fall through to the first
        {"x^A", "x^a", {2}, true, 0},
        {"x^A", "x^a", {2}, false, -1},
        // Folding goes to capitals: "a" becomes "A" (65), below "_" (95).
        {"a", "_", {1}, true, -1},
        {"a", "_", {1}, false, 1},
        {"\u00C9", "\u00E9", {1}, true, -1},  // only a to z are folded
        {"ab", "abc", {1}, false, -1},
        {"a", "a^b", {2}, false, -1},  // a missing piece is empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.s1 + " vs " + c.s2));
        EXPECT_EQ(SignOf(ComparePieces(c.s1, c.s2, c.pieces, u'^', c.caseInsensitive)), c.sign);
    }
}

struct ChangeCounter {
    int changing = 0;
    int changed = 0;
    // The callbacks capture this, so the counter has to stay in place while the list is being
    // changed.
    void Watch(TStringList& list) {
        list.OnChanging = [this](TStringList&) { ++changing; };
        list.OnChange = [this](TStringList&) { ++changed; };
    }
};

TEST(Pieces, SortByPieceIgnoresCaseBothWays) {
    struct Case {
        bool descending;
        QStringList expected;
    } const cases[] = {
        {false, {"2^A", "1^b", "3^c", "4^D"}},
        {true, {"4^D", "3^c", "1^b", "2^A"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        // The second pieces are b, A, c and D. Ignoring case they sort as A, b, c, D; by character
        // code D would come before b.
        list.Assign(QStringList{"1^b", "2^A", "3^c", "4^D"});
        ChangeCounter counter;
        // Attached after the list is filled, so only the sort is counted. One event of each kind
        // means the whole sort is reported as a single change.
        counter.Watch(list);
        SortByPiece(list, u'^', 2, c.descending);
        EXPECT_EQ(list.ToQStringList(), c.expected);
        EXPECT_EQ(counter.changing, 1);
        EXPECT_EQ(counter.changed, 1);
    }
}

TEST(Pieces, SortByPieceLeavesSortedAndShortListsAlone) {
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.Assign(QStringList{"c^1", "a^3", "b^2"});
    // Taken after the sorted list has ordered its lines as a^3, b^2, c^1. Sorting by the second
    // piece would reverse them, so an unwanted sort could not go unnoticed.
    const QStringList before = sorted.ToQStringList();
    TStringList single;
    single.Add("x^1");
    for (TStringList* list : {&sorted, &single}) {
        ChangeCounter counter;
        counter.Watch(*list);
        SortByPiece(*list, u'^', 2);
        EXPECT_EQ(counter.changing + counter.changed, 0);
    }
    EXPECT_EQ(sorted.ToQStringList(), before);
}

class Sections : public ::testing::Test {
protected:
    // A line with "~" opens a section, "d" marks its default and "i" an item, and that first
    // letter is not part of the value. The reply includes a blank line between items, a second
    // default and a section with no lines, all of which the lookups have to cope with.
    void SetUp() override {
        reply.Assign(QStringList{
            "~VISIT",
            "dOutpatient",
            "i1^Clinic A",
            "",
            "i2^Clinic B",
            "dSecond default",
            "~EMPTY",
            "~PROV",
            "i9^Smith,John",
            "~LATER",
            "dLater default",
        });
    }
    TStringList reply;
};

TEST_F(Sections, DefaultAndItemsStayInsideTheirSection) {
    struct Case {
        QString section;
        QString defaultValue;
        QStringList items;
    } const cases[] = {
        {"VISIT", "Outpatient", {"1^Clinic A", "2^Clinic B"}},  // only the first "d" counts
        {"EMPTY", "", {}},
        {"PROV", "", {"9^Smith,John"}},  // the next section's default does not leak in
        {"LATER", "Later default", {}},
        {"MISSING", "", {}},
        {"visit", "", {}},  // headers match case-sensitively
        {"VIS", "", {}},    // and as whole lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.section));
        EXPECT_EQ(SectionDefault(reply, c.section), c.defaultValue);
        // Created anew for each case, because SectionItems adds to what the list already holds.
        TStringList items;
        SectionItems(items, reply, c.section);
        EXPECT_EQ(items.ToQStringList(), c.items);
    }
}

TEST_F(Sections, ItemsAreAppended) {
    TStringList dest;
    dest.Add("kept");
    SectionItems(dest, reply, "PROV");
    EXPECT_EQ(dest.ToQStringList(), (QStringList{"kept", "9^Smith,John"}));
}

} // namespace
