#pragma once

#include "data/EncounterSession.h"

#include "app/ModalAnswers.h"
#include "controls/ListBoxClicks.h"
#include "data/JOVData.h"
#include "data/oQV_PtData.h"

#include <QStringList>
#include <memory>

class TQLListBox;
class TfrmEncounterFrame;

// The demo session with the editor's module started as the program starts it, the group's
// patients each with a note of the group visit, and the save lists sent read back from the call
// log.
class EditorSession : public EncounterSession {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A patient of the group with a created note, his encounter data named after him.
    TPatientData& AddGroupPatient(const QString& DFN);
    // Saves an encounter for the patient's note: the visit type (code^section^narrative) when
    // given, and the providers ("IEN^name", the first primary).
    void SaveEarlierEncounter(TPatientData& PatientData, const QString& VisitType, const QStringList& Providers);
    // The note's encounter as the server holds it now.
    static std::unique_ptr<TJOVData> Loaded(qint64 Note);
    // The lists of every "QLWJOV SAVE" since the call log held Mark entries, each with the note
    // number it was sent with first.
    static QList<QStringList> SaveListsSince(int Mark);
    // What halvod answers at the location when a note is signed.
    static void SetLocationPrompt(qint64 Location, int Level, bool Force, qint64 DefaultProvider);
    static void SetProviderActive(qint64 DUZ, bool Active);

    // Visit types of the group therapy clinic's form.
    static inline const QString kGroupVisit = QStringLiteral("90853^GROUP VISITS^GROUP PSYCHOTHERAPY");
    static inline const QString kIndividualVisit = QStringLiteral("99213^INDIVIDUAL^ESTABLISHED PATIENT LEVEL 3 VISIT");
    static inline const QString kBravo = QStringLiteral("100003"); // an inpatient

    // Each test's group visit is at a minute of its own: halvod keeps one visit per patient,
    // place and time, whichever note it was saved for.
    double VisitTime = 0;

private:
    std::vector<std::unique_ptr<TPatient>> FPatients;
};

// A visit type from code^section^narrative, quantity 1.
TJOVProc VisitTypeOf(const QString& Line);
