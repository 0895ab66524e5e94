#pragma once

#include "fDiagnoses.h"
#include "fEncVitals.h"
#include "fGAF.h"
#include "fItemPages.h"
#include "fJOVBase.h"
#include "fJOVBaseMain.h"
#include "fProcedures.h"
#include "fVisitType.h"

#include <QString>
#include <vector>

// One reference per page class while the editor's pages exist.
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
