#pragma once

#include "fJOVBase.h"
#include "fEncVitals.h"
#include "fGAF.h"
#include "fJOVBaseMain.h"

#include <QString>
#include <vector>

class QLabel;
class QPlainTextEdit;
class TQLListBox;
class TfraVisitRelated;

// The tag of the visit type page's section list: the editor fills only that list with the
// encounter form's visit type sections.
constexpr int VisitTypeSectionTag = 10;

// The "&Visit Type" page: the visit type from the form's sections with its modifiers, the
// service connection memo and the visit-related questions. Its providers are not built yet.
class TfrmVisitType : public TfrmJOVBase {
    Q_OBJECT
public:
    explicit TfrmVisitType(TComponent* AOwner, QWidget* Parent = nullptr);

    TQLListBox* const lstVTypeSection;
    TQLListBox* const lbxVisits;
    QLabel* const lblMod;
    TQLListBox* const lbMods;
    QPlainTextEdit* const memSCDisplay;
    TfraVisitRelated* const fraVisitRelated;

    // Opens the stored visit type's section and checks its line.
    void MatchVType();
    // The chosen section's visit types; the visit type's line checked.
    void SectionClick();

private:
    void lbxVisitsClickCheck(int Index);
    void lbModsClickCheck(int Index);
    // The modifiers the current line's code allows, checked as the visit type holds them.
    void RefreshModifiers();
    bool IsVisitType(int Index) const;

    bool FChecking = false;
    bool FCheckingMods = false;
    QString FLastCPTCodes;
};

// The "&Procedures" page: the list page's base until its details exist; every procedure is
// acceptable to save.
class TfrmProcedures : public TfrmJOVBaseMain {
    Q_OBJECT
public:
    explicit TfrmProcedures(TComponent* AOwner, QWidget* Parent = nullptr);
    bool OK2SaveProcedures() const { return true; }
};

// One reference per page class while the editor's pages exist.
extern TfrmVisitType* frmVisitType;
extern TfrmJOVBaseMain* frmDiagnoses;
extern TfrmProcedures* frmProcedures;
extern TfrmJOVBaseMain* frmImmunizations;
extern TfrmJOVBaseMain* frmSkinTests;
extern TfrmJOVBaseMain* frmPatientEd;
extern TfrmJOVBaseMain* frmHealthFactors;
extern TfrmJOVBaseMain* frmExams;

// How the editor makes its pages: tab caption and maker, in the order of the tabs.
struct TEncounterPageMaker {
    QString Caption;
    TfrmJOVBase* (*Make)(QWidget* Parent);
};
const std::vector<TEncounterPageMaker>& EncounterPageMakers();
void ClearEncounterPageReferences();
