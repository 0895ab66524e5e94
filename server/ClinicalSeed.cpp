/*
 * Turns the clinical part of the demo seed's JSON into plain structs and then writes these into
 * the store, in two separate steps. From walks the lists with ForEach, which gives a small reader
 * function one object at a time together with its place in the file, such as
 * "clinical.patients[2]". A reader that meets a wrong value throws BadEntry with that place, and
 * From turns it into an Exception that also names the file, so a wrong entry stops the run before
 * ApplyTo has written anything. ApplyTo then stores the structs inside one InTransaction call,
 * entries first and what refers to them by number afterwards.
 */
#include "ClinicalSeed.h"

#include "ClinicalCalls.h"
#include "DocumentStore.h"
#include "HalvoStore.h"

#include "platform/Exception.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// Thrown by the readers below and caught in From, the one place that knows the file's path. It
// holds just the place and the complaint, so the readers need no path parameter.
struct BadEntry {
    QString Why;
};

// A missing key, a value of another type and an empty text all end in the same error, since a
// missing key reads as an undefined value, which is no string.
QString Text(const QJsonObject& o, const QString& key, const QString& where) {
    const QJsonValue value = o.value(key);
    if (!value.isString() || value.toString().isEmpty())
        throw BadEntry{QStringLiteral("%1 needs a non-empty text \"%2\"").arg(where, key)};
    return value.toString();
}

// A value that is not text counts as absent and gives the empty text instead of an error. Use Text
// where the entry must be there.
QString OptionalText(const QJsonObject& o, const QString& key) {
    return o.value(key).toString(QStringLiteral(""));
}

// Zero is refused along with negative numbers, which leaves 0 free to mean "none" in OptionalIen.
qint64 Whole(const QJsonValue& value, const QString& where) {
    const qint64 number = value.toInteger();
    // The type test refuses numbers written as text, such as "12". A fraction such as 2.5 fails
    // too: toInteger gives its default 0 for it, which is not positive.
    if (!value.isDouble() || number <= 0 || number != value.toDouble())
        throw BadEntry{QStringLiteral("%1 must be a positive whole number").arg(where)};
    return number;
}

qint64 Ien(const QJsonObject& o, const QString& key, const QString& where) {
    return Whole(o.value(key), where + u'.' + key);
}

// Only a key that is absent gives 0. A key that is present must hold a valid number, so writing 0
// or null for "none" is an error; leave the key out instead.
qint64 OptionalIen(const QJsonObject& o, const QString& key, const QString& where) {
    return o.contains(key) ? Ien(o, key, where) : 0;
}

// An absent key is an empty list, but a key holding null is not undefined and so fails the array
// test.
QJsonArray Array(const QJsonObject& o, const QString& key, const QString& where) {
    const QJsonValue value = o.value(key);
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        throw BadEntry{QStringLiteral("%1.%2 must be an array").arg(where, key)};
    return value.toArray();
}

// Keeps the order and any duplicates of the seed. The index counts from 0, so a wrong third
// patient of the first team is reported as "clinical.teams[0].patients[2]".
QList<qint64> Iens(const QJsonObject& o, const QString& key, const QString& where) {
    QList<qint64> iens;
    const QJsonArray array = Array(o, key, where);
    for (qsizetype i = 0; i < array.size(); ++i)
        iens += Whole(array[i], QStringLiteral("%1.%2[%3]").arg(where, key).arg(i));
    return iens;
}

// Checks the shape alone: seven digits, then optionally a point and one to six digits, so
// "3261221" and "3261221.093" pass. Whether such a day exists in the calendar is not tested here.
// The date must be quoted in the seed, because OptionalText reads a bare number as empty.
QString TabulonDate(const QJsonObject& o, const QString& key, const QString& where, bool required) {
    static const QRegularExpression date(QStringLiteral("^\\d{7}(\\.\\d{1,6})?$"));
    const QString text = OptionalText(o, key);
    if (text.isEmpty() && !required)
        return text;
    // An empty text gets this far only when the date is required. It cannot match the pattern, so
    // a missing required date is reported by the same message as a malformed one.
    if (!date.match(text).hasMatch())
        throw BadEntry{QStringLiteral("%1.%2 must be a Tabulon date such as \"2350704\"").arg(where, key)};
    return text;
}

// Lists in the seed go through this: each entry an object, named by its index when wrong.
template <typename Read>
void ForEach(const QJsonObject& o, const QString& key, const QString& where, Read read) {
    // Both the list and its entries are checked before Read sees them, so a reader can take its
    // object for granted and pass the place on to Text, Ien and the others.
    const QJsonArray array = Array(o, key, where);
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString at = QStringLiteral("%1.%2[%3]").arg(where, key).arg(i);
        if (!array[i].isObject())
            throw BadEntry{at + QStringLiteral(" must be an object")};
        read(array[i].toObject(), at);
    }
}

// The kind has no default: a missing one fails in Text, an unknown one in the table look-up. The
// match is exact, so "Clinic" with a capital is refused.
Location ReadLocation(const QJsonObject& o, const QString& at) {
    static const QHash<QString, Location::Kind> kinds = {{QStringLiteral("clinic"), Location::Kind::Clinic},
                                                         {QStringLiteral("ward"), Location::Kind::Ward},
                                                         {QStringLiteral("other"), Location::Kind::Other}};
    const QString kind = Text(o, QStringLiteral("kind"), at);
    if (!kinds.contains(kind))
        throw BadEntry{at + QStringLiteral(".kind must be clinic, ward or other")};
    return {Ien(o, QStringLiteral("ien"), at), Text(o, QStringLiteral("name"), at),
            OptionalText(o, QStringLiteral("abbreviation")), kinds.value(kind),
            o.value(QStringLiteral("groupVisits")).toBool(false)};
}

// Fills the record and the patient's own extras. Appointments are left to ReadAppointments,
// because the seed keeps them in one list for all patients.
ClinicalSeed::SeedPatient ReadPatient(const QJsonObject& o, const QString& at) {
    static const QRegularExpression ssn(QStringLiteral("^\\d{9}P?$"));
    ClinicalSeed::SeedPatient seed;
    PatientRecord& p = seed.Record;
    p.Dfn = Ien(o, QStringLiteral("dfn"), at);
    p.Name = Text(o, QStringLiteral("name"), at);
    p.Sex = Text(o, QStringLiteral("sex"), at);
    if (p.Sex != QStringLiteral("M") && p.Sex != QStringLiteral("F"))
        throw BadEntry{at + QStringLiteral(".sex must be M or F")};
    p.Dob = TabulonDate(o, QStringLiteral("dob"), at, true);
    p.Ssn = Text(o, QStringLiteral("ssn"), at);
    if (!ssn.match(p.Ssn).hasMatch())
        throw BadEntry{at + QStringLiteral(".ssn must be nine digits, with P after them for a pseudo number")};
    p.Icn = OptionalText(o, QStringLiteral("icn"));
    p.Veteran = o.value(QStringLiteral("veteran")).toBool(false);
    p.ServiceConnected = o.value(QStringLiteral("serviceConnected")).toBool(false);
    p.ScPercent = o.value(QStringLiteral("scPercent")).toInt(0);
    p.Cwad = OptionalText(o, QStringLiteral("cwad"));
    p.Sensitive = o.value(QStringLiteral("sensitive")).toBool(false);
    p.DateDied = TabulonDate(o, QStringLiteral("dateDied"), at, false);
    p.Ward = OptionalIen(o, QStringLiteral("ward"), at);
    p.RoomBed = OptionalText(o, QStringLiteral("roomBed"));
    p.AdmittedAt = TabulonDate(o, QStringLiteral("admittedAt"), at, false);
    p.Specialty = OptionalIen(o, QStringLiteral("specialty"), at);
    p.Provider = OptionalIen(o, QStringLiteral("provider"), at);
    if (o.contains(QStringLiteral("combatVeteran"))) {
        // Something other than an object turns into an empty object here, so it fails at the first
        // Text below with the branch named as missing. Once the key is present, all five texts are
        // required.
        const QJsonObject c = o.value(QStringLiteral("combatVeteran")).toObject();
        const QString cat = at + QStringLiteral(".combatVeteran");
        seed.Combat = CombatVeteran{Text(c, QStringLiteral("branch"), cat), Text(c, QStringLiteral("status"), cat),
                                    Text(c, QStringLiteral("separatedOn"), cat),
                                    Text(c, QStringLiteral("expiresOn"), cat), Text(c, QStringLiteral("oefOif"), cat)};
    }
    static const QHash<QString, RecordNotice> notices = {{QStringLiteral("warning"), RecordNotice::Warning},
                                                         {QStringLiteral("denied"), RecordNotice::Denied}};
    // Without the key the notice stays RecordNotice::None. There is no word for "none": an empty
    // or unknown text is an error.
    if (o.contains(QStringLiteral("recordNotice"))) {
        const QString notice = OptionalText(o, QStringLiteral("recordNotice"));
        if (!notices.contains(notice))
            throw BadEntry{at + QStringLiteral(".recordNotice must be warning or denied")};
        seed.Notice = notices.value(notice);
    }
    for (const QJsonValue& alias : Array(o, QStringLiteral("aliases"), at)) {
        if (!alias.isString() || alias.toString().isEmpty())
            throw BadEntry{at + QStringLiteral(".aliases must hold non-empty names")};
        seed.Aliases += alias.toString();
    }
    ForEach(o, QStringLiteral("admissions"), at, [&](const QJsonObject& a, const QString& aat) {
        // The admission names its ward by number; the text after the number is left empty, as the
        // seed has no key for it.
        seed.Admissions += Admission{TabulonDate(a, QStringLiteral("at"), aat, true), Ien(a, QStringLiteral("ward"), aat),
                                     QString(), OptionalText(a, QStringLiteral("kind"))};
    });
    return seed;
}

// Dfn is copied into each appointment, since these leave the patient's object and must still tell
// whose they are.
QList<ClinicalSeed::SeedAppointment> ReadAppointments(const QJsonObject& o, qint64 dfn, const QString& at) {
    // A 24-hour time of exactly four digits, from 0000 to 2359. "930", "2400" and "0960" are
    // refused, and AppointmentTime relies on this form.
    static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3])[0-5]\\d$"));
    QList<ClinicalSeed::SeedAppointment> appointments;
    ForEach(o, QStringLiteral("appointments"), at, [&](const QJsonObject& a, const QString& aat) {
        const QString hhmm = Text(a, QStringLiteral("time"), aat);
        if (!time.match(hhmm).hasMatch())
            throw BadEntry{aat + QStringLiteral(".time must be HHMM")};
        // A missing day counts as 0, the day the seed is applied; -1 is the day before it and 1
        // the day after.
        appointments += ClinicalSeed::SeedAppointment{dfn, Ien(a, QStringLiteral("clinic"), aat),
                                                      a.value(QStringLiteral("day")).toInt(0), hhmm,
                                                      OptionalText(a, QStringLiteral("status"))};
    });
    return appointments;
}

NoteTitle ReadTitle(const QJsonObject& o, const QString& at) {
    NoteTitle t;
    t.Ien = Ien(o, QStringLiteral("ien"), at);
    // The client asks about the class by its number in place of a title.
    if (t.Ien == NoteTitleStore::kProgressNotes)
        throw BadEntry{at + QStringLiteral(".ien 3 is the number of the progress-note class")};
    t.Name = Text(o, QStringLiteral("name"), at);
    // The full name stands in when the print name is missing or is no text. An empty text written
    // in the seed is kept as it is.
    t.PrintName = o.value(QStringLiteral("printName")).toString(t.Name);
    t.Consult = o.value(QStringLiteral("consult")).toBool(false);
    t.PatientFlag = o.value(QStringLiteral("patientFlag")).toBool(false);
    t.Interdisciplinary = o.value(QStringLiteral("interdisciplinary")).toBool(false);
    t.OnePerVisit = o.value(QStringLiteral("onePerVisit")).toBool(false);
    t.CosignatureExempt = o.value(QStringLiteral("cosignatureExempt")).toBool(false);
    // An element that is no text becomes an empty line rather than an error, so the lines after it
    // keep their positions.
    for (const QJsonValue& line : Array(o, QStringLiteral("boilerplate"), at))
        t.Boilerplate += line.toString();
    return t;
}

Consult ReadConsult(const QJsonObject& o, const QString& at) {
    Consult c;
    c.Ien = Ien(o, QStringLiteral("ien"), at);
    c.Dfn = Ien(o, QStringLiteral("dfn"), at);
    c.RequestedAt = TabulonDate(o, QStringLiteral("requestedAt"), at, true);
    c.Service = Text(o, QStringLiteral("service"), at);
    c.Procedure = OptionalText(o, QStringLiteral("procedure"));
    c.Status = Text(o, QStringLiteral("status"), at);
    for (const QJsonValue& line : Array(o, QStringLiteral("detail"), at))
        c.Detail += line.toString();
    return c;
}

// The entry belongs to the user as a whole and just its "clinical" object is read here, apart from
// the number. A user without that object still gets a SeedUser, with the defaults below, and
// ApplyTo stores a profile for him as well.
ClinicalSeed::SeedUser ReadUser(const QJsonObject& user, const QString& at) {
    ClinicalSeed::SeedUser seed;
    ClinicianProfile& p = seed.Profile;
    p.Duz = user.value(QStringLiteral("duz")).toInteger();
    const QJsonObject o = user.value(QStringLiteral("clinical")).toObject();
    p.IsProvider = o.value(QStringLiteral("provider")).toBool(false);
    p.NeedsCosignature = o.value(QStringLiteral("needsCosignature")).toBool(false);
    // The one switch here that is on by default, in line with ClinicianProfile; the seed has to
    // say false to take the right away.
    p.MayWriteGroupNotes = o.value(QStringLiteral("mayWriteGroupNotes")).toBool(true);
    p.RestrictedList = OptionalText(o, QStringLiteral("restrictedList"));
    p.DefaultPrinter = OptionalText(o, QStringLiteral("printer"));
    const QJsonObject list = o.value(QStringLiteral("defaultList")).toObject();
    p.ListSource = OptionalText(list, QStringLiteral("source"));
    p.ListSourceIen = OptionalIen(list, QStringLiteral("ien"), at + QStringLiteral(".defaultList"));
    p.ListSort = list.value(QStringLiteral("sort")).toString(QStringLiteral("A"));
    p.NoteLocation = OptionalIen(o, QStringLiteral("noteLocation"), at);
    p.NoteCosigner = OptionalIen(o, QStringLiteral("noteCosigner"), at);
    p.AskNoteSubject = o.value(QStringLiteral("askNoteSubject")).toBool(false);
    // The default is a mark on one of the user's own titles, not a title added to them. With
    // noteTitles [10, 12] and defaultNoteTitle 12, title 10 gets false and 12 gets true. Without a
    // default the number is 0, which matches no title, because Iens accepts positive numbers only.
    const qint64 defaultTitle = OptionalIen(o, QStringLiteral("defaultNoteTitle"), at);
    for (qint64 title : Iens(o, QStringLiteral("noteTitles"), at))
        seed.Titles += PersonalTitle{title, title == defaultTitle};
    seed.Inactive = o.value(QStringLiteral("inactive")).toBool(false);
    return seed;
}

SurgeryCase ReadSurgeryCase(const QJsonObject& o, const QString& at) {
    // The values fill the struct by position, so their order must follow the members of
    // SurgeryCase. The same holds for ReadFlagAction below.
    return {Ien(o, QStringLiteral("ien"), at), Ien(o, QStringLiteral("dfn"), at), Text(o, QStringLiteral("procedure"), at),
            TabulonDate(o, QStringLiteral("at"), at, false), OptionalText(o, QStringLiteral("surgeon"))};
}

FlagAction ReadFlagAction(const QJsonObject& o, const QString& at) {
    return {Ien(o, QStringLiteral("actionIen"), at),      Ien(o, QStringLiteral("dfn"), at),
            Ien(o, QStringLiteral("title"), at),          Text(o, QStringLiteral("flag"), at),
            Ien(o, QStringLiteral("flagIen"), at),        Text(o, QStringLiteral("action"), at),
            TabulonDate(o, QStringLiteral("at"), at, false), OptionalText(o, QStringLiteral("note"))};
}

// The day at the seed's HHMM, as a Tabulon number.
QString AppointmentTime(const QDate& day, const QString& hhmm) {
    const QString date = TabulonText(day);
    QString time = hhmm;
    // A Tabulon time is a decimal fraction, so zeros at its end are dropped: "0930" becomes ".093"
    // and "1000" becomes ".1". Leading zeros stay, as they carry the hour. "0000" loses all its
    // digits, which ends the loop and leaves the date without a time.
    while (time.endsWith(u'0'))
        time.chop(1);
    return time.isEmpty() ? date : date + u'.' + time;
}

} // namespace

// Checks each entry on its own and writes nothing. Numbers that point to other entries, such as a
// team's patients or an appointment's clinic, are not compared with the lists that define them.
ClinicalSeed ClinicalSeed::From(const QJsonObject& root, const QString& path) {
    try {
        ClinicalSeed seed;
        const QString where = QStringLiteral("clinical");
        // A seed without a "clinical" part gives an empty object. The lists then stay empty and
        // FirstNoteNumber keeps its default of 1, while the users are still read from the top of
        // the file.
        const QJsonObject o = root.value(where).toObject();
        if (o.contains(QStringLiteral("firstNoteNumber")))
            seed.FirstNoteNumber = Ien(o, QStringLiteral("firstNoteNumber"), where);
        ForEach(o, QStringLiteral("locations"), where,
                [&](const QJsonObject& e, const QString& at) { seed.Locations += ReadLocation(e, at); });
        ForEach(o, QStringLiteral("specialties"), where, [&](const QJsonObject& e, const QString& at) {
            seed.Specialties += NamedEntry{Ien(e, QStringLiteral("ien"), at), Text(e, QStringLiteral("name"), at)};
        });
        ForEach(o, QStringLiteral("teams"), where, [&](const QJsonObject& e, const QString& at) {
            seed.Teams += SeedTeam{{Ien(e, QStringLiteral("ien"), at), Text(e, QStringLiteral("name"), at)},
                                   e.value(QStringLiteral("careTeam")).toBool(false),
                                   Iens(e, QStringLiteral("patients"), at),
                                   OptionalText(e, QStringLiteral("updated"))};
        });
        ForEach(o, QStringLiteral("restrictedLists"), where, [&](const QJsonObject& e, const QString& at) {
            seed.RestrictedLists += {Text(e, QStringLiteral("name"), at), Iens(e, QStringLiteral("patients"), at)};
        });
        ForEach(o, QStringLiteral("patients"), where, [&](const QJsonObject& e, const QString& at) {
            seed.Patients += ReadPatient(e, at);
            // Must follow the line above: last() is the patient just added, and his Dfn goes into
            // his appointments.
            seed.Appointments += ReadAppointments(e, seed.Patients.last().Record.Dfn, at);
        });
        ForEach(o, QStringLiteral("noteTitles"), where,
                [&](const QJsonObject& e, const QString& at) { seed.Titles += ReadTitle(e, at); });
        ForEach(o, QStringLiteral("consults"), where,
                [&](const QJsonObject& e, const QString& at) { seed.Consults += ReadConsult(e, at); });
        // The users stand at the top of the file and not under "clinical", hence the other object
        // and the other name for the place.
        ForEach(root, QStringLiteral("users"), QStringLiteral("the seed"),
                [&](const QJsonObject& e, const QString& at) { seed.Users += ReadUser(e, at); });
        seed.SurgeryTitles = Iens(o, QStringLiteral("surgeryTitles"), where);
        ForEach(o, QStringLiteral("surgeryCases"), where,
                [&](const QJsonObject& e, const QString& at) { seed.SurgeryCases += ReadSurgeryCase(e, at); });
        ForEach(o, QStringLiteral("flagActions"), where,
                [&](const QJsonObject& e, const QString& at) { seed.FlagActions += ReadFlagAction(e, at); });
        ForEach(o, QStringLiteral("noteRefusals"), where, [&](const QJsonObject& e, const QString& at) {
            seed.NoteRefusals += {Ien(e, QStringLiteral("dfn"), at), Text(e, QStringLiteral("reason"), at)};
        });
        return seed;
    } catch (const BadEntry& bad) {
        // Only BadEntry is caught, so any other exception passes through unchanged.
        throw Exception(QStringLiteral("The demo seed %1 is wrong: %2").arg(path, bad.Why));
    }
}

// The order of the steps matters: locations, specialties and profiles come first, then patients,
// then appointments, teams and lists that name them. Keep a new step behind the ones whose entries
// it refers to.
void ClinicalSeed::ApplyTo(HalvoStore& store, const QDate& today) const {
    FacilityStore facilities(store);
    PatientStore patients(store, QString());
    store.InTransaction([&] {
        DocumentStore(store).NumberNotesFrom(FirstNoteNumber);
        for (const Location& location : Locations)
            facilities.AddLocation(location);
        for (const NamedEntry& specialty : Specialties)
            facilities.AddSpecialty(specialty);
        for (const SeedUser& user : Users)
            ClinicianStore(store).SetProfile(user.Profile);
        for (const SeedPatient& patient : Patients) {
            // The patient himself goes in first, as the calls after this one refer to him by his
            // Dfn.
            patients.AddPatient(patient.Record);
            if (patient.Combat)
                patients.SetCombatVeteran(patient.Record.Dfn, *patient.Combat);
            for (const Admission& admission : patient.Admissions)
                patients.AddAdmission(patient.Record.Dfn, admission);
            patients.SetRecordNotice(patient.Record.Dfn, patient.Notice);
            for (const QString& alias : patient.Aliases)
                patients.AddAlias(patient.Record.Dfn, alias);
        }
        // The day is worked out here and not in From, as it depends on Today. With Today at
        // 3261221, an appointment with Day -1 and Time "0930" is stored at 3261220.093.
        for (const SeedAppointment& a : Appointments)
            patients.AddAppointment({a.Dfn, a.Clinic, QString(), AppointmentTime(today.addDays(a.Day), a.Time), a.Status});
        for (const SeedTeam& team : Teams) {
            // The team comes before its update text and its members, which both name it by number.
            facilities.AddTeam(team.Team, team.CareTeam);
            facilities.SetTeamUpdated(team.Team.Ien, team.UpdatedOn);
            for (qint64 dfn : team.Patients)
                facilities.AddTeamPatient(team.Team.Ien, dfn);
        }
        for (const auto& [list, members] : RestrictedLists)
            for (qint64 dfn : members)
                patients.AddToRestrictedList(list, dfn);
        for (const NoteTitle& title : Titles)
            NoteTitleStore(store).AddTitle(title);
        // A second pass over the users, because their personal titles refer to note titles that
        // were added just above. Their profiles needed no titles and went in earlier.
        for (const SeedUser& user : Users)
            NoteTitleStore(store).SetPersonalTitles(user.Profile.Duz, user.Titles);
        for (const Consult& consult : Consults)
            ConsultStore(store).AddConsult(consult);
        NoteLinkStore links(store);
        for (qint64 title : SurgeryTitles)
            links.AddSurgeryTitle(title);
        for (const SurgeryCase& c : SurgeryCases)
            links.AddSurgeryCase(c);
        for (const FlagAction& a : FlagActions)
            links.AddFlagAction(a);
        for (const auto& [dfn, reason] : NoteRefusals)
            links.RefuseNotes(dfn, reason);
        // SetInactive is called just for inactive users; for the others nothing is written.
        for (const SeedUser& user : Users)
            if (user.Inactive)
                links.SetInactive(user.Profile.Duz);
    });
}
