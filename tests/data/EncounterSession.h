#pragma once

#include "ClinicalSession.h"

#include "data/CurrentEncounterData.h"
#include "data/JOVData.h"
#include "data/Patient.h"

#include <QStringList>
#include <memory>
#include <optional>

// The demo session with the encounter package's run caches emptied, a current encounter-data
// visit the test sets, and the calls since a mark read from the call log.
class EncounterSession : public ClinicalSession {
protected:
    static constexpr qint64 kMentalHealthClinic = 2002;
    static constexpr qint64 kPrimaryCareClinic = 2003;
    static constexpr qint64 kWard = 2101;
    static inline const QString kAlpha = QStringLiteral("100001"); // service connected, three problems
    static inline const QString kAlfa = QStringLiteral("100002");  // no problems
    static inline const QString kDelta = QStringLiteral("100005"); // died Jan 15, 2025 14:23

    void SetUp() override;
    void TearDown() override;

    // Makes that patient the current one.
    void UsePatient(const QString& DFN);
    // The next call of the procedure is answered by the fault: "EMPTY", "ERROR" or "DROP".
    static void FaultNext(const QString& RPCName, const QString& Kind);
    static int CallLogMark();
    // The names of the procedures called since the call log held Mark entries.
    static QStringList CallsSince(int Mark);
    // The Params part of the entry of the last call.
    static QStringList LastCallParams();

    // The current encounter data, at the demo visit's time.
    TJOVData Visit;

private:
    std::unique_ptr<TPatient> FPatient;
};
