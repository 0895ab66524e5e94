#pragma once

#include <QList>
#include <QString>
#include <optional>

class HalvoStore;

// Where care happens: clinics, wards and other locations (file 44), treating specialties, and
// teams of patients (a care team being the kind shown under its own list source).
struct Location {
    enum class Kind { Clinic, Ward, Other };
    qint64 Ien = 0;
    QString Name;
    QString Abbreviation;
    Kind LocationKind = Kind::Other;
    bool GroupVisits = false; // offered as the place of a group visit
};

struct NamedEntry {
    qint64 Ien = 0;
    QString Name;
};

// Lists come in name order. Failures throw Exception.
class FacilityStore {
public:
    explicit FacilityStore(HalvoStore& store) : FStore(store) {}

    void AddLocation(const Location& location);
    void AddSpecialty(const NamedEntry& specialty);
    void AddTeam(const NamedEntry& team, bool careTeam);
    void AddTeamPatient(qint64 team, qint64 dfn);
    // A text such as "DEC 20, 2026"; "" when never said.
    void SetTeamUpdated(qint64 team, const QString& on);
    QString TeamUpdated(qint64 team) const;

    std::optional<Location> FindLocation(qint64 ien) const;
    QList<Location> Locations() const;
    QList<NamedEntry> Specialties() const;
    QList<NamedEntry> Teams(bool careTeams) const;

private:
    HalvoStore& FStore;
};
