#pragma once

#include "fJOVBase.h"
#include "fJOVBaseMain.h"

#include <QString>
#include <vector>

class QPlainTextEdit;
class TQLListBox;
class TfraVisitRelated;

// The tag of the visit type page's section list: the editor fills only that list with the
// encounter form's visit type sections.
constexpr int VisitTypeSectionTag = 10;

// The "&Visit Type" page as far as the editor needs it: its section list and the service
// connection memo. Choosing a visit type and its providers are not built yet.
class TfrmVisitType : public TfrmJOVBase {
    Q_OBJECT
public:
    explicit TfrmVisitType(TComponent* AOwner, QWidget* Parent = nullptr);

    TQLListBox* const lstVTypeSection;
    QPlainTextEdit* const memSCDisplay;
    TfraVisitRelated* const fraVisitRelated;

    // Selects and checks the stored visit type; nothing to select yet.
    void MatchVType() {}
    // The chosen section's visit types; none to list yet.
    void SectionClick() {}
};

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
extern TfrmVisitType* frmVisitType;
extern TfrmEncVitals* frmEncVitals;
extern TfrmGAF* frmGAF;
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
