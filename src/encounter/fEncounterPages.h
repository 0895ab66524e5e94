#pragma once

#include "fDiagnoses.h"
#include "fJOVBase.h"
#include "fJOVBaseMain.h"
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

// The "&Procedures" page: the list page's base until its details exist; every procedure is
// acceptable to save.
class TfrmProcedures : public TfrmJOVBaseMain {
    Q_OBJECT
public:
    explicit TfrmProcedures(TComponent* AOwner, QWidget* Parent = nullptr);
    bool OK2SaveProcedures() const { return true; }
};

// One reference per page class while the editor's pages exist.
extern TfrmEncVitals* frmEncVitals;
extern TfrmGAF* frmGAF;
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
