#include "oQV_PtData.h"

#include <algorithm>

std::vector<std::unique_ptr<TPatientData>> SelectedPatients;

TPatientData::TPatientData() : JOVData(std::make_unique<TJOVData>()), FPatient(std::make_unique<TPatient>()) {}

void TPatientData::EraseJOVData() {
    if (!JOVData->HasData())
        return;
    JOVData->setFlags(true, true);
    JOVData->Save(PtNote.NoteIEN, FPatient->DFN(), true);
}

QString TPatientData::JOVSummary() const {
    const QString text = JOVDataText(JOVData.get(), false);
    const bool visible = std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace() && c.isPrint(); });
    return visible ? text : QStringLiteral("No Data found");
}

TPatientData* FindPatientData(const QString& DFN) {
    for (const auto& data : SelectedPatients)
        if (data->Patient().DFN() == DFN)
            return data.get();
    return nullptr;
}
