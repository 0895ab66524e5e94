#pragma once

#include "controls/fBase508Dialog.h"

#include <QString>

class QLabel;
class TImageList;
class TKW508ImageListLabeler;
class TQLComboBox;
class TQLTreeNode;
class TQLTreeView;

// The health factors of the location, as a flat list and as a tree under their categories; the
// list and the tree follow each other.
class TfrmHFSearch : public TfrmBase508Dialog {
    Q_OBJECT
public:
    explicit TfrmHFSearch(TComponent* AOwner, QWidget* Parent = nullptr);

    QLabel* const lblCat;
    TQLComboBox* const cbxSearch;
    TQLTreeView* const tvSearch;
    // The closed and the open folder of a category, spoken through the labeler.
    TImageList* const ilFolders;
    TKW508ImageListLabeler* const imgLblHealthFactors;

    // Factor lines "ID^name^F^category ID" and category lines "ID^name^C" of Location; the
    // selection stays when its factor is still there.
    void LoadFactors(qint64 Location);
    qint64 LoadedLocation() const { return FLocation; }
    QString Code() const { return FCode; }
    void SetFontSize(int NewFontSize) override;

    void cbxSearchChange();
    void tvSearchChange();

private:
    void UpdateCategory();
    void ShowFolder(TQLTreeNode* Node);
    void Choose();

    QString FCode;
    bool FChanging = false;
    qint64 FLocation = -1;
};

// The chosen health factor as its ID and name, empty when cancelled. The picker is made once
// per run and keeps its state.
void PickOtherHealthFactor(QString& Code);
// Frees the picker kept for the run; the editor's module does at its end.
void FreeHealthFactorPicker();
