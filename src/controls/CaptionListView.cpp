/*
 * Provides two flat, multi-column tree views. The first keeps '^' records in its own model and
 * wraps it with index checks, selection by row or by the number in piece 1, a string list copy of
 * the rows, and column sizing. Replacing all rows, whether through the string list's Assign or
 * through SetItemsStrings, goes through FillFrom, which clears the model and adds line by line.
 * The second view uses a standard item model and corrects a column's width whenever the header
 * reports a resize.
 */
#include "CaptionListView.h"

#include "IntListText.h"

#include "common/Pieces.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

namespace {

constexpr int MaxPieces = 40;
constexpr int AutoSizeMargin = 20;
constexpr int TinyColumnWidth = 2;
constexpr int ColumnHeaderWidth = -2;

// Piece 1 of a record as the number it holds; 0 when it holds none.
qint64 RecordIEN(const QString& Record) {
    // The whole piece must be a number: "12^x" gives 12, "12A^x" gives 0. A piece holding 0
    // therefore looks the same as one without a number.
    bool ok = false;
    const qint64 value = Piece(Record, u'^', 1).toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

void TCaptionListStringList::Assign(const TStringList& Source) {
    // The copy comes first because FillFrom reads this list, not Source.
    TStringList::Assign(Source);
    fParentCLV->FillFrom(*this);
}

TCaptionListView::TCaptionListView(QWidget* Parent) : QTreeView(Parent) {
    FModel.SetItemNames(this);
    // The view does not own the model, which is a member; the destructor has to detach it.
    setModel(&FModel);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    // Lets a column shrink to 0 pixels; with the style's usual minimum, the widths that
    // ResetTinyColumns looks for could not occur.
    header()->setMinimumSectionSize(0);
    header()->setSectionsMovable(false);
}

TCaptionListView::~TCaptionListView() {
    // FModel is destroyed before the QTreeView base, so the base must let go of it while it still
    // exists.
    setModel(nullptr);
}

int TCaptionListView::Add(const QString& aStr) {
    return Add(aStr, nullptr);
}

int TCaptionListView::AddObject(const QString& aStr, TObject* aObject) {
    return Add(aStr, aObject);
}

int TCaptionListView::Add(const QString& aStr, TObject* aObject) {
    const int index = FModel.Add(aStr, aObject);
    // Sizing after each row is what lets AutoSizeColumns measure just the last one.
    if (FAutoSize)
        AutoSizeColumns();
    return index;
}

void TCaptionListView::Clear() {
    FModel.Clear();
}

QString TCaptionListView::Get(int Index) const {
    // The check keeps a bad index away from the model, whose at() would throw.
    return ValidIndex(Index) ? FModel.Item(Index).ItemString : QString();
}

void TCaptionListView::Put(int Index, const QString& Item) {
    if (ValidIndex(Index))
        FModel.SetRecord(Index, Item);
}

TObject* TCaptionListView::GetObj(int Index) const {
    return ValidIndex(Index) ? FModel.Item(Index).aObject : nullptr;
}

void TCaptionListView::PutObj(int Index, TObject* ItemObject) {
    if (ValidIndex(Index))
        FModel.SetObject(Index, ItemObject);
}

int TCaptionListView::ItemIndex() const {
    const QModelIndex current = currentIndex();
    // A current row need not be selected: focusInEvent makes row 0 current without selecting it,
    // and that still counts as -1 here.
    return current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex()) ? current.row() : -1;
}

void TCaptionListView::SetItemIndex(int Index) {
    if (!ValidIndex(Index)) {
        selectionModel()->clearSelection();
        // Clearing the selection leaves the current row in place, so it is unset as well.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(FModel.index(Index, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

qint64 TCaptionListView::ItemIEN() const {
    const int index = ItemIndex();
    return index < 0 ? 0 : RecordIEN(Get(index));
}

QVariant TCaptionListView::ItemID() const {
    const int index = ItemIndex();
    // With no selection the variant holds an empty string and is not an invalid variant.
    return index < 0 ? QString() : Piece(Get(index), u'^', 1);
}

int TCaptionListView::SelectByIEN(qint64 AnIEN) {
    // Searching for 0 finds the first row whose piece 1 is no number. Without a match the
    // selection stays as it was.
    for (int i = 0; i < Count(); ++i)
        if (RecordIEN(Get(i)) == AnIEN) {
            SetItemIndex(i);
            return i;
        }
    return -1;
}

TCaptionListStringList& TCaptionListView::ItemsStrings() {
    // The same list object is refilled on each call, so a reference kept from an earlier call
    // changes with it.
    FItemsStrings.Clear();
    for (int i = 0; i < Count(); ++i)
        FItemsStrings.AddObject(Get(i), GetObj(i));
    return FItemsStrings;
}

void TCaptionListView::SetItemsStrings(const TStringList& Value) {
    FillFrom(Value);
}

void TCaptionListView::FillFrom(const TStringList& Lines) {
    // Empties the model but not Lines, which is why the view's own FItemsStrings can be the
    // source.
    Clear();
    for (int i = 0; i < Lines.Count(); ++i)
        Add(Lines.Strings(i), Lines.Objects(i));
}

QString TCaptionListView::Pieces() const {
    return IntListToText(FModel.Pieces());
}

void TCaptionListView::SetPieces(const QString& Value) {
    FModel.SetPieces(TextToIntList(Value, MaxPieces, false));
}

void TCaptionListView::AddColumn(const QString& Caption, int Width) {
    const int column = FModel.AddColumn(Caption);
    // Keeps FAutoWidths indexable by column; a filler 0 means a plain pixel width.
    while (FAutoWidths.size() <= column)
        FAutoWidths += 0;
    // Keeps just the negative codes: 80 is stored as 0, -1 as -1 and -2 as -2. ColumnWidthSetting
    // reports a stored code instead of the current pixels.
    FAutoWidths[column] = std::min(Width, 0);
    if (Width >= 0)
        setColumnWidth(column, Width);
    else if (Width == ColumnHeaderWidth)
        setColumnWidth(column, header()->sectionSizeHint(column));
    else
        resizeColumnToContents(column);
}

void TCaptionListView::AutoSizeColumns() {
    if (!FAutoSize || Count() == 0)
        return;
    const QFontMetrics metrics(font());
    const int last = Count() - 1;
    for (int column = 0; column < FModel.columnCount(); ++column) {
        // The present width takes part in the maximum, so a column never shrinks here. At width
        // 50, with a caption of 40 pixels and a last text of 45, the result is max(50, 60, 65) =
        // 65. Earlier rows are not measured, so a text changed through Put has no effect unless
        // its row is the last.
        const int width = std::max({columnWidth(column),
                                    metrics.horizontalAdvance(FModel.ColumnCaption(column)) + AutoSizeMargin,
                                    metrics.horizontalAdvance(FModel.CellText(last, column)) + AutoSizeMargin});
        if (width != columnWidth(column))
            setColumnWidth(column, width);
    }
}

void TCaptionListView::SetHideTinyColumns(bool Value) {
    FHideTinyColumns = Value;
    ResetTinyColumns();
}

void TCaptionListView::ResetTinyColumns() {
    // Every number ends up between two carets, so a search for "^1^" does not hit column 11.
    // Columns count from 0, and none tiny leaves "^".
    FTinyColumns = QStringLiteral("^");
    for (int column = 0; column < FModel.columnCount(); ++column) {
        // Looks at the widths of this moment; after later width changes the method has to run
        // again. With hiding off, every column becomes draggable again.
        const bool tiny = FHideTinyColumns && columnWidth(column) <= TinyColumnWidth;
        if (tiny)
            FTinyColumns += QString::number(column) + u'^';
        // The user cannot take hold of a fixed column's divider.
        header()->setSectionResizeMode(column, tiny ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
}

void TCaptionListView::SetCaption(const QString& Value) {
    FCaption = Value;
    setAccessibleName(Value);
}

bool TCaptionListView::SupportsDynamicProperty(int PropertyID) const {
    return PropertyID == DynaPropAccesibilityCaption;
}

QString TCaptionListView::GetDynamicProperty(int PropertyID) const {
    return PropertyID == DynaPropAccesibilityCaption ? FCaption : QString();
}

int TCaptionListView::ColumnWidthSetting(int Column) const {
    // A column without an entry reads as 0 and so reports its real width.
    return FAutoWidths.value(Column) < 0 ? FAutoWidths.value(Column) : columnWidth(Column);
}

QString TCaptionListView::ItemCaption(int Index) const {
    return ValidIndex(Index) ? FModel.CellText(Index, 0) : QString();
}

QString TCaptionListView::SubItem(int Index, int SubIndex) const {
    // Sub-items start after the caption: SubIndex 0 is column 1.
    return ValidIndex(Index) ? FModel.CellText(Index, SubIndex + 1) : QString();
}

int TCaptionListView::ItemImageIndex(int Index) const {
    return ValidIndex(Index) ? FModel.Item(Index).ImageIndex : -1;
}

void TCaptionListView::SetItemImageIndex(int Index, int ImageIndex) {
    if (ValidIndex(Index))
        FModel.SetImageIndex(Index, ImageIndex);
}

void TCaptionListView::focusInEvent(QFocusEvent* Event) {
    QTreeView::focusInEvent(Event);
    if (!currentIndex().isValid() && Count() > 0) {
        // Gives the keyboard a starting row without selecting it, so ItemIndex stays -1.
        selectionModel()->setCurrentIndex(FModel.index(0, 0), QItemSelectionModel::NoUpdate);
        viewport()->repaint();
    }
}

TQLListView::TQLListView(QWidget* Parent) : QTreeView(Parent) {
    setModel(&FItems);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    // Drags and widths set by code alike end here.
    connect(header(), &QHeaderView::sectionResized, this, [this](int Column, int, int) { KeepInLimits(Column); });
}

void TQLListView::AddColumn(const QString& Caption, int Width, int MinWidth, int MaxWidth) {
    // The limits go in first because ColumnCount is the size of FLimits; the calls below use it
    // for the new column's index, and any resize signal already finds the limits.
    FLimits += TLimits{MinWidth, MaxWidth};
    FItems.setColumnCount(ColumnCount());
    FItems.setHorizontalHeaderItem(ColumnCount() - 1, new QStandardItem(Caption));
    SetColumnWidth(ColumnCount() - 1, Width);
}

int TQLListView::Limited(int Column, int Width) const {
    // An unknown column gets limits of 0, which leave the width alone.
    const TLimits limits = FLimits.value(Column);
    if (limits.MinWidth > 0 && Width < limits.MinWidth)
        Width = limits.MinWidth;
    // Tested last, so the maximum wins when the two conflict: minimum 100, maximum 60 and width 80
    // give 100, then 60.
    if (limits.MaxWidth > 0 && Width > limits.MaxWidth)
        Width = limits.MaxWidth;
    return Width;
}

void TQLListView::KeepInLimits(int Column) {
    const int width = Limited(Column, columnWidth(Column));
    // This resize signals sectionResized and leads back here. The second pass finds the width
    // within its limits and stops, so the test above is what ends the recursion.
    if (width != columnWidth(Column))
        setColumnWidth(Column, width);
}

void TQLListView::SetColumnWidth(int Column, int Width) {
    setColumnWidth(Column, Width);
    // Clamps directly too, so the result does not hang on the header sending a signal, which it
    // does not do for an unchanged width.
    KeepInLimits(Column);
}

void TQLListView::SetMinWidth(int Column, int Value) {
    if (Column >= 0 && Column < ColumnCount()) {
        FLimits[Column].MinWidth = Value;
        // Applies the new limit at once to a column that is already too narrow.
        KeepInLimits(Column);
    }
}

void TQLListView::SetMaxWidth(int Column, int Value) {
    if (Column >= 0 && Column < ColumnCount()) {
        FLimits[Column].MaxWidth = Value;
        KeepInLimits(Column);
    }
}
