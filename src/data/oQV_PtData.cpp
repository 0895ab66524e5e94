#include "oQV_PtData.h"

std::vector<std::unique_ptr<TPatientData>> SelectedPatients;

TPatientData::TPatientData() : JOVData(std::make_unique<TJOVData>()), FPatient(std::make_unique<TPatient>()) {}

TPatientData* FindPatientData(const QString& DFN) {
    for (const auto& data : SelectedPatients)
        if (data->Patient().DFN() == DFN)
            return data.get();
    return nullptr;
}
