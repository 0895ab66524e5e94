#pragma once

#include "ItemRec.h"

#include <QAbstractListModel>
#include <QString>
#include <vector>

// The rows of a piece list: the raw record, the text shown, the item record, and what the view
// needs to know to show the row. One store, so records and shown texts never drift apart.
struct TPieceRow {
    QString Raw;
    QString Display;
    TItemRec Rec;
    bool Hidden = false;   // a synonym row: kept in place, never shown
    bool Selected = false; // the row's mark in a multi-select list
};

class TPieceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;

    int Count() const { return static_cast<int>(FRows.size()); }
    const TPieceRow& Row(int Index) const { return FRows.at(Index); }
    // Changes that leave the row count alone; the view is told the row changed.
    TPieceRow& EditRow(int Index) { return FRows.at(Index); }
    void RowChanged(int Index);
    void AllRowsChanged();

    void InsertRow(int Index, TPieceRow Row);
    void RemoveRow(int Index);
    void RemoveAll();
    // Reorders the rows by their shown text, keeping equal texts in their order; answers where
    // the row at KeepIndex went (-1 stays -1).
    int SortByDisplay(int KeepIndex);

private:
    std::vector<TPieceRow> FRows;
};
