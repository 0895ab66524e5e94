#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

class HalvoStore;

// One patient as the server keeps him. Dates are Tabulon numbers as text ("2350704").
struct PatientRecord {
    qint64 Dfn = 0;
    QString Name; // "LAST,FIRST"
    QString Sex;  // "M" or "F"
    QString Dob;
    QString Ssn; // nine digits, "P" after them for a pseudo number
    QString Icn;
    bool Veteran = false;
    bool ServiceConnected = false;
    int ScPercent = 0;
    QString Cwad; // posting flags
    bool Sensitive = false;
    QString DateDied;
    qint64 Ward = 0; // an inpatient's ward, 0 for an outpatient
    QString WardName;
    QString RoomBed;
    QString AdmittedAt;
    qint64 Specialty = 0;
    QString SpecialtyName;
    qint64 Provider = 0; // the primary provider's DUZ
};

struct Appointment {
    qint64 Dfn = 0;
    qint64 Clinic = 0;
    QString ClinicName;
    QString At;
    QString Status;
};

struct Admission {
    QString At;
    qint64 Ward = 0;
    QString WardName;
    QString Kind;
};

// What the server says before a record opens, besides the restricted record's question.
enum class RecordNotice { None, Warning, Denied };

// A name other than his own that a patient is listed and found by.
struct PatientAlias {
    qint64 Dfn = 0;
    QString Name;
    QString PatientName;
};

struct CombatVeteran {
    QString Branch;
    QString Status;
    QString SeparatedOn;
    QString ExpiresOn;
    QString OefOif;
};

// The patients one user may see: with a restricted list, only its patients, whichever procedure
// asks, so that no list source or look-up reaches past it. Lists come in name order. Failures
// throw Exception.
class PatientStore {
public:
    PatientStore(HalvoStore& store, QString restrictedList) : FStore(store), FList(std::move(restrictedList)) {}

    void AddPatient(const PatientRecord& patient);
    void AddAppointment(const Appointment& appointment);
    void AddAdmission(qint64 dfn, const Admission& admission);
    void AddToRestrictedList(const QString& list, qint64 dfn);
    void SetCombatVeteran(qint64 dfn, const CombatVeteran& status);
    void SetRecordNotice(qint64 dfn, RecordNotice notice);
    void AddAlias(qint64 dfn, const QString& name);

    std::optional<PatientRecord> Find(qint64 dfn) const;
    QList<PatientRecord> All() const;
    QList<PatientRecord> OfProvider(qint64 duz) const;
    QList<PatientRecord> OfTeam(qint64 team) const;
    QList<PatientRecord> OfSpecialty(qint64 specialty) const;
    QList<PatientRecord> OnWard(qint64 ward) const;
    QList<PatientRecord> OnRestrictedList(const QString& list) const;
    // By the last four digits of the identifier, and the initial of the last name when given.
    QList<PatientRecord> WithLastFour(const QString& lastFour, QChar initial) const;
    QList<PatientRecord> WithSsn(const QString& ssn) const;

    QList<Appointment> ClinicAppointments(qint64 clinic) const;
    QList<Appointment> PatientAppointments(qint64 dfn) const;
    QList<Admission> Admissions(qint64 dfn) const;
    std::optional<CombatVeteran> CombatStatus(qint64 dfn) const;
    RecordNotice RecordNoticeOf(qint64 dfn) const;
    // Of the patients the user may see, in no particular order.
    QList<PatientAlias> Aliases() const;

    enum class SensitiveEvent { Access, Bulletin };
    void RecordSensitiveEvent(qint64 dfn, qint64 duz, qint64 at, SensitiveEvent event);

private:
    QList<PatientRecord> Select(const QString& condition, QVariantList values) const;

    HalvoStore& FStore;
    QString FList;
};
