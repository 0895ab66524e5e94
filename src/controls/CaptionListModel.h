#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class TObject;

// One row of a caption list view: the raw '^' record and the object it carries (may be none).
struct TCaptionListItem {
    QString ItemString;
    TObject* aObject = nullptr;
};

// The rows of a caption list view as a table: column 0 shows piece p1 of the record, column i
// piece p(i+1) of Pieces (missing pieces empty); with no Pieces every cell is empty. The column
// headers are the captions the form gives its columns.
class TCaptionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    // A column's caption, renamed after the column was added.
    bool setHeaderData(int Section, Qt::Orientation Orientation, const QVariant& Value, int Role) override;

    const QList<int>& Pieces() const { return FPieces; }
    void SetPieces(const QList<int>& Value);
    // The new column's index.
    int AddColumn(const QString& Caption);
    QString ColumnCaption(int Column) const { return FCaptions.value(Column); }

    int Count() const { return static_cast<int>(FRows.size()); }
    const TCaptionListItem& Item(int Index) const { return FRows.at(Index); }
    // The text row Index shows in Column.
    QString CellText(int Index, int Column) const;

    int Add(const QString& Record, TObject* Object);
    void SetRecord(int Index, const QString& Record);
    void SetObject(int Index, TObject* Object) { FRows.at(Index).aObject = Object; }
    void Clear();

private:
    std::vector<TCaptionListItem> FRows;
    QList<int> FPieces;
    QStringList FCaptions;
};
