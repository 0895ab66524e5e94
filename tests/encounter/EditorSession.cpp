/*
 * Runs the encounter editor's tests on a visit time of their own, with patients whose notes exist
 * on halvod. A test adds a patient, may save an earlier encounter for him, and opens the editor on
 * the shared encounter data. Results are read back by loading the note again or by picking the
 * save calls out of the call log. SetUp and TearDown reset the globals and the location's settings
 * that tests change.
 */
#include "EditorSession.h"

#include "access/KW508AccessibilityRouter.h"
#include "access/managers/AccessManagersModule.h"
#include "common/Pieces.h"
#include "controls/QLListBox.h"
#include "data/rJOV.h"
#include "data/uCore.h"
#include "encounter/fEncounterFrame.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"

#include <QTest>

void EditorSession::SetUpTestSuite() {
    InitBase508FormModule();
    InitAccessManagersModule();
    InitEncounterFrameModule();
}

// The frame's module was started last and is ended first, while the modules started before it are
// still there.
void EditorSession::TearDownTestSuite() {
    FinalizeEncounterFrameModule();
    FinalizeBase508FormModule();
    FinalizeAccessManagersModule();
    FinalizeAccessibilityRouter();
}

void EditorSession::SetUp() {
    EncounterSession::SetUp();
    // A mark into the call log holds only while the log drops no entry: the editor's tests make
    // more calls in one run than the log keeps.
    SetRPCLogCapacity(1000000);
    // Counts through all tests of the process. The third test, for example, gets kVisitTime plus
    // 0.0003, three minutes later.
    static int tests = 0;
    VisitTime = kVisitTime + ++tests * 0.0001;
    Encounter->SetDateTime(VisitTime);
    // The editor's own encounter data is the current one, as in the program.
    SetCurrentEncounterData(&EncounterData());
    EncounterData().Clear();
    SelectedPatients.clear();
}

void EditorSession::TearDown() {
    SelectedPatients.clear();
    // A test may have changed the location's answers on halvod, where they would outlast it.
    SetLocationPrompt(kTherapyClinic, 1, false, kProvider);
    EncounterSession::TearDown();
    FPatients.clear();
}

TPatientData& EditorSession::AddGroupPatient(const QString& DFN) {
    auto record = std::make_unique<TPatientData>();
    record->Patient().SetDFN(DFN);
    record->PtNote = GroupNote();
    record->PtNote.DateTime = VisitTime;
    // Each patient's note carries the category of his own visit, as the group note page makes it.
    const QChar groupCategory = Encounter->VisitCategory();
    // Set only while the note is created, then put back, so that an inpatient's category does not
    // pass to the next patient.
    Encounter->SetVisitCategory(ServiceCategoryFor(u'A', Encounter->Location(), record->Patient().Inpatient()));
    record->PtNote.NoteIEN = CreatedNote(DFN);
    Encounter->SetVisitCategory(groupCategory);
    record->JOVData->SetNoteIEN(record->PtNote.NoteIEN);
    record->JOVData->SetPatientName(record->Patient().Name());
    SelectedPatients.push_back(std::move(record));
    // The list holds pointers, so the reference stays good when more patients are added, until the
    // list is cleared.
    return *SelectedPatients.back();
}

void EditorSession::SaveEarlierEncounter(TPatientData& PatientData, const QString& VisitType,
                                         const QStringList& Providers) {
    TJOVData& data = *PatientData.JOVData;
    // Set for the save only and null afterwards; a test that needs a current patient must choose
    // him after this call.
    Patient = &PatientData.Patient();
    data.SetUseEncounter(true);
    data.SetVisitCategory(ServiceCategoryFor(u'A', Encounter->Location(), PatientData.Patient().Inpatient()));
    if (!VisitType.isEmpty())
        data.SetVisitType(VisitTypeOf(VisitType));
    for (const QString& provider : Providers)
        data.Providers().AddProvider(Piece(provider, u'^', 1), Piece(provider, u'^', 2), provider == Providers.first());
    data.Save(PatientData.PtNote.NoteIEN, PatientData.Patient().DFN(), true);
    Patient = nullptr;
}

std::unique_ptr<TJOVData> EditorSession::Loaded(qint64 Note) {
    // A new object each time, so nothing a test holds in memory can pass for saved data.
    auto data = std::make_unique<TJOVData>();
    data->JOVForNote(Note, nullptr);
    return data;
}

// Mark is the number of log entries at an earlier moment and so the index of the first later one.
QList<QStringList> EditorSession::SaveListsSince(int Mark) {
    QList<QStringList> lists;
    for (int i = Mark; i < RPCLogCount(); ++i) {
        TStringList entry;
        LoadRPCLogEntry(entry, i);
        if (entry.Count() == 0 || entry[0] != QStringLiteral("QLWJOV SAVE"))
            continue;
        QStringList list;
        for (const QString& line : entry.ToQStringList())
            if (line.startsWith(QStringLiteral("\t(")))
                list += line.section(QStringLiteral(")="), 1);
        lists += list;
    }
    return lists;
}

void EditorSession::SetLocationPrompt(qint64 Location, int Level, bool Force, qint64 DefaultProvider) {
    RemoteCall(QStringLiteral("XTEST ENCOUNTER LOCATION"), {Location, Level, Force ? 1 : 0, 0, DefaultProvider});
    // Answers already cached would otherwise hide the new setting.
    ResetJOVRunCaches();
}

void EditorSession::SetProviderActive(qint64 DUZ, bool Active) {
    RemoteCall(QStringLiteral("XTEST PROVIDER ACTIVE"), {DUZ, Active ? 1 : 0});
}

// For kGroupVisit the code is 90853, the category GROUP VISITS and the narrative GROUP
// PSYCHOTHERAPY.
TJOVProc VisitTypeOf(const QString& Line) {
    TJOVProc visitType;
    visitType.Code = Piece(Line, u'^', 1);
    visitType.Category = Piece(Line, u'^', 2);
    visitType.Narrative = Piece(Line, u'^', 3);
    visitType.Quantity = 1;
    return visitType;
}

