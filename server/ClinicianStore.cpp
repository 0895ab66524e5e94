/*
 * Keeps the clinical settings of users in the clinicians table, apart from the users table that
 * holds their names. Reading a profile and listing persons both allow for a user without a
 * clinicians row, who then counts as no provider. The two cosignature questions are not stored but
 * worked out from the profile at each call, so they follow a changed profile at once.
 */
#include "ClinicianStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QVariant>

// Replaces the user's whole row, so a caller who wants to change one setting must pass the others
// along too, best by starting from Profile. The values are bound by position and must stay in the
// order of the columns.
void ClinicianStore::SetProfile(const ClinicianProfile& p) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT OR REPLACE INTO clinicians (duz, is_provider, needs_cosignature, group_notes,"
                            " restricted_list, default_printer, list_source, list_source_ien, list_sort,"
                            " note_location, note_cosigner, ask_note_subject)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {p.Duz, p.IsProvider ? 1 : 0, p.NeedsCosignature ? 1 : 0, p.MayWriteGroupNotes ? 1 : 0,
              StoredText(p.RestrictedList), StoredText(p.DefaultPrinter), StoredText(p.ListSource), p.ListSourceIen,
              StoredText(p.ListSort), p.NoteLocation,
              p.NoteCosigner, p.AskNoteSubject ? 1 : 0});
}

ClinicianProfile ClinicianStore::Profile(qint64 duz) const {
    QSqlQuery query = RunQuery(FStore.Database(),
                               QStringLiteral("SELECT is_provider, needs_cosignature, group_notes, restricted_list,"
                                              " default_printer, list_source, list_source_ien, list_sort,"
                                              " note_location, note_cosigner, ask_note_subject"
                                              " FROM clinicians WHERE duz = ?"),
                               {duz});
    ClinicianProfile profile;
    profile.Duz = duz;
    // An unknown number is no error: it gives the defaults with Duz filled in, just as for a user
    // without a row. Use FindPerson to learn whether the user exists.
    if (!query.next())
        return profile;
    // The positions follow the SELECT list above, so a new column belongs at its end or shifts
    // these numbers.
    profile.IsProvider = query.value(0).toBool();
    profile.NeedsCosignature = query.value(1).toBool();
    profile.MayWriteGroupNotes = query.value(2).toBool();
    profile.RestrictedList = query.value(3).toString();
    profile.DefaultPrinter = query.value(4).toString();
    profile.ListSource = query.value(5).toString();
    profile.ListSourceIen = query.value(6).toLongLong();
    profile.ListSort = query.value(7).toString();
    profile.NoteLocation = query.value(8).toLongLong();
    profile.NoteCosigner = query.value(9).toLongLong();
    profile.AskNoteSubject = query.value(10).toBool();
    return profile;
}

namespace {

// The left join keeps users without a clinicians row, and COALESCE makes them non-providers.
// Callers append their own WHERE or ORDER BY, which must begin with a space.
const QString kPersonColumns =
    QStringLiteral("SELECT u.duz, u.name, u.title, COALESCE(c.is_provider, 0)"
                   " FROM users u LEFT JOIN clinicians c ON c.duz = u.duz");

Person ReadPerson(const QSqlQuery& query) {
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toBool()};
}

} // namespace

std::optional<Person> ClinicianStore::FindPerson(qint64 duz) const {
    QSqlQuery query = RunQuery(FStore.Database(), kPersonColumns + QStringLiteral(" WHERE u.duz = ?"), {duz});
    if (!query.next())
        return std::nullopt;
    return ReadPerson(query);
}

QList<Person> ClinicianStore::Persons() const {
    // The number settles the order of persons with the same name, so the list comes out the same
    // each time.
    QSqlQuery query = RunQuery(FStore.Database(), kPersonColumns + QStringLiteral(" ORDER BY u.name, u.duz"));
    QList<Person> persons;
    while (query.next())
        persons += ReadPerson(query);
    return persons;
}

bool ClinicianStore::NeedsCosignature(qint64 duz, bool titleExempt) const {
    const ClinicianProfile profile = Profile(duz);
    // An exempt title settles it for everybody, even for a user who is no provider.
    return !titleExempt && (!profile.IsProvider || profile.NeedsCosignature);
}

bool ClinicianStore::MayCosign(qint64 duz) const {
    const ClinicianProfile profile = Profile(duz);
    // The profile alone would not show that the user is gone, as it is read from clinicians
    // without a look at users.
    return FindPerson(duz) && profile.IsProvider && !profile.NeedsCosignature;
}
