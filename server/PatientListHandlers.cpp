/*
 * Answers the calls for choosing patients: the user's default list, the lists on offer, the
 * patients on a chosen one, the restricted list, and pages of persons and locations. The default
 * source, its letter and its patients all depend on DefaultSource, so a stored default whose entry
 * cannot be found counts as no default in all three. Patients are read through VisiblePatients.
 * Several handlers are made by functions that wrap a reader, a filter or a store method, chosen at
 * registration, in a lambda run at each call.
 */
#include "PatientListHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "FacilityStore.h"
#include "LongListPage.h"
#include "PatientLines.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"
#include "SettingsStore.h"

namespace {

// The profile is chosen by who is signed on, not by a parameter, so the default and restricted
// lists are those of the caller.
ClinicianProfile ProfileOf(RpcContext& context) {
    return ClinicianStore(context.Store).Profile(SignedOnUser(context));
}

// A missing or unreadable number becomes 0, and the search then runs with 0 instead of raising a
// fault.
qint64 IenParam(RpcContext& context, int param) {
    return EntryNumber(context.Params.Text(param)).value_or(0);
}

int DirectionParam(RpcContext& context, int param) {
    return static_cast<int>(context.Params.Number(param, -1, 1));
}

QStringList EntryLines(const QList<NamedEntry>& entries) {
    QStringList lines;
    for (const NamedEntry& e : entries)
        lines += QString::number(e.Ien) + u'^' + e.Name;
    return lines;
}

// The name and the kind word of the user's default list, as the selection page shows them.
std::optional<QPair<QString, QString>> DefaultSource(RpcContext& context, const ClinicianProfile& profile) {
    // Finds the profile's entry by number in a list already read. A number that is no longer there
    // gives nullopt, which callers take as no default.
    const auto named = [&](const QList<NamedEntry>& entries, const QString& kind) -> std::optional<QPair<QString, QString>> {
        for (const NamedEntry& e : entries)
            if (e.Ien == profile.ListSourceIen)
                return QPair<QString, QString>{e.Name, kind};
        return std::nullopt;
    };
    FacilityStore facilities(context.Store);
    // The letter decides what kind of entry the source number refers to: 5 is a person under "P"
    // but a location under "W". The number means nothing without it.
    const QString& source = profile.ListSource;
    if (source == QStringLiteral("P")) {
        const std::optional<Person> person = ClinicianStore(context.Store).FindPerson(profile.ListSourceIen);
        return person ? std::optional(QPair<QString, QString>{person->Name, QStringLiteral("Provider")}) : std::nullopt;
    }
    // Only the teams listed by "QLQPT TEAMS" are searched, so a number found only among those of
    // "QLQPT PTEAMPR" gives no default.
    if (source == QStringLiteral("T"))
        return named(facilities.Teams(false), QStringLiteral("Team List"));
    if (source == QStringLiteral("S"))
        return named(facilities.Specialties(), QStringLiteral("Specialty"));
    // Clinics and wards are both locations and share one look-up; the kind word follows the
    // profile's letter.
    if (source == QStringLiteral("C") || source == QStringLiteral("W")) {
        const std::optional<Location> location = facilities.FindLocation(profile.ListSourceIen);
        return location ? std::optional(QPair<QString, QString>{location->Name, source == QStringLiteral("C") ? QStringLiteral("Clinic")
                                                                                          : QStringLiteral("Ward")})
                        : std::nullopt;
    }
    return std::nullopt;
}

RpcResult DefaultListSource(RpcContext& context) {
    const ClinicianProfile profile = ProfileOf(context);
    const auto source = DefaultSource(context, profile);
    // The form is letter^name^kind, for example "T^BLUE^Team List"; without a usable default the
    // whole answer is empty.
    return WireReply::Value(source ? profile.ListSource + u'^' + source->first + u'^' + source->second : QString());
}

RpcResult DefaultSourceLetter(RpcContext& context) {
    const ClinicianProfile profile = ProfileOf(context);
    // The letter is sent only when its entry can be found, which keeps this answer in step with
    // DefaultListSource.
    return WireReply::Value(DefaultSource(context, profile) ? profile.ListSource : QString());
}

RpcResult DefaultListSort(RpcContext& context) {
    return WireReply::Value(ProfileOf(context).ListSort);
}

RpcResult DefaultPatientList(RpcContext& context) {
    const ClinicianProfile profile = ProfileOf(context);
    // This check also narrows the letters for the branches below: past it the source is one of P,
    // T, S, C or W.
    if (!DefaultSource(context, profile))
        return WireReply::Lines({});
    const PatientStore patients = VisiblePatients(context);
    const QString& source = profile.ListSource;
    const qint64 ien = profile.ListSourceIen;
    if (source == QStringLiteral("P"))
        return WireReply::Lines(NameLines(patients.OfProvider(ien)));
    if (source == QStringLiteral("T"))
        return WireReply::Lines(NameLines(patients.OfTeam(ien)));
    if (source == QStringLiteral("S"))
        return WireReply::Lines(NameLines(patients.OfSpecialty(ien)));
    if (source == QStringLiteral("W"))
        return WireReply::Lines(WardLines(patients.OnWard(ien)));
    // Only "C" is left here. A new letter in DefaultSource needs its own branch above, or its
    // number would be read as a clinic. The range is today, not the user's default clinic range.
    return WireReply::Lines(ClinicLines(patients, ien, TodayRange(context)));
}

// The reader is a plain function pointer, so the lambdas given at registration must not capture
// anything. The facility store is made anew in each call, from that call's context.
RpcHandler Entries(QList<NamedEntry> (*read)(FacilityStore&)) {
    return [read](RpcContext& context) {
        SignedOnUser(context);
        FacilityStore facilities(context.Store);
        return RpcResult(WireReply::Lines(EntryLines(read(facilities))));
    };
}

// A team's line names in piece 3 when its list was last brought up to date, if ever.
RpcHandler TeamEntries(bool careTeams) {
    // The flag is captured by value because the handler outlives the call to TeamEntries.
    return [careTeams](RpcContext& context) {
        SignedOnUser(context);
        FacilityStore facilities(context.Store);
        QStringList lines;
        for (const NamedEntry& team : facilities.Teams(careTeams)) {
            const QString updated = facilities.TeamUpdated(team.Ien);
            // A team that was never updated gets no trailing caret: "7^BLUE" has two pieces, not
            // an empty third.
            lines += QString::number(team.Ien) + u'^' + team.Name + (updated.isEmpty() ? QString() : u'^' + updated);
        }
        return RpcResult(WireReply::Lines(lines));
    };
}

// Takes any patient search by one number. The parentheses around the store and .*select are
// required, since a call binds tighter than .* does. Room-beds are not shown, so a ward search
// passed here would lose them.
RpcHandler PatientsOf(QList<PatientRecord> (PatientStore::*select)(qint64) const) {
    return [select](RpcContext& context) {
        return RpcResult(WireReply::Lines(NameLines((VisiblePatients(context).*select)(IenParam(context, 1)))));
    };
}

// Uses the same line form as a default clinic list, but with the range from parameters 2 and 3 in
// place of today.
RpcResult ClinicPatients(RpcContext& context) {
    return WireReply::Lines(ClinicLines(VisiblePatients(context), IenParam(context, 1), DateRangeParams(context, 2, 3)));
}

// "start^stop" as date expressions, the user's own or the site's; "T^T", which the client
// leaves out of its ranges, when neither has one.
RpcResult DefaultClinicRange(RpcContext& context) {
    const QList<ParameterEntry> range =
        SettingsStore(context.Store).ParameterEntries(SignedOnUser(context), QStringLiteral("QLQPT CLINIC DATE RANGE"));
    // Only the first entry counts when the parameter has several.
    return WireReply::Value(range.isEmpty() ? QStringLiteral("T^T") : range.first().Value);
}

// Only the user's own list: a list id of somebody else's opens nothing.
bool IsOwnList(RpcContext& context, const QString& list) {
    const QString own = ProfileOf(context).RestrictedList;
    // Without the emptiness test, a user who has no restricted list would match an empty list id
    // and be taken as its owner.
    return !own.isEmpty() && list == own;
}

// A list without patients is of no use: the client is told there is none.
RpcResult MakeRestrictedList(RpcContext& context) {
    const QString list = context.Params.Text(1);
    // Ownership is tested first, so the patients of a list that is not the user's are not even
    // read.
    const bool usable = IsOwnList(context, list) && !VisiblePatients(context).OnRestrictedList(list).isEmpty();
    return WireReply::Value(usable ? list : QString());
}

RpcResult ReadRestrictedList(RpcContext& context) {
    const QString list = context.Params.Text(1);
    // Ownership is tested again because nothing is remembered from MakeRestrictedList and the
    // client can send any id. Here a wrong id is a fault, not an empty answer, so it cannot be
    // mistaken for the end of the list.
    if (!IsOwnList(context, list))
        throw ApplicationFault(QStringLiteral("That restricted patient list is not yours."));
    QList<LongListRow> rows;
    for (const PatientRecord& p : VisiblePatients(context).OnRestrictedList(list))
        rows += LongListRow{p.Name, p.Dfn, NameLine(p)};
    return WireReply::Lines(LongListPage(rows, context.Params.Text(2), DirectionParam(context, 3)));
}

RpcResult Persons(RpcContext& context) {
    SignedOnUser(context);
    // Any text in parameter 4 limits the answer to providers, even "0"; only an empty one lets
    // everybody through.
    const bool providersOnly = !context.Params.Text(4).isEmpty();
    QList<LongListRow> rows;
    for (const Person& p : ClinicianStore(context.Store).Persons())
        if (p.IsProvider || !providersOnly)
            rows += LongListRow{p.Name, p.Duz, QStringList{QString::number(p.Duz), p.Name, p.Title}.join(u'^')};
    return WireReply::Lines(LongListPage(rows, context.Params.Text(1), DirectionParam(context, 2)));
}

// The filter runs before paging, so a page is cut from wanted locations only. Filtering afterwards
// would leave pages short or empty while more matches followed.
RpcHandler LocationPage(bool (*wanted)(const Location&)) {
    return [wanted](RpcContext& context) {
        SignedOnUser(context);
        QList<LongListRow> rows;
        for (const Location& l : FacilityStore(context.Store).Locations())
            if (wanted(l))
                rows += LongListRow{l.Name, l.Ien, QString::number(l.Ien) + u'^' + l.Name};
        return RpcResult(
            WireReply::Lines(LongListPage(rows, context.Params.Text(1), DirectionParam(context, 2))));
    };
}

} // namespace

void RegisterPatientListHandlers(RpcDispatcher& dispatcher) {
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("QLQPT DEFAULT LIST SOURCE", DefaultListSource);
    add("QLWPT DFLTSRC", DefaultSourceLetter);
    add("QLQPT DEFAULT LIST SORT", DefaultListSort);
    add("QLQPT DEFAULT PATIENT LIST", DefaultPatientList);
    add("QLQPT SPECIALTIES", Entries([](FacilityStore& f) { return f.Specialties(); }));
    add("QLQPT TEAMS", TeamEntries(false));
    add("QLQPT PTEAMPR", TeamEntries(true));
    // A ward's number here is its location number, the same one that DefaultSource looks up for
    // "W".
    add("QLQPT WARDS", Entries([](FacilityStore& f) {
            QList<NamedEntry> wards;
            for (const Location& l : f.Locations())
                if (l.LocationKind == Location::Kind::Ward)
                    wards += NamedEntry{l.Ien, l.Name};
            return wards;
        }));
    add("QLQPT PROVIDER PATIENTS", PatientsOf(&PatientStore::OfProvider));
    add("QLQPT TEAM PATIENTS", PatientsOf(&PatientStore::OfTeam));
    // Both kinds of team are searched by the same method; the two calls differ in name only.
    add("QLQPT PTEAM PATIENTS", PatientsOf(&PatientStore::OfTeam));
    add("QLQPT SPECIALTY PATIENTS", PatientsOf(&PatientStore::OfSpecialty));
    add("QLQPT CLINIC PATIENTS", ClinicPatients);
    add("QLQPT DEFAULT CLINIC DATE RANG", DefaultClinicRange);
    add("QLQPT MAKE RPL", MakeRestrictedList);
    add("QLQPT READ RPL", ReadRestrictedList);
    add("QLWU NEWPERS", Persons);
    add("QLWU CLINLOC", LocationPage([](const Location& l) { return l.LocationKind == Location::Kind::Clinic; }));
    // Chosen by the group-visit flag alone, so a location of any kind can appear.
    add("QLWQV QVLOC", LocationPage([](const Location& l) { return l.GroupVisits; }));
}
