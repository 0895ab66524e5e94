#pragma once
#include "controls/fBase508Form.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QWidget;
class TCaptionListView;
class TPatientData;

// The patients of the group: one row each with what tells them apart, and the actions that
// take them out of the group again. The rows carry the group's own records.
class TfrmQV_SelectedPatients : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmQV_SelectedPatients(TComponent* AOwner, QWidget* Parent = nullptr);

    // A row for the record, with the location the selection page showed for him.
    void addPatientData(TPatientData* aPtData, const QString& aLocation);
    void loadFromList(const std::vector<std::unique_ptr<TPatientData>>& aList);
    // Frees the record and takes it out of the group, when the group holds it.
    void removePatientFromList(TPatientData* aPatient);
    void setActionStatus();
    void SetFontSize(int NewFontSize) override;
    // Clears the rows without touching the group, as after a start over freed it.
    void ClearRows();
    // The column headers clicked.
    void SortByColumn(int Column);

    int RowCount() const;
    // The rows' records in the order shown.
    std::vector<TPatientData*> RowData() const;
    // After every change of the rows.
    std::function<void()> OnListChanged;
    int SortColumn() const { return FsortCol; }
    bool SortAscending() const { return FsortAscending; }

    TCaptionListView* const lvQvPtList;
    QWidget* const pnlTools;
    QLabel* const lblList;
    QWidget* const tbTools;
    QAction* const acRemove;
    QAction* const acRemoveAll;
    QPushButton* const bbRemove;
    QPushButton* const bbRemoveAll;

protected:
    // With a screen reader, the list speaks its selected patient.
    void AfterConstruction() override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void RemoveExecute();
    void RemoveAllExecute();
    void ListChanged();
    void FitColumn(int Column, const QString& Text);
    void Refill(const std::vector<QString>& Records, const std::vector<TPatientData*>& Data);

    int FsortCol = 0;
    bool FsortAscending = true;
};
