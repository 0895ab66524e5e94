/*
 * Keeps the grid's selection in the view's own selection model and offers it by row number. Any
 * change there, by the user or by code, runs the virtual RefreshDetailControls, through which
 * derived pages update their detail controls. SaveGridSelection and RestoreGridSelection bracket a
 * rebuild of the rows and share FSel, which holds one character per row.
 */
#include "fJOVBaseGrid.h"

#include "controls/CaptionListView.h"
#include "controls/uQV_Utils.h"
#include "platform/AlignLayout.h"

#include <QItemSelectionModel>

TfrmJOVBaseGrid::TfrmJOVBaseGrid(TComponent* AOwner, QWidget* Parent)
    : TfrmJOVBase(AOwner, Parent),
      pnlGrid(NewPanel("pnlGrid", this)),
      pnlGridLeft(NewPanel("pnlGridLeft", pnlGrid)),
      lstCaptionList(new TCaptionListView(pnlGridLeft)),
      pnlGridBottom(NewPanel("pnlGridBottom", pnlGridLeft)),
      pnlGridRight(NewPanel("pnlGridRight", pnlGrid)) {
    SetName(QStringLiteral("frmJOVBaseGrid"));
    lstCaptionList->setObjectName(QStringLiteral("lstCaptionList"));
    lstCaptionList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCaptionList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstCaptionList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstCaptionList->setRootIsDecorated(false);
    SetAlign(pnlGrid, TAlign::alClient);
    pnlGridRight->resize(200, pnlGridRight->height());
    SetAlign(pnlGridRight, TAlign::alRight);
    SetAlign(pnlGridLeft, TAlign::alClient);
    pnlGridBottom->resize(pnlGridBottom->width(), 32);
    SetAlign(pnlGridBottom, TAlign::alBottom);
    SetAlign(lstCaptionList, TAlign::alClient);
    connect(lstCaptionList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { RefreshDetailControls(); });
}

// A row counts as selected only when all its columns are, which SelectRows and the Rows flag in
// SetGridSelected ensure.
bool TfrmJOVBaseGrid::GridSelected(int Row) const {
    const QItemSelectionModel* selection = lstCaptionList->selectionModel();
    return selection && selection->isRowSelected(Row, QModelIndex());
}

void TfrmJOVBaseGrid::SetGridSelected(int Row, bool Value) {
    if (Row < 0 || Row >= lstCaptionList->Count())
        return;
    lstCaptionList->selectionModel()->select(lstCaptionList->model()->index(Row, 0),
                                             (Value ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                                 | QItemSelectionModel::Rows);
}

int TfrmJOVBaseGrid::GridSelCount() const {
    int count = 0;
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        count += GridSelected(row) ? 1 : 0;
    return count;
}

int TfrmJOVBaseGrid::GridIndex() const {
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        if (GridSelected(row))
            return row;
    return -1;
}

// A Value outside the grid, such as -1, just clears the selection.
void TfrmJOVBaseGrid::SetGridIndex(int Value) {
    lstCaptionList->selectionModel()->clearSelection();
    SetGridSelected(Value, true);
    // NoUpdate moves the current cell, where keyboard navigation starts, without touching the
    // selection made above.
    if (Value >= 0 && Value < lstCaptionList->Count())
        lstCaptionList->selectionModel()->setCurrentIndex(lstCaptionList->model()->index(Value, 0),
                                                          QItemSelectionModel::NoUpdate);
    // Called outright, because selectionChanged is not emitted when the selection ends up as it
    // was.
    RefreshDetailControls();
}

void TfrmJOVBaseGrid::ClearGrid() {
    lstCaptionList->selectionModel()->clearSelection();
    RefreshDetailControls();
}

// Rows 0 and 2 selected out of three give "101".
void TfrmJOVBaseGrid::SaveGridSelection() {
    FSel.clear();
    for (int row = 0; row < lstCaptionList->Count(); ++row)
        FSel += GridSelected(row) ? u'1' : u'0';
}

// The flags go by position, so the rows must still be in the order they had when saved. Rows
// beyond the saved length keep their state.
void TfrmJOVBaseGrid::RestoreGridSelection() {
    for (int row = 0; row < lstCaptionList->Count() && row < FSel.size(); ++row)
        SetGridSelected(row, FSel.at(row) == u'1');
}
