/*
 * Makes the encounter editor's pages from a table that pairs a tab caption with a maker function.
 * A maker creates its page under the given parent, stores it in that page's global pointer and
 * returns it as the common base, so a caller can build the pages without knowing their classes.
 * The pointers hold until ClearEncounterPageReferences sets them back to null.
 */
#include "fEncounterPages.h"

#include "fEncounterFrame.h"

TfrmProcedures* frmProcedures = nullptr;
TfrmJOVItemPage* frmImmunizations = nullptr;
TfrmJOVItemPage* frmSkinTests = nullptr;
TfrmJOVItemPage* frmPatientEd = nullptr;
TfrmJOVItemPage* frmHealthFactors = nullptr;
TfrmJOVItemPage* frmExams = nullptr;

namespace {

// The global's address is a template argument, so an instance is a plain function that fits Make.
template <class T, T** Reference>
TfrmJOVBase* MakePage(QWidget* Parent) {
    *Reference = TfrmJOVBase::CreateLinked<T>(Parent);
    return *Reference;
}

template <TfrmJOVItemPage** Reference>
TfrmJOVBase* MakeItemPage(QWidget* Parent, const TItemPageKind& Kind) {
    *Reference = TfrmJOVBase::CreateLinked<TfrmJOVItemPage>(Parent, Kind);
    return *Reference;
}

} // namespace

const std::vector<TEncounterPageMaker>& EncounterPageMakers() {
    // Built at the first call. The lambdas capture nothing, which lets them convert to the
    // function pointer in Make.
    static const std::vector<TEncounterPageMaker> makers{
        {EncounterTabs::VisitType, &MakePage<TfrmVisitType, &frmVisitType>},
        {EncounterTabs::Diagnoses, &MakePage<TfrmDiagnoses, &frmDiagnoses>},
        {EncounterTabs::Procedures, &MakePage<TfrmProcedures, &frmProcedures>},
        {EncounterTabs::Vitals, &MakePage<TfrmEncVitals, &frmEncVitals>},
        {EncounterTabs::Immunizations,
         [](QWidget* p) { return MakeItemPage<&frmImmunizations>(p, ImmunizationsPage); }},
        {EncounterTabs::SkinTests, [](QWidget* p) { return MakeItemPage<&frmSkinTests>(p, SkinTestsPage); }},
        {EncounterTabs::PatientEd, [](QWidget* p) { return MakeItemPage<&frmPatientEd>(p, PatientEdPage); }},
        {EncounterTabs::HealthFactors,
         [](QWidget* p) { return MakeItemPage<&frmHealthFactors>(p, HealthFactorsPage); }},
        {EncounterTabs::Exams, [](QWidget* p) { return MakeItemPage<&frmExams>(p, ExamsPage); }},
        {EncounterTabs::GAF, &MakePage<TfrmGAF, &frmGAF>},
    };
    return makers;
}

// Deletes nothing: it drops pointers that would otherwise outlive their pages. A page added to the
// table needs its reset here.
void ClearEncounterPageReferences() {
    frmVisitType = nullptr;
    frmEncVitals = nullptr;
    frmGAF = nullptr;
    frmProcedures = nullptr;
    frmDiagnoses = nullptr;
    frmImmunizations = frmSkinTests = nullptr;
    frmPatientEd = frmHealthFactors = frmExams = nullptr;
}
