#pragma once

#include "common/Inspectable.h"
#include "Patient.h"
#include "uPEK.h"

#include "platform/Component.h"

#include <QString>
#include <memory>
#include <vector>

// Stands for the encounter data of one note until the encounter model brings its class.
class TJOVData {};

// One patient of the group: the patient, the note that will be his, his own encounter data and
// the flags of the signing run.
class TPatientData : public TObject, public IInspectable {
public:
    TPatientData();
    TPatientData(const TPatientData&) = delete;
    TPatientData& operator=(const TPatientData&) = delete;
    // What the debug view shows of it.
    QString InspectedClassName() const override;
    QList<TInspectedField> InspectedFields() const override;

    bool OKForSign() const { return FOKForSign; }
    void SetOKForSign(bool Value) { FOKForSign = Value; }
    TPatient& Patient() { return *FPatient; }
    const TPatient& Patient() const { return *FPatient; }
    bool AdditionalSigner() const { return FAdditionalSigner; }
    void SetAdditionalSigner(bool Value) { FAdditionalSigner = Value; }

    TEditNoteRec PtNote;
    std::unique_ptr<TJOVData> JOVData;

private:
    bool FOKForSign = false;
    std::unique_ptr<TPatient> FPatient;
    bool FAdditionalSigner = false;
};

// The patients of the group in the order they were added; the selection page fills it.
extern std::vector<std::unique_ptr<TPatientData>> SelectedPatients;

// The first record of that patient, nullptr when he is not in the group.
TPatientData* FindPatientData(const QString& DFN);
