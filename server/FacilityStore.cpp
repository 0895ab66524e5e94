/*
 * Keeps locations, specialties and teams as rows in the database of the HalvoStore it is given.
 * Adding binds an entry's fields in column order; reading goes back through two helpers, one for
 * locations and one for the plain number-and-name lists. No transaction is opened here, so a
 * caller that wants a team and its patients stored as one unit has to wrap the calls itself.
 */
#include "FacilityStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QVariant>

namespace {

// ReadLocation takes these columns by position, so a change of their order has to be made there
// too. Callers append their own WHERE or ORDER BY.
const QString kLocationColumns = QStringLiteral("SELECT ien, name, abbreviation, kind, group_visits FROM locations");

// ReadLocation turns the letters back, so the two must change together: a Ward is stored as "W"
// and read as Ward again.
QString KindCode(Location::Kind kind) {
    switch (kind) {
    case Location::Kind::Clinic:
        return QStringLiteral("C");
    case Location::Kind::Ward:
        return QStringLiteral("W");
    case Location::Kind::Other:
        break;
    }
    return QStringLiteral("O");
}

// A stored kind other than "C" or "W" reads as Other instead of failing.
Location ReadLocation(const QSqlQuery& query) {
    const QString kind = query.value(3).toString();
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            kind == QStringLiteral("C")   ? Location::Kind::Clinic
            : kind == QStringLiteral("W") ? Location::Kind::Ward
                                          : Location::Kind::Other,
            query.value(4).toBool()};
}

// Expects the number in column 0 and the name in column 1. The query comes by value because
// callers pass a temporary and next() has to step it.
QList<NamedEntry> ReadEntries(QSqlQuery query) {
    QList<NamedEntry> entries;
    while (query.next())
        entries += NamedEntry{query.value(0).toLongLong(), query.value(1).toString()};
    return entries;
}

} // namespace

void FacilityStore::AddLocation(const Location& location) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO locations (ien, name, abbreviation, kind, group_visits) VALUES (?, ?, ?, ?, ?)"),
             {location.Ien, location.Name, StoredText(location.Abbreviation), KindCode(location.LocationKind),
              location.GroupVisits ? 1 : 0});
}

void FacilityStore::AddSpecialty(const NamedEntry& specialty) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO specialties (ien, name) VALUES (?, ?)"),
             {specialty.Ien, specialty.Name});
}

void FacilityStore::AddTeam(const NamedEntry& team, bool careTeam) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO teams (ien, name, care_team) VALUES (?, ?, ?)"),
             {team.Ien, team.Name, careTeam ? 1 : 0});
}

// An UPDATE only reaches a row that exists, so the team has to be added before its text can be
// kept.
void FacilityStore::SetTeamUpdated(qint64 team, const QString& on) {
    RunQuery(FStore.Database(), QStringLiteral("UPDATE teams SET updated_on = ? WHERE ien = ?"), {on, team});
}

QString FacilityStore::TeamUpdated(qint64 team) const {
    QSqlQuery query = RunQuery(FStore.Database(), QStringLiteral("SELECT updated_on FROM teams WHERE ien = ?"), {team});
    return query.next() ? query.value(0).toString() : QString();
}

void FacilityStore::AddTeamPatient(qint64 team, qint64 dfn) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO team_patients (team, dfn) VALUES (?, ?)"), {team, dfn});
}

std::optional<Location> FacilityStore::FindLocation(qint64 ien) const {
    QSqlQuery query = RunQuery(FStore.Database(), kLocationColumns + QStringLiteral(" WHERE ien = ?"), {ien});
    if (!query.next())
        return std::nullopt;
    return ReadLocation(query);
}

QList<Location> FacilityStore::Locations() const {
    // Names may repeat; the ien settles the order among equals, so the list comes out the same
    // each time.
    QSqlQuery query = RunQuery(FStore.Database(), kLocationColumns + QStringLiteral(" ORDER BY name, ien"));
    QList<Location> locations;
    while (query.next())
        locations += ReadLocation(query);
    return locations;
}

QList<NamedEntry> FacilityStore::Specialties() const {
    return ReadEntries(RunQuery(FStore.Database(), QStringLiteral("SELECT ien, name FROM specialties ORDER BY name")));
}

// The flag picks one group or the other, not both: false gives the rows AddTeam stored with
// care_team 0.
QList<NamedEntry> FacilityStore::Teams(bool careTeams) const {
    return ReadEntries(RunQuery(FStore.Database(),
                                QStringLiteral("SELECT ien, name FROM teams WHERE care_team = ? ORDER BY name"),
                                {careTeams ? 1 : 0}));
}
