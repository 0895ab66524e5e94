#include "fEncounterPages.h"

#include "fEncounterFrame.h"
#include "fJOVBaseMain.h"

#include "access/FormClassRegistry.h"
#include "common/Pieces.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "data/JOVItems.h"
#include "data/JOVProviderList.h"
#include "data/rJOVForms.h"
#include "platform/AlignLayout.h"

TfrmEncVitals* frmEncVitals = nullptr;
TfrmGAF* frmGAF = nullptr;
TfrmProcedures* frmProcedures = nullptr;
TfrmJOVBaseMain* frmImmunizations = nullptr;
TfrmJOVBaseMain* frmSkinTests = nullptr;
TfrmJOVBaseMain* frmPatientEd = nullptr;
TfrmJOVBaseMain* frmHealthFactors = nullptr;
TfrmJOVBaseMain* frmExams = nullptr;

namespace {

template <class T, T** Reference>
TfrmJOVBase* MakePage(QWidget* Parent) {
    *Reference = TfrmJOVBase::CreateLinked<T>(Parent);
    return *Reference;
}

template <TfrmJOVBaseMain** Reference>
TfrmJOVBase* MakeListPage(QWidget* Parent, const TJOVListPageSettings& Settings) {
    *Reference = TfrmJOVBase::CreateLinked<TfrmJOVBaseMain>(Parent, Settings);
    return *Reference;
}

void QuantityOne(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("1"));
}
void ImmunizationDefaults(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("@"));
    SetPiece(Text, u'^', 7, QStringLiteral("@"));
    SetPiece(Text, u'^', 9, QStringLiteral("0"));
    SetPiece(Text, u'^', 8, QStringLiteral("0"));
}
void SkinTestDefaults(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("@"));
    SetPiece(Text, u'^', 7, QString());
}
void NoValue(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("@"));
}

const TJOVListPageSettings kImmunizations{QStringLiteral("IMM"), 20, QStringLiteral("Other Immunization..."), 0,
                                          EncounterTabs::Immunizations, QStringLiteral("Encouner Immunization"),
                                          "frmImmunizations", 4, &ImmunizationDefaults, &ListImmunizationsOfSection};
const TJOVListPageSettings kSkinTests{QStringLiteral("SK"), 21, QStringLiteral("Other Skin Test..."), 0,
                                      EncounterTabs::SkinTests, QStringLiteral("Encounter Skin Test form"),
                                      "frmSkinTests", 3, &SkinTestDefaults, &ListSkinTestsOfSection};
const TJOVListPageSettings kPatientEd{QStringLiteral("PED"), 22, QStringLiteral("Other Education Topic..."), 0,
                                      EncounterTabs::PatientEd, QStringLiteral("Patient Education"),
                                      "frmPatientEd", 2, &NoValue, &ListEducationOfSection};
const TJOVListPageSettings kHealthFactors{QStringLiteral("HF"), 23, QStringLiteral("Other Health Factor..."), 0,
                                          EncounterTabs::HealthFactors, QStringLiteral("Health Factor page"),
                                          "frmHealthFactors", 2, &NoValue, &ListHealthFactorsOfSection};
const TJOVListPageSettings kExams{QStringLiteral("XAM"), 24, QStringLiteral("Other Exam..."), 0,
                                  EncounterTabs::Exams, QStringLiteral("Encounter Examinations"),
                                  "frmExams", 2, &NoValue, &ListExamsOfSection};

} // namespace


TfrmEncVitals::TfrmEncVitals(TComponent* AOwner, QWidget* Parent) : TfrmJOVBase(AOwner, Parent) {
    SetName(QStringLiteral("frmEncVitals"));
    setWindowTitle(QStringLiteral("Vitals"));
    FTabName = EncounterTabs::Vitals;
}

TfrmGAF::TfrmGAF(TComponent* AOwner, QWidget* Parent) : TfrmJOVBase(AOwner, Parent) {
    SetName(QStringLiteral("frmGAF"));
    setWindowTitle(QStringLiteral("frmGAF"));
    FTabName = EncounterTabs::GAF;
}

const TJOVListPageSettings ProceduresPageSettings{QStringLiteral("CPT"), 13, QStringLiteral("Other Procedure..."), 1,
                                                  EncounterTabs::Procedures, QStringLiteral("Encounter Procedure"),
                                                  "frmProcedures", 2, &QuantityOne, &ListProceduresOfSection};

TfrmProcedures::TfrmProcedures(TComponent* AOwner, QWidget* Parent)
    : TfrmJOVBaseMain(AOwner, ProceduresPageSettings, Parent) {}

const std::vector<TEncounterPageMaker>& EncounterPageMakers() {
    static const std::vector<TEncounterPageMaker> makers{
        {EncounterTabs::VisitType, &MakePage<TfrmVisitType, &frmVisitType>},
        {EncounterTabs::Diagnoses, &MakePage<TfrmDiagnoses, &frmDiagnoses>},
        {EncounterTabs::Procedures, &MakePage<TfrmProcedures, &frmProcedures>},
        {EncounterTabs::Vitals, &MakePage<TfrmEncVitals, &frmEncVitals>},
        {EncounterTabs::Immunizations, [](QWidget* p) { return MakeListPage<&frmImmunizations>(p, kImmunizations); }},
        {EncounterTabs::SkinTests, [](QWidget* p) { return MakeListPage<&frmSkinTests>(p, kSkinTests); }},
        {EncounterTabs::PatientEd, [](QWidget* p) { return MakeListPage<&frmPatientEd>(p, kPatientEd); }},
        {EncounterTabs::HealthFactors, [](QWidget* p) { return MakeListPage<&frmHealthFactors>(p, kHealthFactors); }},
        {EncounterTabs::Exams, [](QWidget* p) { return MakeListPage<&frmExams>(p, kExams); }},
        {EncounterTabs::GAF, &MakePage<TfrmGAF, &frmGAF>},
    };
    return makers;
}

void ClearEncounterPageReferences() {
    frmVisitType = nullptr;
    frmEncVitals = nullptr;
    frmGAF = nullptr;
    frmProcedures = nullptr;
    frmDiagnoses = nullptr;
    frmImmunizations = frmSkinTests = nullptr;
    frmPatientEd = frmHealthFactors = frmExams = nullptr;
}
