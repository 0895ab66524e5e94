/*
 * Prepares a session for encounter tests and turns the call log into lists a test can compare. A
 * test takes CallLogMark before an action and hands it to CallsSince afterwards. SetUp registers
 * Visit by address as the current encounter data, so TearDown withdraws it before the fixture is
 * gone.
 */
#include "EncounterSession.h"

#include "data/rJOV.h"
#include "data/uCore.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"

#include <QRegularExpression>

void EncounterSession::SetUp() {
    ClinicalSession::SetUp();
    SetRPCLogCapacity(1000);
    ResetJOVRunCaches();
    ForAllPatients = false;
    Visit.Clear();
    Visit.SetDateTime(kVisitTime);
    SetCurrentEncounterData(&Visit);
}

void EncounterSession::TearDown() {
    SetCurrentEncounterData(nullptr);
    ForAllPatients = false;
    ResetJOVRunCaches();
    ClinicalSession::TearDown();
    // Released last, because Patient may still point at it while the base class tears down.
    FPatient.reset();
}

void EncounterSession::UsePatient(const QString& DFN) {
    FPatient = std::make_unique<TPatient>();
    FPatient->SetDFN(DFN);
    Patient = FPatient.get();
}

void EncounterSession::FaultNext(const QString& RPCName, const QString& Kind) {
    RemoteCall(QStringLiteral("XTEST FAULT"), {RPCName, Kind, 1});
}

int EncounterSession::CallLogMark() {
    return RPCLogCount();
}

QStringList EncounterSession::CallsSince(int Mark) {
    QStringList names;
    for (int i = Mark; i < RPCLogCount(); ++i) {
        TStringList entry;
        LoadRPCLogEntry(entry, i);
        names += entry.Count() > 0 ? entry[0] : QString();
    }
    return names;
}

QStringList EncounterSession::LastCallParams() {
    TStringList entry;
    LoadRPCLogEntry(entry, RPCLogCount() - 1);
    const QStringList lines = entry.ToQStringList();
    const qsizetype params = lines.indexOf(QRegularExpression(QStringLiteral("^Params -+$")));
    const qsizetype results = lines.indexOf(QRegularExpression(QStringLiteral("^Results -+$")));
    return params < 0 || results < 0 ? QStringList() : lines.mid(params + 1, results - params - 2);
}
