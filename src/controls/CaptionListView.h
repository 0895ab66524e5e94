#pragma once

#include "CaptionListModel.h"
#include "IKWDynamicProperty.h"
#include "ListViewItems.h"

#include "platform/StringList.h"

#include <QList>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVariant>

class TCaptionListView;

// The string list a caption list view hands out as its ItemsStrings: filled from the view on
// every read; Assign copies and then refills the view from the copy.
class TCaptionListStringList : public TStringList {
public:
    explicit TCaptionListStringList(TCaptionListView* Parent) : fParentCLV(Parent) {}

    void Assign(const TStringList& Source);

private:
    TCaptionListView* fParentCLV;
};

// The multi-column list of the forms: each row holds a raw '^' record and an optional object and
// shows the pieces named by Pieces, one column each. Out-of-range reads give an empty text or no
// object, out-of-range writes do nothing.
class TCaptionListView : public QTreeView, public IKWDynamicProperty, public IListViewItems {
    Q_OBJECT
public:
    explicit TCaptionListView(QWidget* Parent = nullptr);
    ~TCaptionListView() override;

    // Appends a row; returns its index.
    int Add(const QString& aStr);
    int Add(const QString& aStr, TObject* aObject);
    int AddObject(const QString& aStr, TObject* aObject);
    int Count() const { return FModel.Count(); }
    void Clear();
    const TCaptionListItem& Item(int Index) const { return FModel.Item(Index); }
    const TCaptionListModel& Model() const { return FModel; }

    // The readers and writers of Strings[Index] and Objects[Index].
    QString Get(int Index) const;
    void Put(int Index, const QString& Item);
    TObject* GetObj(int Index) const;
    void PutObj(int Index, TObject* ItemObject);

    int ItemIndex() const;
    void SetItemIndex(int Index);
    // Piece 1 of the selected row as a number; 0 when none is selected or it is no number.
    qint64 ItemIEN() const;
    // Piece 1 of the selected row as a text; empty when none is selected.
    QVariant ItemID() const;
    // Selects the first row whose piece 1 is AnIEN; its index, or -1.
    int SelectByIEN(qint64 AnIEN);

    // Every row's record with its object; written, it replaces all rows.
    TCaptionListStringList& ItemsStrings();
    void SetItemsStrings(const TStringList& Value);

    // Comma text of piece numbers, at most 40, values below 1 dropped.
    QString Pieces() const;
    void SetPieces(const QString& Value);

    // A Width of -1 sizes the column to its texts, -2 to its header.
    void AddColumn(const QString& Caption, int Width);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    // Columns only grow: to their caption and to the last row's text, each + 20 pixels.
    void AutoSizeColumns();

    // While on, a column 2 pixels wide or less (listed as "^2^5^") cannot be dragged open.
    bool HideTinyColumns() const { return FHideTinyColumns; }
    void SetHideTinyColumns(bool Value);
    void ResetTinyColumns();
    QString TinyColumns() const { return FTinyColumns; }

    // The accessible caption, answered as dynamic property 1.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool SupportsDynamicProperty(int PropertyID) const override;
    QString GetDynamicProperty(int PropertyID) const override;

    int ColumnCount() const override { return FModel.columnCount(); }
    QString ColumnCaption(int Column) const override { return FModel.ColumnCaption(Column); }
    int ColumnWidthSetting(int Column) const override;
    int ItemCount() const override { return Count(); }
    QString ItemCaption(int Index) const override;
    QString SubItem(int Index, int SubIndex) const override;
    int ItemImageIndex(int Index) const override;
    void SetItemImageIndex(int Index, int ImageIndex);
    TImageList* SmallImages() const override { return FModel.SmallImages(); }
    void SetSmallImages(TImageList* Value) { FModel.SetSmallImages(Value); }

protected:
    void focusInEvent(QFocusEvent* Event) override;

private:
    friend class TCaptionListStringList;
    bool ValidIndex(int Index) const { return Index >= 0 && Index < Count(); }
    void FillFrom(const TStringList& Lines);

    TCaptionListModel FModel;
    TCaptionListStringList FItemsStrings{this};
    bool FAutoSize = false;
    bool FHideTinyColumns = false;
    QString FTinyColumns = QStringLiteral("^");
    QString FCaption;
    // The columns sized to their texts (-1) or headers (-2), by column.
    QList<int> FAutoWidths;
};

// A list view that keeps each column between its minimum and maximum width (a limit of 0 is no
// limit), for the user's drags and for widths set by code alike.
class TQLListView : public QTreeView {
    Q_OBJECT
public:
    explicit TQLListView(QWidget* Parent = nullptr);

    void AddColumn(const QString& Caption, int Width, int MinWidth = 0, int MaxWidth = 0);
    int ColumnCount() const { return static_cast<int>(FLimits.size()); }
    int ColumnWidth(int Column) const { return columnWidth(Column); }
    void SetColumnWidth(int Column, int Width);
    int MinWidth(int Column) const { return FLimits.value(Column).MinWidth; }
    int MaxWidth(int Column) const { return FLimits.value(Column).MaxWidth; }
    void SetMinWidth(int Column, int Value);
    void SetMaxWidth(int Column, int Value);
    QStandardItemModel& Items() { return FItems; }

private:
    struct TLimits {
        int MinWidth = 0;
        int MaxWidth = 0;
    };
    // Width moved into Column's limits.
    int Limited(int Column, int Width) const;
    void KeepInLimits(int Column);

    QStandardItemModel FItems;
    QList<TLimits> FLimits;
};
