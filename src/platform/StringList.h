#pragma once

#include "Component.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The one fixed text order of the program, client and stand-in alike: ordinal, case-insensitive.
// Never the locale's collation, so every machine sorts the same way.
int CompareText(const QString& a, const QString& b);

enum class TDuplicates { dupIgnore, dupAccept, dupError };

// The class library's string list: lines with attached objects, optional sorting with a
// duplicate rule, case rule, and change events batched by BeginUpdate/EndUpdate.
class TStringList : public TObject {
public:
    using TChangeEvent = std::function<void(TStringList& Sender)>;
    using TCompare = std::function<int(const TStringList& List, int Index1, int Index2)>;

    TStringList() = default;
    explicit TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;
    ~TStringList() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    QString Strings(int Index) const;
    void SetStrings(int Index, const QString& S);
    TObject* Objects(int Index) const;
    void SetObjects(int Index, TObject* AObject);
    QString operator[](int Index) const { return Strings(Index); }

    int Add(const QString& S);
    int AddObject(const QString& S, TObject* AObject);
    void AddStrings(const TStringList& Source);
    void AddStrings(const QStringList& Source);
    void Insert(int Index, const QString& S);
    void InsertObject(int Index, const QString& S, TObject* AObject);
    void Delete(int Index);
    void Clear();
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    // Lines and object pointers are copied; the copy never owns the source's objects.
    void Assign(const TStringList& Source);
    void Assign(const QStringList& Source);

    int IndexOf(const QString& S) const;
    int IndexOfObject(const TObject* AObject) const;
    // Binary search of a sorted list: true when found; Index is where S is or would go.
    bool Find(const QString& S, int& Index) const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    void Sort();
    void CustomSort(const TCompare& Compare);

    // Lines joined with CR LF, each line ended by one; setting splits at CR LF, CR or LF.
    QString Text() const;
    void SetText(const QString& Value);
    QStringList ToQStringList() const;

    void BeginUpdate();
    // An EndUpdate without a BeginUpdate is ignored, so it cannot silence the list for good.
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // Raise the change events by hand, for operations that rearrange the list from outside.
    // Changed runs after every change, also at the end of an update, so lists that tell more
    // listeners than OnChange override it.
    void Changing();
    virtual void Changed();

    TChangeEvent OnChanging;
    TChangeEvent OnChange;

protected:
    int CompareStrings(const QString& S1, const QString& S2) const;

private:
    struct Item {
        QString text;
        TObject* object = nullptr;
    };
    void CheckIndex(int Index, bool allowEnd = false) const;
    void InsertItem(int Index, const QString& S, TObject* AObject);
    void FreeObject(TObject* AObject);
    void QuickSort(int Low, int High, const TCompare& Compare);

    std::vector<Item> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
    int FUpdateCount = 0;
};

using TStrings = TStringList;

// Splits text into lines at CR LF, CR or LF; a final line break adds no empty line.
QStringList SplitLines(const QString& Text);
