/*
 * Checks a string list whose lines are made of delimited pieces: searching, comparing and sorting
 * by piece, change notices, and the freeing of attached objects. Piece numbers count from 1 and
 * line indexes from 0, and a failed search gives -1. Most tests fill a list, run one operation
 * over a table of cases and compare the lines or the index found. The notice tests use a global
 * log, which the test that reads it clears first.
 */
#include "common/QLStringList.h"

#include "platform/Exception.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

void Fill(TStringList& list, const QStringList& lines) {
    list.Assign(lines);
}

QStringList gTold;

void ToldProc(TObject*) {
    gTold.append("subscriber");
}

} // namespace

TEST(QLStringList, PieceSearchFindsTheFirstMatchingLineAfterStartIdx) {
    TQLStringList list;
    Fill(list, {"x^a", "y^b", "z^^c", "w^B", "v^b"});
    struct Case {
        QString value;
        int piece;
        int start;
        int exact;
        int caseless;
    };
    // The second pieces are a, b, empty, B and b. A search for "b" that starts after index 1
    // therefore skips y^b and finds v^b at 4, or w^B at 3 when case is ignored. A start of -5
    // searches from the first line, as -1 does.
    const Case cases[] = {
        {"b", 2, -1, 1, 1},
        {"b", 2, 1, 4, 3}, // StartIdx itself is not searched
        {"B", 2, -1, 3, 1},
        {"", 2, -1, 2, 2},    // an empty piece is a value like any other
        {"c", 3, -1, 2, 2},
        {"", 3, -1, 0, 0},    // a missing piece reads as empty
        {"q", 1, -1, -1, -1},
        {"b", 2, 4, -1, -1},
        {"x", 1, -5, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.IndexOfPiece(c.value, u'^', c.piece, c.start), c.exact) << c.value.toStdString() << c.start;
        EXPECT_EQ(list.CaseInsensitiveIndexOfPiece(c.value, u'^', c.piece, c.start), c.caseless)
            << c.value.toStdString() << c.start;
    }
    TQLStringList slashes;
    Fill(slashes, {"1/2", "3/4"});
    EXPECT_EQ(slashes.IndexOfPiece("4", u'/', 2), 1);
}

TEST(QLStringList, CaseInsensitiveSearchFoldsOnlyAToZ) {
    TQLStringList list;
    Fill(list, {"1^\u00C9LAN", "2^\u00E9lan"});
    EXPECT_EQ(list.CaseInsensitiveIndexOfPiece("\u00E9LAN", u'^', 2), 1);
}

TEST(QLStringList, PiecesEqualComparesListedPiecesOrTheFirstOnes) {
    TQLStringList list;
    Fill(list, {"x^a^", "a^x^y"});
    struct Case {
        QStringList values;
        QList<int> pieces;
        bool line0;
        int index;
    };
    const Case cases[] = {
        {{"x", "a"}, {1, 2}, true, 0},
        {{"a", "x"}, {1, 2}, false, 1},
        {{"a", "x"}, {2, 1}, true, 0},
        {{"x", "a", ""}, {}, true, 0}, // no piece numbers: pieces 1, 2, 3
        {{"x", "a", ""}, {1}, true, 0}, // values beyond the piece numbers take pieces 2 and 3
        {{}, {}, true, 0},
        {{"y"}, {3}, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.PiecesEqual(0, c.values, c.pieces), c.line0) << c.values.join(',').toStdString();
        EXPECT_EQ(list.IndexOfPieces(c.values, u'^', c.pieces), c.index) << c.values.join(',').toStdString();
    }
    EXPECT_EQ(list.IndexOfPieces({"a", "x"}), 1);
    EXPECT_EQ(list.IndexOfPieces({"a", "x"}, 1), -1);
}

TEST(QLStringList, SortByPiecesOrdersByEachKeyInTurnWithoutRegardToCase) {
    struct Case {
        QStringList lines;
        QList<int> pieces;
        QStringList sorted;
    };
    // In the first case the keys of piece 2 are b, a, B and empty. The empty one leads, a follows,
    // and the tie between b and B is settled by piece 3, where x comes before z.
    const Case cases[] = {
        {{"3^b^z", "1^a^y", "2^B^x", "4^^w"}, {2, 3}, {"4^^w", "1^a^y", "2^B^x", "3^b^z"}},
        {{"1^b^2", "2^a^2", "3^c^1"}, {3, 2}, {"3^c^1", "2^a^2", "1^b^2"}},
        {{"b^1", "a", "c^0"}, {2}, {"a", "c^0", "b^1"}}, // a missing piece sorts first, as empty
        {{"a^_", "a^B"}, {2}, {"a^B", "a^_"}},          // folded to capitals: "_" comes after letters
    };
    for (const Case& c : cases) {
        TQLStringList list;
        Fill(list, c.lines);
        list.SortByPieces(c.pieces, u'^');
        EXPECT_EQ(list.ToQStringList(), c.sorted) << c.lines.join(' ').toStdString();
    }
}

TEST(QLStringList, SortingKeepsTiesTogetherAndLeavesSortedListsAlone) {
    TQLStringList list;
    Fill(list, {"b^2", "a^1", "B^3", "a^4", "c^5"});
    list.SortByPiece(1, u'^');
    QStringList keys;
    // Only the folded keys are compared, because the order of lines with equal keys is left open
    // here.
    for (const QString& line : list.ToQStringList())
        keys.append(line.section(u'^', 0, 0).toUpper());
    EXPECT_EQ(keys, (QStringList{"A", "A", "B", "B", "C"}));

    TQLStringList sorted;
    sorted.SetSorted(true);
    Fill(sorted, {"b^1", "a^2"});
    int changes = 0;
    // Attached after the list is filled, so that loading it is not counted. Ordering by piece 2
    // would put b^1 first, so the unchanged order and the count of 0 show that the call did
    // nothing.
    sorted.OnChange = [&](TStringList&) { ++changes; };
    sorted.SortByPiece(2, u'^');
    EXPECT_EQ(sorted.ToQStringList(), (QStringList{"a^2", "b^1"}));
    EXPECT_EQ(changes, 0);
}

TEST(QLStringList, SubscribersAreToldBeforeTheListsOwnChangeEventAndNotDuringAnUpdate) {
    gTold.clear();
    TQLStringList list;
    list.Notifier()->NotifyWhenChanged(&ToldProc);
    list.OnChange = [](TStringList&) { gTold.append("OnChange"); };
    list.Add("a");
    EXPECT_EQ(gTold, (QStringList{"subscriber", "OnChange"}));

    gTold.clear();
    list.BeginUpdate();
    list.Add("b");
    list.SetStrPiece(0, 3, "x");
    EXPECT_TRUE(gTold.isEmpty());
    list.EndUpdate();
    EXPECT_EQ(gTold, (QStringList{"subscriber", "OnChange"}));
    EXPECT_EQ(list.Strings(0), "a^^x");
}

TEST(QLStringList, TheNotifierOutlivingItsListReportsNoList) {
    IQLNotifier kept;
    TObject* reported = nullptr;
    {
        TQLStringList list;
        kept = list.Notifier();
        kept->OnNotify = [&](TObject* sender, bool&) { reported = sender; };
        // The OnNotify hook is asked only while someone is subscribed, so without this line
        // reported would never be set.
        kept->NotifyWhenChanged(&ToldProc);
        list.Add("a");
        EXPECT_EQ(reported, &list);
    }
    // reported still holds the address of the destroyed list, so finding null afterwards proves
    // that the hook ran again and was given no sender.
    kept->Notify();
    EXPECT_EQ(reported, nullptr);
}

TEST(QLStringList, RemoveDuplicatesDropsOnlyAdjacentEqualLines) {
    struct Case {
        bool caseSensitive;
        QStringList kept;
    };
    // The last "a" stays in both cases because the b lines separate it from the others. "A" is
    // dropped only when case is ignored, as it then equals the "a" before it.
    const Case cases[] = {
        {true, {"a", "A", "b", "a"}},
        {false, {"a", "b", "a"}},
    };
    for (const Case& c : cases) {
        TQLStringList list;
        Fill(list, {"a", "a", "A", "b", "b", "a"});
        list.RemoveDuplicates(c.caseSensitive);
        EXPECT_EQ(list.ToQStringList(), c.kept) << c.caseSensitive;
    }
}

TEST(QLStringList, KillObjectsFreesTheObjectsAndKeepsTheLines) {
    struct Counted : TObject {
        explicit Counted(int& alive) : alive(alive) { ++alive; }
        ~Counted() override { --alive; }
        int& alive;
    };
    for (const bool owns : {false, true}) {
        // Declared before the list so that it outlives it: an object freed by the list's
        // destructor would still write to this counter.
        int alive = 0;
        TQLStringList list(owns);
        list.AddObject("a", new Counted(alive));
        list.Add("b");
        list.AddObject("c", new Counted(alive));
        // The objects are freed whether or not the list owns them. Their slots have to be cleared
        // as well, or an owning list would free them a second time when it is destroyed.
        list.KillObjects();
        EXPECT_EQ(alive, 0) << owns;
        EXPECT_EQ(list.ToQStringList(), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(list.Objects(2), nullptr);
    }
}
