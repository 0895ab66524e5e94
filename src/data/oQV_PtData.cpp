#include "oQV_PtData.h"

#include "uCore.h"

#include <algorithm>

std::vector<std::unique_ptr<TPatientData>> SelectedPatients;

TPatientData::TPatientData() : JOVData(std::make_unique<TJOVData>()), FPatient(std::make_unique<TPatient>()) {}

// Whatever frees a group record (a removal, removing all, starting over, the close) goes
// through here, so no code reads the current patient from freed memory afterwards.
TPatientData::~TPatientData() {
    if (::Patient == FPatient.get())
        ::Patient = nullptr;
}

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

void AddToSelectedList(std::unique_ptr<TPatientData> Data) {
    SelectedPatients.push_back(std::move(Data));
}

void RemoveFromSelectedList(const TPatientData* Data) {
    const auto found = std::find_if(SelectedPatients.begin(), SelectedPatients.end(),
                                    [Data](const auto& Held) { return Held.get() == Data; });
    if (found == SelectedPatients.end())
        return;
    // Out of the list before it is freed, so the list never holds a record being destroyed.
    std::unique_ptr<TPatientData> freed = std::move(*found);
    SelectedPatients.erase(found);
}
