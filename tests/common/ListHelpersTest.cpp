/*
 * Checks copying, appending and reversing string lists, QuickCopy between lists and line-holding
 * controls, and the helpers that free a list together with its objects. FakeMemo plays the control
 * through the ILineAccess interface and can also pose as a kind that QuickCopy refuses. Tracked
 * objects write their id to a vector when destroyed, which lets the freeing tests see what was
 * deleted, how often and in which order.
 */
#include "common/ListHelpers.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

TEST(ListHelpers, AssignLinesReplacesDest) {
    TStringList src;
    src.Assign(QStringList{"a", "b"});
    TStringList dest;
    dest.Assign(QStringList{"old1", "old2", "old3"});
    AssignLines(src, dest);
    EXPECT_EQ(dest.ToQStringList(), (QStringList{"a", "b"}));
    // Source and destination are the same list: the lines must survive, which clearing the
    // destination before reading the source would prevent.
    AssignLines(dest, dest);
    EXPECT_EQ(dest.ToQStringList(), (QStringList{"a", "b"}));
}

TEST(ListHelpers, AppendLines) {
    TStringList dest;
    dest.Assign(QStringList{"a", "b"});
    int changes = 0;
    dest.OnChange = [&changes](TStringList&) { ++changes; };

    TStringList empty;
    AppendLines(empty, dest);
    // Appending nothing must not raise a change event.
    EXPECT_EQ(changes, 0);

    TStringList src;
    src.Assign(QStringList{"c"});
    AppendLines(src, dest);
    EXPECT_EQ(dest.ToQStringList(), (QStringList{"a", "b", "c"}));

    // The list grows while it is also the source, so exactly the three lines it held at the start
    // may be added.
    AppendLines(dest, dest);
    EXPECT_EQ(dest.ToQStringList(), (QStringList{"a", "b", "c", "a", "b", "c"}));
}

TEST(ListHelpers, InvertList) {
    // Covers empty, single, odd and even lengths; with an odd length the middle line stays where
    // it is.
    const QStringList cases[] = {{}, {"a"}, {"a", "b"}, {"a", "b", "c"}, {"a", "b", "c", "d"}};
    for (const QStringList& lines : cases) {
        TStringList list;
        list.Assign(lines);
        InvertList(list);
        QStringList expected(lines.rbegin(), lines.rend());
        EXPECT_EQ(list.ToQStringList(), expected) << qPrintable(lines.join(','));
    }
}

TEST(ListHelpers, InvertListMovesObjectsWithTheirLines) {
    TObject first, last;
    TStringList list;
    list.AddObject("first", &first);
    list.Add("middle");
    list.AddObject("last", &last);
    // The lines swap ends and their attached objects must go with them, so index 0 now holds the
    // object added last.
    InvertList(list);
    EXPECT_EQ(list.Objects(0), &last);
    EXPECT_EQ(list.Objects(2), &first);
}

// A memo as the controls layer will offer it; LineKind lets it stand in for the refused kinds.
class FakeMemo : public ILineAccess {
public:
    explicit FakeMemo(QStringList lines = {}, TLineKind kind = TLineKind::lkLines,
                      QString className = "TMemo")
        : lines(std::move(lines)), kind(kind), className(std::move(className)) {}
    QString ClassName() const override { return className; }
    TLineKind LineKind() const override { return kind; }
    QStringList Lines() const override { return lines; }
    void SetLines(const QStringList& value) override { lines = value; }

    QStringList lines;
    TLineKind kind;
    QString className;
};

const QStringList Unicode = {"Ünïcödé ✓", "中文 line", ""};

TEST(ListHelpers, QuickCopyBetweenListsAndControls) {
    TObject attached;
    TStringList list;
    // The old line carries an object, so the copy below can show that no object is left attached
    // to the new line at index 0.
    list.AddObject("stale", &attached);
    FakeMemo memo(Unicode);
    FakeMemo other({"stale"});
    TStringList target;
    target.Add("stale");

    EXPECT_TRUE(QuickCopy(memo, list));
    EXPECT_EQ(list.ToQStringList(), Unicode);
    EXPECT_EQ(list.Objects(0), nullptr);

    EXPECT_TRUE(QuickCopy(list, other));
    EXPECT_EQ(other.lines, Unicode);

    EXPECT_TRUE(QuickCopy(list, target));
    EXPECT_EQ(target.ToQStringList(), Unicode);

    FakeMemo empty;
    // An empty source is still a successful copy, and it clears the target.
    EXPECT_TRUE(QuickCopy(empty, memo));
    EXPECT_TRUE(memo.lines.isEmpty());
}

TEST(ListHelpers, QuickCopyRefusalsCopyNothing) {
    const struct {
        ILineAccess::TLineKind kind;
        QString message;
    } cases[] = {
        {ILineAccess::TLineKind::lkRichEditLines,
         "You must pass the TRichEdit object into QuickCopy, NOT it's Lines property."},
        {ILineAccess::TLineKind::lkUnsupported, "Unsupported object type (TButton) passed into QuickCopy."},
    };
    for (const auto& c : cases) {
        // The class name appears only in the message for the unsupported kind; the rich edit
        // message is fixed text.
        FakeMemo refused({"from refused"}, c.kind, "TButton");
        FakeMemo memo({"untouched"});
        TStringList list;
        list.Add("untouched");
        // Reaching ADD_FAILURE means that the copy returned normally. Only QuickCopyError is
        // caught, so an exception of another type would fail the test by escaping from it.
        const auto expectRefused = [&](auto&& copy) {
            try {
                copy();
                ADD_FAILURE() << "no QuickCopyError for " << qPrintable(c.message);
            } catch (const QuickCopyError& e) {
                EXPECT_EQ(e.Message(), c.message);
            }
        };
        // The refused control is tried as source and as target, against a control and against a
        // list; the checks afterwards show that neither side was altered.
        expectRefused([&] { QuickCopy(refused, memo); });
        expectRefused([&] { QuickCopy(memo, refused); });
        expectRefused([&] { QuickCopy(refused, list); });
        expectRefused([&] { QuickCopy(list, refused); });
        EXPECT_EQ(memo.lines, QStringList{"untouched"});
        EXPECT_EQ(list.ToQStringList(), QStringList{"untouched"});
        EXPECT_EQ(refused.lines, QStringList{"from refused"});
    }
}

class Tracked : public TObject {
public:
    // Holds a reference to the vector, so the vector has to outlive the object, whose destructor
    // still writes to it.
    Tracked(int id, std::vector<int>& freed) : id(id), freed(freed) {}
    ~Tracked() override { freed.push_back(id); }
    int id;
    std::vector<int>& freed;
};

// Lines with three tracked objects; OwnsObjects shows the list does not free them a second time.
std::unique_ptr<TStringList> TrackedList(std::vector<int>& freed, bool ownsObjects) {
    auto list = std::make_unique<TStringList>(ownsObjects);
    for (int id = 1; id <= 3; ++id)
        list->AddObject(QString::number(id), new Tracked(id, freed));
    return list;
}

TEST(ListHelpers, FreeListWithObjects) {
    for (const bool owns : {false, true}) {
        SCOPED_TRACE(owns ? "owning list" : "plain list");
        std::vector<int> freed;
        auto list = TrackedList(freed, owns);
        FreeListWithObjects(list, true);
        EXPECT_EQ(list, nullptr);
        // Each id appears once, even when the list itself owns its objects, and the order shows
        // that freeing runs from the last line to the first.
        EXPECT_EQ(freed, (std::vector<int>{3, 2, 1}));

        freed.clear();
        list = TrackedList(freed, owns);
        FreeObjectList(list);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(freed, (std::vector<int>{3, 2, 1}));
    }
}

TEST(ListHelpers, FreeListWithoutObjectsLeavesThemAlive) {
    std::vector<int> freed;
    auto list = TrackedList(freed, false);
    // The pointers are collected while the list still exists, because the test has to delete the
    // objects itself once the list is gone.
    std::vector<TObject*> objects;
    for (int i = 0; i < list->Count(); ++i)
        objects.push_back(list->Objects(i));
    FreeListWithObjects(list, false);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(freed.empty());
    for (TObject* object : objects)
        delete object;

    // An empty pointer is accepted by both helpers and stays empty.
    std::unique_ptr<TStringList> none;
    FreeListWithObjects(none, true);
    FreeObjectList(none);
    EXPECT_EQ(none, nullptr);
}

} // namespace
