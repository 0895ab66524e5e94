/*
 * Reads and writes the SQL rows of patients and of what hangs on them: appointments, admissions,
 * combat status, notices, aliases and the log of sensitive records. The patient queries all go
 * through Select, which puts the restricted list FList into the WHERE clause and joins the ward
 * and specialty names. The readers of appointments, admissions and combat status ask Find first,
 * so they follow the same restriction, while Aliases repeats the list test in its own SQL.
 * References to wards, clinics and specialties are stored as numbers and their names are looked up
 * on reading.
 */
#include "PatientStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QVariant>

namespace {

// Keeps a missing reference as a typed SQL NULL. An outpatient's Ward of 0 is stored as NULL,
// matches no row in the LEFT JOIN of Select, and comes back through COALESCE as 0 with an empty
// ward name.
QVariant OrNull(qint64 ien) {
    return ien > 0 ? QVariant(ien) : QVariant(QMetaType::fromType<qint64>());
}

// Reads by position, so the indexes 0 to 18 must follow the column order of the SELECT in Select.
// A column added in the middle there shifts all the later ones here.
PatientRecord ReadPatient(const QSqlQuery& q) {
    PatientRecord p;
    p.Dfn = q.value(0).toLongLong();
    p.Name = q.value(1).toString();
    p.Sex = q.value(2).toString();
    p.Dob = q.value(3).toString();
    p.Ssn = q.value(4).toString();
    p.Icn = q.value(5).toString();
    p.Veteran = q.value(6).toBool();
    p.ServiceConnected = q.value(7).toBool();
    p.ScPercent = q.value(8).toInt();
    p.Cwad = q.value(9).toString();
    p.Sensitive = q.value(10).toBool();
    p.DateDied = q.value(11).toString();
    p.Ward = q.value(12).toLongLong();
    p.WardName = q.value(13).toString();
    p.RoomBed = q.value(14).toString();
    p.AdmittedAt = q.value(15).toString();
    p.Specialty = q.value(16).toLongLong();
    p.SpecialtyName = q.value(17).toString();
    p.Provider = q.value(18).toLongLong();
    return p;
}

} // namespace

// WardName and SpecialtyName are not stored: changing them in the record has no effect, since a
// later read takes both from the joined tables. The bound values must keep the order of the column
// list.
void PatientStore::AddPatient(const PatientRecord& p) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO patients (dfn, name, sex, dob, ssn, icn, veteran, service_connected,"
                            " sc_percent, cwad, sensitive, date_died, ward, room_bed, admitted_at, specialty, provider)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {p.Dfn, p.Name, p.Sex, p.Dob, p.Ssn, StoredText(p.Icn), p.Veteran ? 1 : 0, p.ServiceConnected ? 1 : 0,
              p.ScPercent, StoredText(p.Cwad), p.Sensitive ? 1 : 0, StoredText(p.DateDied), OrNull(p.Ward),
              StoredText(p.RoomBed), StoredText(p.AdmittedAt), OrNull(p.Specialty),
              OrNull(p.Provider)});
}

// ClinicName is not stored; ReadAppointments gets it from the joined locations row.
void PatientStore::AddAppointment(const Appointment& a) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO appointments (dfn, clinic, at, status) VALUES (?, ?, ?, ?)"),
             {a.Dfn, a.Clinic, a.At, StoredText(a.Status)});
}

void PatientStore::AddAdmission(qint64 dfn, const Admission& a) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO admissions (dfn, at, ward, kind) VALUES (?, ?, ?, ?)"),
             {dfn, a.At, a.Ward, StoredText(a.Kind)});
}

// Adds to the list named by the caller, which need not be the FList this store reads through.
void PatientStore::AddToRestrictedList(const QString& list, qint64 dfn) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO restricted_list_patients (list, dfn) VALUES (?, ?)"),
             {list, dfn});
}

// Replaces a conflicting row whole, so the caller has to pass all five values, not just the
// changed one.
void PatientStore::SetCombatVeteran(qint64 dfn, const CombatVeteran& s) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT OR REPLACE INTO combat_veterans (dfn, branch, status, separated_on, expires_on,"
                            " oef_oif) VALUES (?, ?, ?, ?, ?, ?)"),
             {dfn, s.Branch, s.Status, s.SeparatedOn, s.ExpiresOn, s.OefOif});
}

// Condition is always this file's own text; what comes from a caller is bound.
QList<PatientRecord> PatientStore::Select(const QString& condition, QVariantList values) const {
    // With an empty FList the first test is true and the subquery no longer matters; with a name,
    // a patient must be on that list as well as meet the condition. The parentheses around %1 keep
    // an OR inside a condition from getting round the list test. The DFN in the ordering settles
    // the order of patients with the same name.
    const QString statement =
        QStringLiteral("SELECT p.dfn, p.name, p.sex, p.dob, p.ssn, p.icn, p.veteran, p.service_connected,"
                       " p.sc_percent, p.cwad, p.sensitive, p.date_died, COALESCE(p.ward, 0), COALESCE(w.name, ''),"
                       " p.room_bed, p.admitted_at, COALESCE(p.specialty, 0), COALESCE(s.name, ''),"
                       " COALESCE(p.provider, 0)"
                       " FROM patients p LEFT JOIN locations w ON w.ien = p.ward"
                       " LEFT JOIN specialties s ON s.ien = p.specialty"
                       " WHERE (? = '' OR p.dfn IN (SELECT dfn FROM restricted_list_patients WHERE list = ?))"
                       " AND (%1) ORDER BY p.name, p.dfn")
            .arg(condition);
    // The two list placeholders stand before those of the condition, so the name goes in front
    // twice: Find(7) binds FList, FList, 7.
    values.prepend(FList);
    values.prepend(FList);
    QSqlQuery query = RunQuery(FStore.Database(), statement, values);
    QList<PatientRecord> patients;
    while (query.next())
        patients += ReadPatient(query);
    return patients;
}

// An empty result means either that there is no such patient or that he is outside the restricted
// list; callers cannot tell the two apart. The visibility checks below rest on this.
std::optional<PatientRecord> PatientStore::Find(qint64 dfn) const {
    const QList<PatientRecord> found = Select(QStringLiteral("p.dfn = ?"), {dfn});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<PatientRecord> PatientStore::All() const {
    // The constant condition is true for each row, which leaves the restricted list as the sole
    // filter.
    return Select(QStringLiteral("1"), {});
}

QList<PatientRecord> PatientStore::OfProvider(qint64 duz) const {
    return Select(QStringLiteral("p.provider = ?"), {duz});
}

QList<PatientRecord> PatientStore::OfTeam(qint64 team) const {
    // A subquery rather than a join, so a patient entered twice on the team still comes out once.
    return Select(QStringLiteral("p.dfn IN (SELECT dfn FROM team_patients WHERE team = ?)"), {team});
}

QList<PatientRecord> PatientStore::OfSpecialty(qint64 specialty) const {
    return Select(QStringLiteral("p.specialty = ?"), {specialty});
}

QList<PatientRecord> PatientStore::OnWard(qint64 ward) const {
    return Select(QStringLiteral("p.ward = ?"), {ward});
}

QList<PatientRecord> PatientStore::OnRestrictedList(const QString& list) const {
    // The list asked for is met with the user's own: when FList is A and list is B, the result is
    // the patients on both.
    return Select(QStringLiteral("p.dfn IN (SELECT dfn FROM restricted_list_patients WHERE list = ?)"), {list});
}

// SQL counts characters from 1, so of "123456789P" the four from position 6 are "6789" and the
// pseudo mark is ignored. Without an initial the letter is empty and the second test passes
// everyone. It is an empty string, not a null one, because Qt's drivers can bind a null string as
// NULL, and NULL = '' is not true.
QList<PatientRecord> PatientStore::WithLastFour(const QString& lastFour, QChar initial) const {
    const QString letter = initial.isNull() ? QStringLiteral("") : QString(initial.toUpper());
    return Select(QStringLiteral("substr(p.ssn, 6, 4) = ? AND (? = '' OR upper(substr(p.name, 1, 1)) = ?)"),
                  {lastFour, letter, letter});
}

QList<PatientRecord> PatientStore::WithSsn(const QString& ssn) const {
    // Compares the whole stored text, so a pseudo number is found only with its "P".
    return Select(QStringLiteral("p.ssn = ?"), {ssn});
}

namespace {

// Expects the five columns of kAppointmentColumns in their order.
QList<Appointment> ReadAppointments(QSqlQuery query) {
    QList<Appointment> appointments;
    while (query.next())
        appointments += Appointment{query.value(0).toLongLong(), query.value(1).toLongLong(),
                                    query.value(2).toString(), query.value(3).toString(), query.value(4).toString()};
    return appointments;
}

// Callers append their own WHERE, which has to start with a space. The inner join leaves out an
// appointment whose clinic has no row in locations.
const QString kAppointmentColumns =
    QStringLiteral("SELECT a.dfn, a.clinic, l.name, a.at, a.status FROM appointments a"
                   " JOIN locations l ON l.ien = a.clinic");

} // namespace

// Appointments of patients the user may not see are left out like the patients themselves.
QList<Appointment> PatientStore::ClinicAppointments(qint64 clinic) const {
    QList<Appointment> visible;
    // Find runs a query for each appointment, even when one patient has several at the clinic. The
    // order by time is kept, as rows are dropped but not moved.
    for (const Appointment& a : ReadAppointments(RunQuery(
             FStore.Database(), kAppointmentColumns + QStringLiteral(" WHERE a.clinic = ? ORDER BY a.at"), {clinic})))
        if (Find(a.Dfn))
            visible += a;
    return visible;
}

QList<Appointment> PatientStore::PatientAppointments(qint64 dfn) const {
    // A patient out of reach gives the same empty list as one without appointments.
    if (!Find(dfn))
        return {};
    return ReadAppointments(
        RunQuery(FStore.Database(), kAppointmentColumns + QStringLiteral(" WHERE a.dfn = ? ORDER BY a.at"), {dfn}));
}

QList<Admission> PatientStore::Admissions(qint64 dfn) const {
    if (!Find(dfn))
        return {};
    QSqlQuery query = RunQuery(FStore.Database(),
                               QStringLiteral("SELECT a.at, a.ward, l.name, a.kind FROM admissions a"
                                              " JOIN locations l ON l.ien = a.ward WHERE a.dfn = ? ORDER BY a.at"),
                               {dfn});
    QList<Admission> admissions;
    while (query.next())
        admissions += Admission{query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toString(),
                                query.value(3).toString()};
    return admissions;
}

// Empty for a patient out of reach and also for a visible one with no combat row.
std::optional<CombatVeteran> PatientStore::CombatStatus(qint64 dfn) const {
    if (!Find(dfn))
        return std::nullopt;
    QSqlQuery query = RunQuery(
        FStore.Database(),
        QStringLiteral("SELECT branch, status, separated_on, expires_on, oef_oif FROM combat_veterans WHERE dfn = ?"),
        {dfn});
    if (!query.next())
        return std::nullopt;
    return CombatVeteran{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toString()};
}

void PatientStore::RecordSensitiveEvent(qint64 dfn, qint64 duz, qint64 at, SensitiveEvent event) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO sensitive_record_log (dfn, duz, at, event) VALUES (?, ?, ?, ?)"),
             {dfn, duz, at, event == SensitiveEvent::Access ? QStringLiteral("ACCESS") : QStringLiteral("BULLETIN")});
}

void PatientStore::SetRecordNotice(qint64 dfn, RecordNotice notice) {
    // No notice is kept as no row, which RecordNoticeOf reads back as None.
    if (notice == RecordNotice::None) {
        RunQuery(FStore.Database(), QStringLiteral("DELETE FROM patient_record_notices WHERE dfn = ?"), {dfn});
        return;
    }
    RunQuery(FStore.Database(), QStringLiteral("INSERT OR REPLACE INTO patient_record_notices (dfn, notice) VALUES (?, ?)"),
             {dfn, notice == RecordNotice::Warning ? QStringLiteral("WARNING") : QStringLiteral("DENIED")});
}

RecordNotice PatientStore::RecordNoticeOf(qint64 dfn) const {
    QSqlQuery query =
        RunQuery(FStore.Database(), QStringLiteral("SELECT notice FROM patient_record_notices WHERE dfn = ?"), {dfn});
    if (!query.next())
        return RecordNotice::None;
    // Any stored text other than "DENIED" reads as a warning.
    return query.value(0).toString() == QStringLiteral("DENIED") ? RecordNotice::Denied : RecordNotice::Warning;
}

void PatientStore::AddAlias(qint64 dfn, const QString& name) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO patient_aliases (dfn, name) VALUES (?, ?)"), {dfn, name});
}

// Does not pass through Select, so a change to the list rule there has to be made here too. The
// join supplies the patient's present name and drops an alias whose patient has no row.
QList<PatientAlias> PatientStore::Aliases() const {
    QSqlQuery query = RunQuery(
        FStore.Database(),
        QStringLiteral("SELECT a.dfn, a.name, p.name FROM patient_aliases a JOIN patients p ON p.dfn = a.dfn"
                       " WHERE (? = '' OR a.dfn IN (SELECT dfn FROM restricted_list_patients WHERE list = ?))"),
        {FList, FList});
    QList<PatientAlias> aliases;
    while (query.next())
        aliases += PatientAlias{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
    return aliases;
}
