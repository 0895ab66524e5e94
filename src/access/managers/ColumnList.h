#pragma once

#include <QStringList>

// The spoken-columns setting of one list view: "column=bool" entries, a column without an entry
// counting as spoken.
class TColumnList {
public:
    bool GetColumn(int Column) const;
    // An entry with a value exists.
    bool GetColumnExist(int Column) const;
    // Adds or replaces the entry.
    void SetColumn(int Column, bool Value);
    // The entry's index.
    int Add(int Column, bool Value);
    // Raises the string list's index error for a column without an entry.
    void Delete(int Column);
    int IndexOf(int Column) const;
    QString GetName(int Index) const;
    bool GetValue(int Index) const;
    void SetValue(int Index, bool Value);
    // The raw "name=value" entries; a name that is no number gives column -1.
    const QStringList& Items() const { return FItems; }
    void AddColumns(const QStringList& List);
    void Assign(const TColumnList& Source);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    QStringList FItems;
};
