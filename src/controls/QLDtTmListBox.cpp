/*
 * Picks one numbered row by click or key while a minimum and a maximum lock the rows outside them.
 * RowAllowed is the single test of those limits, used by the shading, the keys, the mouse and
 * SetItemIndex alike. Rows added after a limit was set are tested at once but get their shading
 * only when a limit is set again.
 */
#include "QLDtTmListBox.h"

#include "DtTmLogic.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int PageRows = 11;

} // namespace

TQLDtTmListBox::TQLDtTmListBox(QWidget* Parent) : QListWidget(Parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TQLDtTmListBox::SetMinTime(int Value) {
    fMinTime = Value;
    ShadeRows();
}

void TQLDtTmListBox::SetMaxTime(int Value) {
    fMaxTime = Value;
    ShadeRows();
}

bool TQLDtTmListBox::RowAllowed(int Row) const {
    const QListWidgetItem* row = item(Row);
    if (!row)
        return false;
    const int number = RowNumber(row->text());
    // Both limits are inclusive: with 8 and 17, the numbers 8 and 17 pass while 7 and 18 are
    // locked.
    return !(fMinTime != -1 && number < fMinTime) && !(fMaxTime != -1 && number > fMaxTime);
}

int TQLDtTmListBox::ItemIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TQLDtTmListBox::SetItemIndex(int Value) {
    if (Value < 0) {
        clearSelection();
        // Key steps start from the current row, so it is dropped together with the selection.
        setCurrentRow(-1, QItemSelectionModel::Clear);
        return;
    }
    if (RowAllowed(Value))
        setCurrentRow(Value, QItemSelectionModel::ClearAndSelect);
}

int TQLDtTmListBox::SelectedNumber() const {
    const int index = ItemIndex();
    return index < 0 ? -1 : RowNumber(item(index)->text());
}

void TQLDtTmListBox::ShadeRows() {
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* row = item(i);
        const bool allowed = RowAllowed(i);
        row->setFlags(allowed ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
        row->setBackground(allowed ? QBrush() : QBrush(QColor(0xC0, 0xC0, 0xC0)));
        if (!allowed && row->isSelected())
            row->setSelected(false);
    }
}

void TQLDtTmListBox::keyPressEvent(QKeyEvent* Event) {
    int step = 0;
    switch (Event->key()) {
    case Qt::Key_PageUp: step = -PageRows; break;
    case Qt::Key_PageDown: step = PageRows; break;
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    default: QListWidget::keyPressEvent(Event); return;
    }
    // Without a current row, a step down counts from -1 and a step up from count(): Down lands on
    // row 0, PageDown on row 10, Up on the last row.
    const int from = currentRow() < 0 ? (step > 0 ? -1 : count()) : currentRow();
    const int target = from + step;
    // Past either end or onto a locked row: the key is swallowed.
    if (target < 0 || target >= count() || !RowAllowed(target))
        return;
    SetItemIndex(target);
    emit Picked(target);
}

// The base handler is not called, so a click on a locked row or on empty space leaves the
// selection as it was.
void TQLDtTmListBox::mousePressEvent(QMouseEvent* Event) {
    const QListWidgetItem* clicked = itemAt(Event->position().toPoint());
    if (!clicked || !RowAllowed(row(clicked)))
        return;
    const int target = row(clicked);
    SetItemIndex(target);
    emit Picked(target);
}
