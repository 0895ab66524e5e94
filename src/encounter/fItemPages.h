#pragma once

#include "fJOVBaseMain.h"

#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class TJOVItem;
class TQLCheckBox;
class TQLComboBox;

// One coded value of an item page's details: a combo filled from the code set of Tag, whose
// chosen code goes into the item field Field gives.
struct TItemDetailCombo {
    const char* Name;
    QString Caption;
    int Tag;
    // The field of an item of the page's class; null for an item of another class.
    QString* (*Field)(TJOVItem& Item);
};

// What sets the five item pages apart: their list page settings, section label, grid columns,
// detail combos, and the skin test's reading, the immunization's contraindication and the
// exam's skipped "(None selected)".
struct TItemPageKind {
    TJOVListPageSettings List;
    QString SectionLabel;
    QStringList Columns;
    std::vector<TItemDetailCombo> Combos;
    bool Contraindication = false;
    bool Reading = false;
    bool SkipNoneSelected = false;
};

extern const TItemPageKind ImmunizationsPage;
extern const TItemPageKind SkinTestsPage;
extern const TItemPageKind PatientEdPage;
extern const TItemPageKind HealthFactorsPage;
extern const TItemPageKind ExamsPage;

// The immunizations, skin tests, patient education, health factors and exams pages: a list page
// whose details set one or two coded values on every selected row at once and show the value
// the selected rows share.
class TfrmJOVItemPage : public TfrmJOVBaseMain {
    Q_OBJECT
public:
    TfrmJOVItemPage(TComponent* AOwner, const TItemPageKind& Kind, QWidget* Parent = nullptr);

    // In the order of the kind's combos.
    const std::vector<QLabel*>& DetailLabels() const { return FLabels; }
    const std::vector<TQLComboBox*>& DetailCombos() const { return FCombos; }
    // Only on the immunizations page.
    TQLCheckBox* ckbContra = nullptr;
    // Only on the skin tests page: the reading, and the two date edits that stay hidden.
    QLabel* lblReading = nullptr;
    QComboBox* cboReading = nullptr;
    QLabel* lblDtRead = nullptr;
    QLineEdit* edtDtRead = nullptr;
    QLabel* lblDTGiven = nullptr;
    QLineEdit* edtDTGiven = nullptr;

    void RefreshDetailControls() override;
    void SetFontSize(int NewFontSize) override;
    void CleanUp() override;

private:
    void ComboChange(size_t Index);
    void ckbContraClick();
    void cboReadingChange();
    // The reading is hidden while the results read "NO TAKE", in any case.
    void ShowReadingForResults();
    void AddReading(QWidget* Details);

    const TItemPageKind& FKind;
    std::vector<QLabel*> FLabels;
    std::vector<TQLComboBox*> FCombos;
};
