/*
 * Keeps lines and their objects in one vector and reports edits through Changing and Changed,
 * which call the handlers only while no update is open. A sorted list places new lines through
 * Find, applies its duplicate rule in AddObject, and refuses inserts by position and replaced
 * texts, which could break the order the binary search needs. When the list owns its objects,
 * those it drops or rejects are deleted.
 */
#include "StringList.h"

#include "Exception.h"

#include <utility>

namespace {

// Ends an update on every path, so a failed add cannot leave the list's events switched off.
class UpdateScope {
public:
    explicit UpdateScope(TStringList& list) : FList(list) { FList.BeginUpdate(); }
    ~UpdateScope() { FList.EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TStringList& FList;
};

} // namespace

int CompareText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive);
}

QStringList SplitLines(const QString& Text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        // A break closes the line from start up to i, and a CR takes a following LF with it:
        // "a\r\nb\n\nc" gives "a", "b", an empty line and "c".
        if (c == u'\r' || c == u'\n') {
            lines.append(Text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && Text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(Text.mid(start));
    return lines;
}

TStringList::~TStringList() {
    // The handlers go first, so an object's destructor that reaches back to this list cannot raise
    // them.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects)
        for (const Item& item : FItems)
            delete item.object;
}

void TStringList::CheckIndex(int Index, bool allowEnd) const {
    if (Index < 0 || Index > Count() || (!allowEnd && Index == Count()))
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

QString TStringList::Strings(int Index) const {
    CheckIndex(Index);
    return FItems[Index].text;
}

void TStringList::SetStrings(int Index, const QString& S) {
    if (FSorted)
        throw Exception(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(Index);
    Changing();
    FItems[Index].text = S;
    Changed();
}

TObject* TStringList::Objects(int Index) const {
    CheckIndex(Index);
    return FItems[Index].object;
}

void TStringList::SetObjects(int Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    // Setting the same object again must not free it. Otherwise the slot gets the new pointer
    // before the old object is freed.
    if (FItems[Index].object != AObject)
        FreeObject(std::exchange(FItems[Index].object, AObject));
    Changed();
}

int TStringList::Add(const QString& S) {
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const QString& S, TObject* AObject) {
    // An unsorted list appends. In a sorted one Find sets index even when nothing matches, to the
    // place where the line belongs.
    int index = Count();
    if (FSorted && Find(S, index)) {
        switch (FDuplicates) {
        case TDuplicates::dupIgnore:
            // An owning list takes over AObject with the call, so it frees the object of a line it
            // does not store; the caller must not use it afterwards.
            FreeObject(AObject);
            return index;
        case TDuplicates::dupError:
            FreeObject(AObject);
            throw Exception(QStringLiteral("String list does not allow duplicates"));
        // Find gave the first equal line, so the new one goes in front of its equals.
        case TDuplicates::dupAccept:
            break;
        }
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::AddStrings(const TStringList& Source) {
    UpdateScope update(*this);
    const int count = Source.Count(); // the source may be this list itself
    for (int i = 0; i < count; ++i)
        AddObject(Source.FItems[i].text, FOwnsObjects ? nullptr : Source.FItems[i].object);
}

void TStringList::AddStrings(const QStringList& Source) {
    UpdateScope update(*this);
    for (const QString& s : Source)
        Add(s);
}

void TStringList::Insert(int Index, const QString& S) {
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const QString& S, TObject* AObject) {
    if (FSorted)
        throw Exception(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(Index, true);
    InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const QString& S, TObject* AObject) {
    Changing();
    // Item copies S before the vector shifts its elements, so S may refer to a text in this list.
    FItems.insert(FItems.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::Delete(int Index) {
    CheckIndex(Index);
    Changing();
    TObject* object = FItems[Index].object;
    FItems.erase(FItems.begin() + Index);
    // Freed after its line is gone, so the object's destructor no longer finds it in the list.
    FreeObject(object);
    Changed();
}

void TStringList::Clear() {
    if (FItems.empty())
        return;
    Changing();
    // The lines are moved out before their objects are freed, so a destructor that looks at the
    // list finds it empty.
    auto items = std::move(FItems);
    FItems.clear();
    for (const Item& item : items)
        FreeObject(item.object);
    Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FItems[Index1], FItems[Index2]);
    Changed();
}

void TStringList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    Changing();
    // NewIndex is the position in the finished list: moving 0 to 2 in A B C D takes out A, then
    // inserts it at 2 of B C D, giving B C A D.
    Item item = std::move(FItems[CurIndex]);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(item));
    Changed();
}

void TStringList::Assign(const TStringList& Source) {
    if (&Source == this)
        return;
    UpdateScope update(*this);
    Clear();
    AddStrings(Source);
}

void TStringList::Assign(const QStringList& Source) {
    UpdateScope update(*this);
    Clear();
    AddStrings(Source);
}

int TStringList::IndexOf(const QString& S) const {
    if (FSorted) {
        int index = 0;
        return Find(S, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(FItems[i].text, S) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfObject(const TObject* AObject) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].object == AObject)
            return i;
    return -1;
}

bool TStringList::Find(const QString& S, int& Index) const {
    // Finds the first of equal lines, so duplicates accepted in a sorted list stay grouped.
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    // With dupAccept, a match keeps the search going to the left. Looking for B in A B B C hits
    // index 1 and sets high to 0; A then moves low to 1, the first B.
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = CompareStrings(FItems[mid].text, S);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // Without dupAccept one match is enough: low passes high, which ends the loop with
                // Index on the match.
                if (FDuplicates != TDuplicates::dupAccept)
                    low = mid;
            }
        }
    }
    Index = low;
    return found;
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value)
        return;
    // Must run while FSorted is still false, as CustomSort leaves a sorted list alone.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    if (FSorted)
        Sort();
}

int TStringList::CompareStrings(const QString& S1, const QString& S2) const {
    return FCaseSensitive ? S1.compare(S2, Qt::CaseSensitive) : CompareText(S1, S2);
}

void TStringList::Sort() {
    CustomSort([](const TStringList& list, int a, int b) {
        return list.CompareStrings(list.FItems[a].text, list.FItems[b].text);
    });
}

void TStringList::CustomSort(const TCompare& Compare) {
    if (FSorted || Count() < 2)
        return;
    Changing();
    QuickSort(0, Count() - 1, Compare);
    Changed();
}

void TStringList::QuickSort(int Low, int High, const TCompare& Compare) {
    // Hoare partition over the item vector; not stable, as the lists it stands in for.
    while (Low < High) {
        int i = Low;
        int j = High;
        const int pivot = (Low + High) / 2;
        // A copy keeps the pivot fixed while swaps move the original. During the comparisons the
        // list is one item longer, with the pivot at index p.
        Item pivotItem = FItems[pivot];
        FItems.push_back(pivotItem); // the comparator addresses items by index
        const int p = Count() - 1;
        try {
            do {
                while (Compare(*this, i, p) < 0)
                    ++i;
                while (Compare(*this, j, p) > 0)
                    --j;
                if (i <= j) {
                    std::swap(FItems[i], FItems[j]);
                    ++i;
                    --j;
                }
            } while (i <= j);
        } catch (...) {
            // The extra item must go on a throw too, or the list would keep a second copy of the
            // pivot line.
            FItems.pop_back();
            throw;
        }
        FItems.pop_back();
        // Recurses into the smaller part and loops on the larger, which keeps the recursion depth
        // logarithmic. With Low 0, j 2, i 4 and High 9, 2 < 5 holds, so 0 to 2 is sorted by the
        // call and 4 to 9 by the loop.
        if (j - Low < High - i) {
            QuickSort(Low, j, Compare);
            Low = i;
        } else {
            QuickSort(i, High, Compare);
            High = j;
        }
    }
}

QString TStringList::Text() const {
    QString result;
    for (const Item& item : FItems) {
        result += item.text;
        result += QStringLiteral("\r\n");
    }
    return result;
}

void TStringList::SetText(const QString& Value) {
    // Through Assign the replacement counts as one update, and a sorted list puts the lines in
    // order and applies its duplicate rule.
    Assign(SplitLines(Value));
}

QStringList TStringList::ToQStringList() const {
    QStringList result;
    result.reserve(Count());
    for (const Item& item : FItems)
        result.append(item.text);
    return result;
}

void TStringList::BeginUpdate() {
    // Raised before the count goes up, as Changing is silent during an update; nested calls only
    // count.
    if (FUpdateCount == 0)
        Changing();
    ++FUpdateCount;
}

void TStringList::EndUpdate() {
    if (FUpdateCount == 0)
        return;
    // The count drops first, so the outermost EndUpdate finds it at 0 and Changed can reach
    // OnChange.
    if (--FUpdateCount == 0)
        Changed();
}

void TStringList::Changing() {
    if (FUpdateCount == 0 && OnChanging)
        OnChanging(*this);
}

void TStringList::Changed() {
    if (FUpdateCount == 0 && OnChange)
        OnChange(*this);
}

void TStringList::FreeObject(TObject* AObject) {
    if (FOwnsObjects)
        delete AObject;
}
