#pragma once

#include "fDiagnoses.h"
#include "fItemPages.h"
#include "fJOVBase.h"
#include "fJOVBaseMain.h"
#include "fProcedures.h"
#include "fVisitType.h"

#include <QString>
#include <vector>

// The "Vit&als" page: nothing entered yet, so there is always something acceptable to save.
class TfrmEncVitals : public TfrmJOVBase {
    Q_OBJECT
public:
    explicit TfrmEncVitals(TComponent* AOwner, QWidget* Parent = nullptr);
    bool OK2SaveVitals() const { return true; }
};

// The "&GAF" page: no score is entered yet, so none is saved.
class TfrmGAF : public TfrmJOVBase {
    Q_OBJECT
public:
    explicit TfrmGAF(TComponent* AOwner, QWidget* Parent = nullptr);
};

// One reference per page class while the editor's pages exist.
extern TfrmEncVitals* frmEncVitals;
extern TfrmGAF* frmGAF;
extern TfrmProcedures* frmProcedures;
extern TfrmJOVItemPage* frmImmunizations;
extern TfrmJOVItemPage* frmSkinTests;
extern TfrmJOVItemPage* frmPatientEd;
extern TfrmJOVItemPage* frmHealthFactors;
extern TfrmJOVItemPage* frmExams;

// How the editor makes its pages: tab caption and maker, in the order of the tabs.
struct TEncounterPageMaker {
    QString Caption;
    TfrmJOVBase* (*Make)(QWidget* Parent);
};
const std::vector<TEncounterPageMaker>& EncounterPageMakers();
void ClearEncounterPageReferences();
