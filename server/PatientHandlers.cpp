/*
 * Answers calls about one patient and the searches that find patients, as '^' pieces or lines. The
 * patient handlers turn text parameters into entry numbers, read through the store VisiblePatients
 * gives them, and format what it returns. A number that cannot be read is treated like an entry
 * that is not found, so it leads to empty text, empty pieces or no lines. Nothing is carried from
 * one call to the next, and the registration at the end ties the call names to the handlers.
 */
#include "PatientHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "DocumentStore.h"
#include "FacilityStore.h"
#include "HalvoStore.h"
#include "LongListPage.h"
#include "PatientLines.h"
#include "RpcDispatcher.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Limits how many patients are asked of the document store, before hidden ones are dropped: if
// three of ten are hidden, TopPatients answers seven lines.
constexpr int kTopPatients = 10;

// An unreadable DFN and a patient outside the user's visible ones both come back as nullopt, so
// callers cannot tell the two apart and neither can the client.
std::optional<PatientRecord> PatientOf(RpcContext& context, int param) {
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(param));
    return dfn ? VisiblePatients(context).Find(*dfn) : std::nullopt;
}

// The day an age is counted to. A patient who died in 2001 keeps the age reached then, however
// much later the question is asked; an empty or unreadable date of death falls back to the
// server's current day.
QDate LastDayOf(RpcContext& context, const PatientRecord& p) {
    const std::optional<QDate> died = TabulonDay(p.DateDied);
    return died ? *died : ServerNow(context).date();
}

RpcResult Select(RpcContext& context) {
    const std::optional<PatientRecord> p = PatientOf(context, 1);
    if (!p)
        return WireReply::Value(QString());
    // Ward 0 stands for a patient who is not admitted. The ward number and admission time are then
    // sent as empty pieces, not as "0" or a left-over time.
    const bool inpatient = p->Ward != 0;
    // The pieces are known by position, so the empty piece 11 has to stay or the service-connected
    // flag and all after it would shift. Piece 13 carries the percentage even when the flag in
    // piece 12 is off, unlike the one in IdInfo.
    return WireReply::Value(QStringList{p->Name,
                                        p->Sex,
                                        p->Dob,
                                        p->Ssn,
                                        inpatient ? QString::number(p->Ward) : QString(),
                                        p->WardName,
                                        p->RoomBed,
                                        p->Cwad,
                                        Flag(p->Sensitive),
                                        inpatient ? p->AdmittedAt : QString(),
                                        QString(),
                                        Flag(p->ServiceConnected),
                                        QString::number(p->ScPercent),
                                        p->Icn,
                                        QString::number(AgeOn(p->Dob, LastDayOf(context, *p))),
                                        p->Specialty ? QString::number(p->Specialty) : QString(),
                                        p->SpecialtyName}
                                .join(u'^'));
}

RpcResult DiedOn(RpcContext& context) {
    const std::optional<PatientRecord> p = PatientOf(context, 1);
    // An empty answer does not prove that the patient is alive: an unknown or hidden DFN gives the
    // same.
    return WireReply::Value(p ? p->DateDied : QString());
}

// The patient, location and provider are looked up independently, and one that is missing empties
// only its own pieces. With none of them found the answer is still "^^^", four empty pieces.
RpcResult EncounterTitle(RpcContext& context) {
    const std::optional<PatientRecord> p = PatientOf(context, 1);
    const std::optional<qint64> ien = EntryNumber(context.Params.Text(2));
    const std::optional<Location> location = ien ? FacilityStore(context.Store).FindLocation(*ien) : std::nullopt;
    const std::optional<qint64> duz = EntryNumber(context.Params.Text(3));
    const std::optional<Person> provider = duz ? ClinicianStore(context.Store).FindPerson(*duz) : std::nullopt;
    // The room-bed belongs to the patient's current ward, so it is given only when that ward is
    // the location asked about. An inpatient seen in a clinic gets an empty piece 3.
    const bool onWard = p && location && p->Ward == location->Ien;
    return WireReply::Value(QStringList{location ? location->Name : QString(),
                                        location ? location->Abbreviation : QString(),
                                        onWard ? p->RoomBed : QString(), provider ? provider->Name : QString()}
                                .join(u'^'));
}

RpcResult IdInfo(RpcContext& context) {
    const std::optional<PatientRecord> p = PatientOf(context, 1);
    if (!p)
        return WireReply::Value(QString());
    // An empty piece 5 means not service connected, while "0" means connected at zero percent.
    return WireReply::Value(QStringList{p->Ssn, p->Dob, p->Sex, p->Veteran ? QStringLiteral("Y") : QStringLiteral("N"),
                                        p->ServiceConnected ? QString::number(p->ScPercent) : QString(), p->WardName,
                                        p->RoomBed, p->Name}
                                .join(u'^'));
}

// Text that cannot be read as a day is returned unchanged, so the report still shows what is
// stored. The C locale keeps month names in English whatever the server's settings: 5 March 1950
// becomes "Mar 05, 1950".
QString DayText(const QString& tabulon) {
    const std::optional<QDate> day = TabulonDay(tabulon);
    return day ? QLocale::c().toString(*day, QStringLiteral("MMM dd, yyyy")) : tabulon;
}

RpcResult Inquiry(RpcContext& context) {
    const std::optional<PatientRecord> p = PatientOf(context, 1);
    if (!p)
        return WireReply::Lines({});
    const std::optional<Person> provider = ClinicianStore(context.Store).FindPerson(p->Provider);
    // The name is padded to 40 columns so that the SSN label lines up; a longer name is not cut.
    // The last part of the number takes everything from the sixth character on, so a "P" at the
    // end survives: 000456789P prints as 000-45-6789P.
    QStringList lines{
        p->Name.leftJustified(40) + QStringLiteral("SSN: ") + p->Ssn.left(3) + u'-' + p->Ssn.mid(3, 2) + u'-' +
            p->Ssn.mid(5),
        QStringLiteral("DOB: %1   Sex: %2   Age: %3")
            .arg(DayText(p->Dob), p->Sex == QStringLiteral("F") ? QStringLiteral("FEMALE") : QStringLiteral("MALE"))
            .arg(AgeOn(p->Dob, LastDayOf(context, *p))),
        QStringLiteral("Veteran: %1   Service connected: %2")
            .arg(p->Veteran ? QStringLiteral("YES") : QStringLiteral("NO"),
                 p->ServiceConnected ? QString::number(p->ScPercent) + u'%' : QStringLiteral("NO")),
        p->Ward ? QStringLiteral("Ward: %1   Room-bed: %2").arg(p->WardName, p->RoomBed) : QStringLiteral("Outpatient"),
        QStringLiteral("Primary provider: %1").arg(provider ? provider->Name : QStringLiteral("none")),
    };
    if (!p->DateDied.isEmpty())
        lines += QStringLiteral("Date of death: %1").arg(DayText(p->DateDied));
    return WireReply::Lines(lines);
}

// The client's long list of all patients. Piece 6 holds the patient's own name; an alias is a
// row of its own, listed by the alias in piece 2, which the client marks as an alias.
RpcResult ListAll(RpcContext& context) {
    const PatientStore patients = VisiblePatients(context);
    QList<LongListRow> rows;
    // NameLine fills pieces 1 and 2, and the four carets put the name in piece 6, as in
    // "12^NAME^^^^NAME".
    for (const PatientRecord& p : patients.All())
        rows += LongListRow{p.Name, p.Dfn, NameLine(p) + QStringLiteral("^^^^") + p.Name};
    // An alias row carries the same DFN as the patient's own row, so a patient with two aliases is
    // listed three times, each under a different name.
    for (const PatientAlias& a : patients.Aliases())
        rows += LongListRow{a.Name, a.Dfn, QString::number(a.Dfn) + u'^' + a.Name + QStringLiteral("^^^^") + a.PatientName};
    // Both kinds of row are collected before paging, so aliases and own names are paged as one
    // list.
    return WireReply::Lines(LongListPage(rows, context.Params.Text(1), static_cast<int>(context.Params.Number(2, -1, 1))));
}

RpcResult TopPatients(RpcContext& context) {
    const PatientStore patients = VisiblePatients(context);
    QStringList lines;
    // Lines keep the order in which the document store returns the patients; one the user may not
    // see is skipped and not replaced by another.
    for (qint64 dfn : DocumentStore(context.Store).LatestPatientsOf(SignedOnUser(context), kTopPatients))
        if (const std::optional<PatientRecord> p = patients.Find(dfn))
            lines += NameLine(*p);
    return WireReply::Lines(lines);
}

RpcResult ByWard(RpcContext& context) {
    const std::optional<qint64> ward = EntryNumber(context.Params.Text(1));
    return WireReply::Lines(ward ? WardLines(VisiblePatients(context).OnWard(*ward)) : QStringList());
}

RpcResult LastFive(RpcContext& context) {
    // One optional letter and exactly four digits, after upper-casing: "s1234" gives S and 1234,
    // "1234" gives no initial, and "12345" matches nothing and gets no lines.
    static const QRegularExpression id(QStringLiteral("^([A-Z]?)(\\d{4})$"));
    const QRegularExpressionMatch match = id.match(context.Params.Text(1).toUpper());
    if (!match.hasMatch())
        return WireReply::Lines({});
    // A null QChar tells the store that no initial was given. The emptiness test must come first,
    // because front() may not be called on an empty string.
    const QString initial = match.captured(1);
    return WireReply::Lines(LookupLines(
        VisiblePatients(context).WithLastFour(match.captured(2), initial.isEmpty() ? QChar() : initial.front())));
}

// Upper-casing lets a pseudo number typed with a small "p" match the capital form.
RpcResult FullSsn(RpcContext& context) {
    return WireReply::Lines(LookupLines(VisiblePatients(context).WithSsn(context.Params.Text(1).toUpper())));
}

RpcResult ClinicRanges(RpcContext& context) {
    SignedOnUser(context);
    // The codes are relative to today, so they need no dates worked out here. "S" has no semicolon
    // because it is no range itself but the choice to enter one.
    return WireReply::Lines({QStringLiteral("T;T^Today"), QStringLiteral("T-1;T^Yesterday and today"),
                             QStringLiteral("T;T+1^Today and tomorrow"), QStringLiteral("T-7;T^The past week"),
                             QStringLiteral("T;T+7^The coming week"), QStringLiteral("S^Select date range...")});
}

RpcResult AdmissionList(RpcContext& context) {
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(1));
    QStringList lines;
    // The admissions are read by DFN without finding the patient first, so keeping hidden patients
    // out rests on the store that VisiblePatients returns. Do not replace it with an unrestricted
    // one.
    for (const Admission& a : dfn ? VisiblePatients(context).Admissions(*dfn) : QList<Admission>())
        lines += QStringList{a.At, QString::number(a.Ward), a.WardName, a.Kind}.join(u'^');
    return WireReply::Lines(lines);
}

RpcResult Visits(RpcContext& context) {
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(1));
    const DateRange range = DateRangeParams(context, 2, 3);
    QStringList lines;
    for (const Appointment& a : dfn ? VisiblePatients(context).PatientAppointments(*dfn) : QList<Appointment>()) {
        // The store returns all the patient's appointments and the range is applied here. The
        // first piece joins date and clinic into an id, and the date is repeated alone: clinic 12
        // at time X gives "A;X;12^X^name^status".
        if (range.Contains(a.At))
            lines += QStringList{QStringLiteral("A;%1;%2").arg(a.At).arg(a.Clinic), a.At, a.ClinicName, a.Status}
                         .join(u'^');
    }
    return WireReply::Lines(lines);
}

} // namespace

void RegisterPatientHandlers(RpcDispatcher& dispatcher) {
    // Every call added through this helper gets the same access level, so one that needs another
    // must be registered directly. The handler is taken by value and moved on into the dispatcher.
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("QLWPT SELECT", Select);
    add("QLWPT DIEDON", DiedOn);
    add("QLWPT ENCTITL", EncounterTitle);
    add("QLWPT ID INFO", IdInfo);
    add("QLWPT PTINQ", Inquiry);
    add("QLWPT LIST ALL", ListAll);
    add("QLWPT TOP", TopPatients);
    add("QLWPT BYWARD", ByWard);
    add("QLWPT LAST5", LastFive);
    add("QLWPT LAST5 RPL", LastFive);
    add("QLWPT FULLSSN", FullSsn);
    add("QLWPT FULLSSN RPL", FullSsn);
    add("QLWPT CLINRNG", ClinicRanges);
    add("QLWPT ADMITLST", AdmissionList);
    add("QLWCV VST", Visits);
}
