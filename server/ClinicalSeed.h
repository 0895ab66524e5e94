#pragma once

#include "ClinicianStore.h"
#include "ConsultStore.h"
#include "FacilityStore.h"
#include "NoteLinkStore.h"
#include "NoteTitleStore.h"
#include "PatientStore.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QStringList>

class HalvoStore;

// What the seed file holds for the clinical procedures. The server's part sits under
// "clinical" at the top: "firstNoteNumber", "locations", "specialties", "teams" (each with its
// "patients" and the "updated" text its list shows), "restrictedLists", "patients" (each with
// its "appointments", "admissions", "combatVeteran", "recordNotice" ("warning" or "denied") and
// "aliases"), "noteTitles", "consults", "surgeryTitles", "surgeryCases", "flagActions" and
// "noteRefusals" (patients whose record takes no new note, with the reason). Each user's part
// sits under "clinical" in that user's entry of "users": "provider", "needsCosignature",
// "mayWriteGroupNotes", "restrictedList", "printer", "defaultList" {"source", "ien", "sort"},
// "noteLocation", "noteCosigner", "askNoteSubject", "noteTitles", "defaultNoteTitle" and "inactive" (the account is inactive).
// An appointment names its "day" relative to the day the database is made and its "time" as
// "HHMM", so the demo always has today's clinic.
struct ClinicalSeed {
    struct SeedTeam {
        NamedEntry Team;
        bool CareTeam = false;
        QList<qint64> Patients;
        QString UpdatedOn;
    };
    struct SeedAppointment {
        qint64 Dfn = 0;
        qint64 Clinic = 0;
        int Day = 0;
        QString Time;
        QString Status;
    };
    struct SeedPatient {
        PatientRecord Record;
        std::optional<CombatVeteran> Combat;
        QList<Admission> Admissions;
        RecordNotice Notice = RecordNotice::None;
        QStringList Aliases;
    };
    struct SeedUser {
        ClinicianProfile Profile;
        QList<PersonalTitle> Titles;
        bool Inactive = false;
    };

    qint64 FirstNoteNumber = 1;
    QList<Location> Locations;
    QList<NamedEntry> Specialties;
    QList<SeedTeam> Teams;
    QList<QPair<QString, QList<qint64>>> RestrictedLists;
    QList<SeedPatient> Patients;
    QList<SeedAppointment> Appointments;
    QList<NoteTitle> Titles;
    QList<Consult> Consults;
    QList<SeedUser> Users;
    QList<qint64> SurgeryTitles;
    QList<SurgeryCase> SurgeryCases;
    QList<FlagAction> FlagActions;
    QList<QPair<qint64, QString>> NoteRefusals;

    // Path only names the file in the Exception thrown for a wrong entry.
    static ClinicalSeed From(const QJsonObject& root, const QString& path);
    // The users must already be in the store; appointment days count from Today.
    void ApplyTo(HalvoStore& store, const QDate& today) const;
};
