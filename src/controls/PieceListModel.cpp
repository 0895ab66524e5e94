/*
 * Serves piece rows to Qt views from one vector. Structural changes run between Qt's begin and end
 * notifications, since attached views keep state tied to row numbers. A change inside a row takes
 * two steps: the caller edits it through EditRow, which tells the view nothing, then calls
 * RowChanged or AllRowsChanged.
 */
#include "PieceListModel.h"

#include "common/Pieces.h"

#include <algorithm>

int TPieceListModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : Count();
}

QVariant TPieceListModel::data(const QModelIndex& Index, int Role) const {
    // A row past the end yields an empty variant instead of a read outside the vector.
    if (!Index.isValid() || Index.row() >= Count())
        return {};
    const TPieceRow& row = FRows[Index.row()];
    switch (Role) {
    case Qt::DisplayRole:
        return row.Display;
    case Qt::AccessibleTextRole:
        // Tabs place columns on the screen; a screen reader should hear a pause instead.
        return QString(row.Display).replace(u'\t', QStringLiteral(", ")).trimmed();
    case Qt::CheckStateRole:
        return row.Rec.CheckedState == cbChecked  ? Qt::Checked
               : row.Rec.CheckedState == cbGrayed ? Qt::PartiallyChecked
                                                  : Qt::Unchecked;
    default:
        return {};
    }
}

void TPieceListModel::RowChanged(int Index) {
    const QModelIndex changed = index(Index);
    emit dataChanged(changed, changed);
}

void TPieceListModel::AllRowsChanged() {
    // With no rows the range would run from 0 to -1, so nothing is emitted.
    if (!FRows.empty())
        emit dataChanged(index(0), index(Count() - 1));
}

void TPieceListModel::InsertRow(int Index, TPieceRow Row) {
    // Index must lie in 0..Count(); Count() itself appends.
    beginInsertRows(QModelIndex(), Index, Index);
    FRows.insert(FRows.begin() + Index, std::move(Row));
    endInsertRows();
}

void TPieceListModel::RemoveRow(int Index) {
    beginRemoveRows(QModelIndex(), Index, Index);
    FRows.erase(FRows.begin() + Index);
    endRemoveRows();
}

void TPieceListModel::RemoveAll() {
    beginResetModel();
    FRows.clear();
    endResetModel();
}

int TPieceListModel::SortByDisplay(int KeepIndex) {
    std::vector<int> order(FRows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Sorts positions, not rows, so the old row numbers stay known: texts C, A, B give the order
    // 1, 2, 0, and a KeepIndex of 0 is answered with 2.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return CompareOrdinalText(FRows[a].Display, FRows[b].Display, true) < 0; });
    beginResetModel();
    std::vector<TPieceRow> sorted;
    sorted.reserve(FRows.size());
    int kept = -1;
    for (const int old : order) {
        if (old == KeepIndex)
            kept = static_cast<int>(sorted.size());
        // The rows are hollowed out here, so the comparing must be finished by now.
        sorted.push_back(std::move(FRows[old]));
    }
    FRows = std::move(sorted);
    endResetModel();
    return kept;
}
