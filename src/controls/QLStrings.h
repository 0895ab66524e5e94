#pragma once

#include <QString>
#include <QStringList>

class TObject;
class TPieceListCore;
class TStringList;

// The raw records of a list, row by row, as forms reach them through Items (or MItems). Every
// change goes through the list, so rows added by code join a long list's short list and every
// row keeps its record. IndexOf looks at the shown texts.
class TQLStrings {
public:
    explicit TQLStrings(TPieceListCore& List) : FList(List) {}

    int Count() const;
    QString Get(int Index) const;
    int Add(const QString& S);
    int AddObject(const QString& S, TObject* AObject);
    void AddStrings(const QStringList& Lines);
    void AddStrings(const TStringList& Lines);
    void Insert(int Index, const QString& S);
    void Put(int Index, const QString& S);
    void Delete(int Index);
    void Clear();
    TObject* GetObject(int Index) const;
    void PutObject(int Index, TObject* AObject);
    // The first row whose shown text equals S, ignoring case; -1 when none.
    int IndexOf(const QString& S) const;
    QStringList ToQStringList() const;

    // Drawing holds still between these; nested.
    void BeginUpdate();
    void EndUpdate();

private:
    TPieceListCore& FList;
};
