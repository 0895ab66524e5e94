/*
 * Presents a list's raw records as indexed strings with an object beside each row, and holds no
 * data of its own: reads and changes go straight to the list it refers to, which must outlive it.
 */
#include "QLStrings.h"

#include "ListText.h"
#include "PieceListCore.h"

#include "platform/StringList.h"

int TQLStrings::Count() const {
    return FList.Count();
}

QString TQLStrings::Get(int Index) const {
    return FList.RawText(Index);
}

int TQLStrings::Add(const QString& S) {
    return FList.AddRow(S);
}

int TQLStrings::AddObject(const QString& S, TObject* AObject) {
    // AddRow reports where the row landed, and the object is attached at that index, so text and
    // object stay on one row.
    const int index = FList.AddRow(S);
    FList.SetRowObject(index, AObject);
    return index;
}

void TQLStrings::AddStrings(const QStringList& Lines) {
    BeginUpdate();
    for (const QString& line : Lines)
        FList.AddRow(line);
    EndUpdate();
}

void TQLStrings::AddStrings(const TStringList& Lines) {
    BeginUpdate();
    for (int i = 0; i < Lines.Count(); ++i)
        AddObject(Lines.Strings(i), Lines.Objects(i));
    EndUpdate();
}

void TQLStrings::Insert(int Index, const QString& S) {
    FList.InsertRow(Index, S);
}

void TQLStrings::Put(int Index, const QString& S) {
    FList.PutRow(Index, S);
}

void TQLStrings::Delete(int Index) {
    FList.DeleteRow(Index);
}

void TQLStrings::Clear() {
    FList.Clear();
}

TObject* TQLStrings::GetObject(int Index) const {
    return FList.RowObject(Index);
}

void TQLStrings::PutObject(int Index, TObject* AObject) {
    FList.SetRowObject(Index, AObject);
}

// Scans from row 0 through DisplayText while Get returns RawText, so a raw record passed as S need
// not be found.
int TQLStrings::IndexOf(const QString& S) const {
    for (int i = 0; i < FList.Count(); ++i)
        if (SameText(FList.DisplayText(i), S))
            return i;
    return -1;
}

QStringList TQLStrings::ToQStringList() const {
    QStringList lines;
    for (int i = 0; i < FList.Count(); ++i)
        lines.append(FList.RawText(i));
    return lines;
}

void TQLStrings::BeginUpdate() {
    FList.Viewport().SuspendDrawing();
}

void TQLStrings::EndUpdate() {
    FList.Viewport().ResumeDrawing();
}
