#pragma once

#include "fJOVBase.h"

#include <QString>

class TCaptionListView;

// A page with the grid of chosen items: selection by row, kept across a rebuild of the grid.
class TfrmJOVBaseGrid : public TfrmJOVBase {
    Q_OBJECT
public:
    explicit TfrmJOVBaseGrid(TComponent* AOwner, QWidget* Parent = nullptr);

    QWidget* const pnlGrid;
    QWidget* const pnlGridLeft;
    TCaptionListView* const lstCaptionList;
    QWidget* const pnlGridBottom;
    QWidget* const pnlGridRight;

    // -1 without a selected row, else the first selected one; set, exactly that row is selected.
    int GridIndex() const;
    void SetGridIndex(int Value);
    bool GridSelected(int Row) const;
    void SetGridSelected(int Row, bool Value);
    int GridSelCount() const;
    void ClearGrid();
    // The detail controls show the selected rows; the base has none.
    virtual void RefreshDetailControls() {}

protected:
    void SaveGridSelection();
    void RestoreGridSelection();

    QString FSel;
};
