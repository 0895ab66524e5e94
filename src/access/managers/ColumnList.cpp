/*
 * Keeps a yes or no per column number as "3=True" strings in a string list. Look-ups by column go
 * through IndexOf, and those by index read the text on either side of the "=". Entries from
 * outside come in through AddColumns, which rewrites them in the same form, so that IndexOf can
 * find a column by comparing text.
 */
#include "ColumnList.h"

#include "platform/Exception.h"

namespace {

QString Entry(int Column, bool Value) {
    return QString::number(Column) + u'=' + (Value ? QStringLiteral("True") : QStringLiteral("False"));
}

// A value that does not read as a Boolean counts as true.
bool ReadValue(const QString& Text) {
    // "false" and "0" give false; "no" and an empty text give true.
    return Text.compare(QStringLiteral("False"), Qt::CaseInsensitive) != 0 && Text != u'0';
}

} // namespace

int TColumnList::IndexOf(int Column) const {
    // Compares text, not numbers: a name "03" would not match column 3.
    for (int i = 0; i < Count(); ++i)
        if (GetName(i) == QString::number(Column))
            return i;
    return -1;
}

bool TColumnList::GetColumn(int Column) const {
    const int index = IndexOf(Column);
    return index < 0 || GetValue(index);
}

bool TColumnList::GetColumnExist(int Column) const {
    const int index = IndexOf(Column);
    // An entry with nothing after the "=" does not count here, though GetColumn still finds it and
    // reads it as true.
    return index >= 0 && !FItems[index].section(u'=', 1).isEmpty();
}

void TColumnList::SetColumn(int Column, bool Value) {
    if (const int index = IndexOf(Column); index >= 0)
        FItems[index] = Entry(Column, Value);
    else
        FItems.append(Entry(Column, Value));
}

int TColumnList::Add(int Column, bool Value) {
    SetColumn(Column, Value);
    return IndexOf(Column);
}

void TColumnList::Delete(int Column) {
    const int index = IndexOf(Column);
    if (index < 0)
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    FItems.removeAt(index);
}

QString TColumnList::GetName(int Index) const {
    // Index must lie within 0 to Count() - 1, as the string list does not report a bad one by an
    // exception.
    return FItems.at(Index).section(u'=', 0, 0);
}

bool TColumnList::GetValue(int Index) const {
    return ReadValue(FItems.at(Index).section(u'=', 1));
}

void TColumnList::SetValue(int Index, bool Value) {
    FItems[Index] = GetName(Index) + u'=' + (Value ? QStringLiteral("True") : QStringLiteral("False"));
}

void TColumnList::AddColumns(const QStringList& List) {
    for (const QString& entry : List) {
        bool ok = false;
        const int column = entry.section(u'=', 0, 0).trimmed().toInt(&ok);
        // "4 = 0" is stored as "4=False" and "5" as "5=True". Names that are no number share the
        // one entry for column -1, where the last one wins.
        SetColumn(ok ? column : -1, ReadValue(entry.section(u'=', 1).trimmed()));
    }
}

void TColumnList::Assign(const TColumnList& Source) {
    Clear();
    // Goes through AddColumns rather than copying the list, so the entries are put in standard
    // form and repeated columns merge.
    AddColumns(Source.FItems);
}
