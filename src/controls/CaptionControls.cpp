/*
 * Implements the behaviour that the captioned list boxes and string grid add to Qt's widgets. In
 * TCaptionListBox, signals, code and right clicks all end in DoChange, which compares the choice
 * with the one last reported, while mouse moves prepare the hint text that a later tool tip event
 * shows. TCaptionStringGrid keeps its headings as ordinary cells, and its size and heading setters
 * run MarkFixedCells to bring the cells into line. Key releases in the grid tell accessibility
 * which cell is current.
 */
#include "CaptionControls.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolTip>

namespace {

// How long a hint the handler let through stays up.
constexpr int HintHideAfterMs = 2500;

// Row and server texts never become markup in a tip.
QString PlainTip(const QString& Text) {
    // An empty text must stay empty, because QToolTip hides the tip for it; converted, it would be
    // markup and no longer empty.
    return Text.isEmpty() ? QString() : Qt::convertFromPlainText(Text, Qt::WhiteSpaceNoWrap);
}

} // namespace

TCaptionListBox::TCaptionListBox(QWidget* Parent) : TCaptioned(Parent) {
    // Both signals are needed: in a single-select list the choice can change by selection alone,
    // in a multi-select list by the current row alone. When one click raises both, DoChange drops
    // the repeat.
    connect(this, &QListWidget::currentRowChanged, this, [this] { DoChange(); });
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { DoChange(); });
}

int TCaptionListBox::ItemIndex() const {
    // A single-select list's choice is its selected row: the row Qt makes current when the
    // focus comes is none.
    if (MultiSelect())
        return currentRow();
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TCaptionListBox::SetItemIndex(int Value) {
    setCurrentRow(Value);
    // Does nothing if the signals have already reported the row.
    DoChange();
}

void TCaptionListBox::SetMultiSelect(bool Value) {
    setSelectionMode(Value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TCaptionListBox::DoChange() {
    if (ItemIndex() == FItemIndex)
        return;
    // Stored before the handler runs, so a handler that changes the row again is compared with the
    // new value.
    FItemIndex = ItemIndex();
    if (OnChange)
        OnChange(this);
}

void TCaptionListBox::SetHintOnItem(bool Value) {
    FHintOnItem = Value;
    // Without tracking, Qt sends move events only while a button is held down.
    if (Value)
        setMouseTracking(true);
}

bool TCaptionListBox::event(QEvent* Event) {
    if (Event->type() == QEvent::ToolTip) {
        ShowHint(static_cast<QHelpEvent*>(Event)->globalPos());
        return true;
    }
    return TCaptioned::event(Event);
}

void TCaptionListBox::ShowHint(const QPoint& GlobalPos) {
    // The handler works on a copy, so its changes last for this one tip and FHint stays as it was.
    QString hintText = FHint;
    bool canShow = true;
    if (OnHintShow)
        OnHintShow(this, hintText, canShow);
    // With no handler canShow stays true and the timed tip appears. When a handler sets it to
    // false, its text is dropped and FHint is shown for Qt's default time.
    if (canShow)
        QToolTip::showText(GlobalPos, PlainTip(hintText), this, QRect(), HintHideAfterMs);
    else
        QToolTip::showText(GlobalPos, PlainTip(FHint), this);
}

void TCaptionListBox::keyPressEvent(QKeyEvent* Event) {
    // The cases below return even at the first or last row, so the base class does not get these
    // keys and cannot alter the selection. The caret still counts as the choice here, so moving it
    // fires OnChange.
    if (MultiSelect() && (Event->modifiers() & Qt::ControlModifier)) {
        const int row = currentRow();
        switch (Event->key()) {
        case Qt::Key_Space:
            if (QListWidgetItem* current = currentItem())
                current->setSelected(!current->isSelected());
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
            if (row > 0)
                setCurrentRow(row - 1, QItemSelectionModel::NoUpdate);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            // With no current row, row is -1 and this moves to row 0, provided the list has items.
            if (row < count() - 1)
                setCurrentRow(row + 1, QItemSelectionModel::NoUpdate);
            return;
        default:
            break;
        }
    }
    TCaptioned::keyPressEvent(Event);
}

void TCaptionListBox::mouseMoveEvent(QMouseEvent* Event) {
    if (FHintOnItem) {
        const QListWidgetItem* item = itemAt(Event->position().toPoint());
        // Needs this->, because the local variable row already hides the method of that name.
        const int row = item ? this->row(item) : -1;
        // Acts on a change of row alone: the old row's tip is hidden, and the next tool tip event
        // shows the new text.
        if (row != FHoverItemPos) {
            FHoverItemPos = row;
            FHint = item ? item->text() : QString();
            QToolTip::hideText();
        }
    }
    TCaptioned::mouseMoveEvent(Event);
}

void TCaptionListBox::enterEvent(QEnterEvent* Event) {
    // Makes the first item met after entering count as new, so its text is read afresh.
    FHoverItemPos = -1;
    TCaptioned::enterEvent(Event);
}

void TCaptionListBox::mousePressEvent(QMouseEvent* Event) {
    if (!FRightClickSelect || Event->button() != Qt::RightButton) {
        TCaptioned::mousePressEvent(Event);
        return;
    }
    QListWidgetItem* item = itemAt(Event->position().toPoint());
    // NoUpdate moves the caret and leaves the selection for the next steps. With rows 1 to 3
    // selected, a right click on 2 keeps all three, one on 5 leaves just 5, and one on empty space
    // clears the selection.
    setCurrentRow(item ? row(item) : -1, QItemSelectionModel::NoUpdate);
    if (!item || !item->isSelected())
        clearSelection();
    if (item)
        item->setSelected(true);
    DoChange();
}

void TCaptionCheckListBox::AddItem(const QString& Text, bool Checked) {
    // Passing the list as parent appends the item and hands over its ownership.
    auto* item = new QListWidgetItem(Text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Set even when unchecked, since an item without a check state shows no box.
    item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

bool TCaptionCheckListBox::Checked(int Index) const {
    // An index out of range gives a null item, which reads as unchecked here and is ignored in
    // SetChecked.
    const QListWidgetItem* row = item(Index);
    return row && row->checkState() == Qt::Checked;
}

void TCaptionCheckListBox::SetChecked(int Index, bool Value) {
    if (QListWidgetItem* row = item(Index))
        row->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
}

int TCaptionCheckListBox::CheckWidth() const {
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
}

TCaptionStringGrid::TCaptionStringGrid(QWidget* Parent) : TCaptioned(Parent) {
    // Qt's own headers are hidden because the headings are the first rows and columns of cells.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setTabKeyNavigation(true);
}

void TCaptionStringGrid::SetColCount(int Value) {
    setColumnCount(Value);
    MarkFixedCells();
}

void TCaptionStringGrid::SetRowCount(int Value) {
    setRowCount(Value);
    MarkFixedCells();
}

void TCaptionStringGrid::SetFixedCols(int Value) {
    FFixedCols = Value;
    MarkFixedCells();
}

void TCaptionStringGrid::SetFixedRows(int Value) {
    FFixedRows = Value;
    MarkFixedCells();
}

QString TCaptionStringGrid::Cells(int Col, int Row) const {
    // Column comes first in this class's methods but row first in Qt's, so the arguments swap.
    const QTableWidgetItem* cell = item(Row, Col);
    return cell ? cell->text() : QString();
}

void TCaptionStringGrid::SetCells(int Col, int Row, const QString& Value) {
    QTableWidgetItem* cell = item(Row, Col);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(Row, Col, cell);
        // The new item still has Qt's default flags; this gives it those of its position.
        MarkFixedCells();
    }
    cell->setText(Value);
}

void TCaptionStringGrid::MarkFixedCells() {
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col) {
            // In a 3 by 3 grid with one fixed row and one fixed column, 5 cells are headings and 4
            // can be edited.
            const bool fixed = row < FFixedRows || col < FFixedCols;
            QTableWidgetItem* cell = item(row, col);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, col, cell);
            }
            cell->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            // The empty brush takes the heading colour off a cell that is no longer fixed.
            cell->setBackground(fixed ? palette().button() : QBrush());
        }
}

int TCaptionStringGrid::ColRowToIndex(int Col, int Row) const {
    // The :: picks the free function; without it the name would find this method. Shape() is built
    // from the current counts, so an index holds until the grid's size or headings change.
    return ::ColRowToIndex(Shape(), Col, Row);
}

void TCaptionStringGrid::IndexToColRow(int Index, int& Col, int& Row) const {
    ::IndexToColRow(Shape(), Index, Col, Row);
}

void TCaptionStringGrid::keyReleaseEvent(QKeyEvent* Event) {
    TCaptioned::keyReleaseEvent(Event);
    // Masked to three modifiers, so the keypad flag that some arrow keys carry does not count.
    const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = Event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if ((arrow && mods == Qt::NoModifier) || (tab && (mods & ~Qt::ShiftModifier) == Qt::NoModifier)) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        // The cell moved on the key press, so at release Col() and Row() already name the new
        // cell.
        focus.setChild(ColRowToIndex(Col(), Row()));
        QAccessible::updateAccessibility(&focus);
    }
}
