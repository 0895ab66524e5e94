/*
 * Holds the rows of a caption list, each a '^' record with an object pointer, and works out cell
 * text on demand from the record and the list of piece numbers. Rows, pieces and captions are kept
 * apart, so the table can be wider than its captions or than its pieces. Each change is announced
 * to attached views through the Qt model signals, and the begin and end calls must enclose the
 * change they announce.
 */
#include "CaptionListModel.h"

#include "common/Pieces.h"

#include <algorithm>

int TCaptionListModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : Count();
}

int TCaptionListModel::columnCount(const QModelIndex& Parent) const {
    if (Parent.isValid())
        return 0;
    // Never 0: with no captions and no pieces there is still one column. 1 caption and 3 pieces
    // give 3 columns, the last two with empty headers.
    return std::max<int>({1, static_cast<int>(FCaptions.size()), static_cast<int>(FPieces.size())});
}

QVariant TCaptionListModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() >= Count())
        return {};
    if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole)
        return CellText(Index.row(), Index.column());
    return {};
}

QVariant TCaptionListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole)
        return FCaptions.value(Section);
    return {};
}

bool TCaptionListModel::setHeaderData(int Section, Qt::Orientation Orientation, const QVariant& Value, int Role) {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section >= FCaptions.size())
        return false;
    FCaptions[Section] = Value.toString();
    emit headerDataChanged(Qt::Horizontal, Section, Section);
    return true;
}

QString TCaptionListModel::CellText(int Index, int Column) const {
    if (Column < 0 || Column >= FPieces.size())
        return {};
    // With pieces 2,3 the record "7^Red^Large" shows "Red" in column 0 and "Large" in column 1.
    // Column is checked above, but a bad Index makes at() throw.
    return Piece(FRows.at(Index).ItemString, u'^', FPieces.at(Column));
}

void TCaptionListModel::SetPieces(const QList<int>& Value) {
    // A reset, since the number of columns may change along with every text; attached views lose
    // their selection and current row.
    beginResetModel();
    FPieces = Value;
    endResetModel();
}

int TCaptionListModel::AddColumn(const QString& Caption) {
    const int before = columnCount();
    // The first caption takes the column that is already there: before is 1 and 0 + 1 > 1 is
    // false, so just the header changes. The second gives 1 + 1 > 1 and inserts column 1.
    // Announcing an insertion without growth would leave views with a wrong column count.
    const bool grows = FCaptions.size() + 1 > before;
    if (grows)
        beginInsertColumns(QModelIndex(), before, before);
    FCaptions += Caption;
    if (grows) {
        endInsertColumns();
    } else {
        emit headerDataChanged(Qt::Horizontal, FCaptions.size() - 1, FCaptions.size() - 1);
    }
    return static_cast<int>(FCaptions.size()) - 1;
}

int TCaptionListModel::Add(const QString& Record, TObject* Object) {
    const int index = Count();
    beginInsertRows(QModelIndex(), index, index);
    FRows.push_back({Record, Object});
    endInsertRows();
    return index;
}

void TCaptionListModel::SetRecord(int Index, const QString& Record) {
    FRows.at(Index).ItemString = Record;
    // The whole row is announced, as one record feeds all its cells.
    emit dataChanged(index(Index, 0), index(Index, columnCount() - 1));
}

void TCaptionListModel::Clear() {
    beginResetModel();
    FRows.clear();
    endResetModel();
}
