#pragma once

#include "fJOVBase.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TQLComboBox;
class TQLListBox;
class TfraVisitRelated;

// The tag of the visit type page's section list: the editor fills only that list with the
// encounter form's visit type sections.
constexpr int VisitTypeSectionTag = 10;

// The "&Visit Type" page: the visit type from the form's sections with its modifiers, the
// service connection memo, the visit-related questions, and the encounter's providers with the
// primary one.
class TfrmVisitType : public TfrmJOVBase {
    Q_OBJECT
public:
    explicit TfrmVisitType(TComponent* AOwner, QWidget* Parent = nullptr);

    QWidget* const pnlTop;
    TQLListBox* const lstVTypeSection;
    TQLListBox* const lbxVisits;
    QLabel* const lblMod;
    TQLListBox* const lbMods;
    QWidget* const pnlMiddle;
    QPlainTextEdit* const memSCDisplay;
    TfraVisitRelated* const fraVisitRelated;
    QWidget* const pnlBottom;
    QLabel* const lblPtProvider;
    TQLComboBox* const cboPtProvider;
    QPushButton* const btnAdd;
    QPushButton* const btnDelete;
    QPushButton* const btnPrimary;
    QLabel* const lblProviders;
    TQLListBox* const lbProviders;

    // Opens the stored visit type's section and checks its line.
    void MatchVType();
    // The chosen section's visit types; the visit type's line checked.
    void SectionClick();
    // lbProviders from the encounter's providers, the buttons enabled for what is selected.
    void ShowProviders();
    void SetFontSize(int NewFontSize) override;
    void CleanUp() override;

    void btnAddClick();
    void btnDeleteClick();
    void btnPrimaryClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FitPanelsAroundQuestions();
    void lbxVisitsClickCheck(int Index);
    void lbModsClickCheck(int Index);
    // The modifiers the current line's code allows, checked as the visit type holds them.
    void RefreshModifiers();
    bool IsVisitType(int Index) const;
    int ProviderRow(const QString& IEN) const;
    void cboPtProviderNeedData(const QString& StartFrom, int Direction);
    void EnableProviderButtons();
    // The combo starts at the pending default provider, else the pending user, else the user.
    void StartProviderCombo();

    bool FChecking = false;
    bool FCheckingMods = false;
    QString FLastCPTCodes;
};

// The page while the editor's pages exist.
extern TfrmVisitType* frmVisitType;
