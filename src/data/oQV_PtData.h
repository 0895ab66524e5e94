#pragma once

#include "JOVData.h"
#include "common/Inspectable.h"
#include "Patient.h"
#include "uPEK.h"

#include "platform/Component.h"

#include <QString>
#include <memory>
#include <vector>

// One patient of the group: the patient, the note that will be his, his own encounter data and
// the flags of the signing run.
class TPatientData : public TObject, public IInspectable {
public:
    TPatientData();
    // The current patient (uCore.h Patient) no longer points at this record's patient.
    ~TPatientData() override;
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

    // Removes the patient's encounter data of the note on the server: every item is saved as
    // deleted. Sends nothing when there is no data.
    void EraseJOVData();
    // The summary of the encounter data, "No Data found" when it shows nothing.
    QString JOVSummary() const;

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
// Appends Data to the group.
void AddToSelectedList(std::unique_ptr<TPatientData> Data);
// Takes Data out of the group and frees it; nothing for a record the group does not hold.
void RemoveFromSelectedList(const TPatientData* Data);
