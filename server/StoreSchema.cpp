/*
 * Brings a database up to the table layout this program works with. The layout is a list of
 * migrations, each a list of SQL statements, and a migration's place in the list, counted from 1,
 * is its version. MigrateSchema reads the version stored in the database, refuses one it does not
 * know, and runs the missing migrations in order. Each runs in a transaction together with the
 * update of the stored version, so the number and the tables agree. A new database starts at 0 and
 * goes through the same steps as an old one, so there is no separate script for the full layout.
 */
#include "StoreSchema.h"

#include "SqlSupport.h"

#include "platform/Exception.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

namespace {

// Never edit a migration that has shipped; add the next one.
const QList<QStringList>& Migrations() {
    // Later entries build on earlier ones: a table comes before the ALTER TABLE or CREATE INDEX
    // that names it, and entry 13 adds a column to the lexicon_terms of entry 5. A NOT NULL column
    // added to an existing table needs a default, because SQLite must give the rows already there
    // a value. Columns such as documents.cosigner use 0 for none and therefore carry no
    // REFERENCES, which would reject 0 where foreign keys are enforced; patients.ward does have
    // one and is left NULL instead.
    static const QList<QStringList> migrations = {
        // 1: what the broker needs: settings, contexts, users and who may use which context.
        {
            QStringLiteral("CREATE TABLE settings (name TEXT PRIMARY KEY, value BLOB NOT NULL)"),
            QStringLiteral("CREATE TABLE options (name TEXT PRIMARY KEY)"),
            QStringLiteral("CREATE TABLE users ("
                           " duz INTEGER PRIMARY KEY,"
                           " name TEXT NOT NULL,"
                           " access_digest BLOB NOT NULL UNIQUE,"
                           " verify_hash TEXT NOT NULL,"
                           " verify_expired INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE user_contexts ("
                           " duz INTEGER NOT NULL REFERENCES users(duz) ON DELETE CASCADE,"
                           " option TEXT NOT NULL REFERENCES options(name) ON DELETE CASCADE,"
                           " PRIMARY KEY (duz, option))"),
        },
        // 2: the sign-on: what the user information tells, lock-out after failed sign-ons,
        // divisions, and one-time sign-on handles (kept as digests, like the codes).
        {
            QStringLiteral("ALTER TABLE users ADD COLUMN standard_name TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE users ADD COLUMN title TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE users ADD COLUMN service_section TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE users ADD COLUMN language TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE users ADD COLUMN time_out_seconds INTEGER NOT NULL DEFAULT 300"),
            QStringLiteral("ALTER TABLE users ADD COLUMN person_id TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE users ADD COLUMN failed_signons INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("ALTER TABLE users ADD COLUMN locked_until INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("CREATE TABLE divisions ("
                           " ien INTEGER PRIMARY KEY,"
                           " name TEXT NOT NULL,"
                           " station TEXT NOT NULL UNIQUE)"),
            QStringLiteral("CREATE TABLE user_divisions ("
                           " duz INTEGER NOT NULL REFERENCES users(duz) ON DELETE CASCADE,"
                           " ien INTEGER NOT NULL REFERENCES divisions(ien) ON DELETE CASCADE,"
                           " is_default INTEGER NOT NULL DEFAULT 0,"
                           " PRIMARY KEY (duz, ien))"),
            QStringLiteral("CREATE TABLE signon_handles ("
                           " digest BLOB PRIMARY KEY,"
                           " duz INTEGER NOT NULL REFERENCES users(duz) ON DELETE CASCADE,"
                           " expires_at INTEGER NOT NULL)"),
        },
        // 3: the user and settings procedures: the electronic signature code (hashed like the
        // verify code), who may read the symbol table, server parameters with the users' own
        // values, each user's font size and saved sizes, installed patches, and the version the
        // server reports per option.
        {
            QStringLiteral("ALTER TABLE users ADD COLUMN signature_hash TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE users ADD COLUMN developer INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("CREATE TABLE system_parameters ("
                           " name TEXT NOT NULL,"
                           " instance TEXT NOT NULL,"
                           " value TEXT NOT NULL,"
                           " PRIMARY KEY (name, instance))"),
            QStringLiteral("CREATE TABLE user_parameters ("
                           " duz INTEGER NOT NULL REFERENCES users(duz) ON DELETE CASCADE,"
                           " name TEXT NOT NULL,"
                           " instance TEXT NOT NULL,"
                           " value TEXT NOT NULL,"
                           " PRIMARY KEY (duz, name, instance))"),
            QStringLiteral("CREATE TABLE user_font_sizes ("
                           " duz INTEGER PRIMARY KEY REFERENCES users(duz) ON DELETE CASCADE,"
                           " size INTEGER NOT NULL)"),
            // Names match without regard to case, as the client's size holder matches them.
            QStringLiteral("CREATE TABLE user_sizes ("
                           " duz INTEGER NOT NULL REFERENCES users(duz) ON DELETE CASCADE,"
                           " name TEXT NOT NULL COLLATE NOCASE,"
                           " size TEXT NOT NULL,"
                           " PRIMARY KEY (duz, name))"),
            QStringLiteral("CREATE TABLE patches (id TEXT PRIMARY KEY)"),
            QStringLiteral("CREATE TABLE server_versions (option TEXT PRIMARY KEY, version TEXT NOT NULL)"),
        },
        // 4: the clinical store: the users' clinical profile, locations, specialties and teams,
        // patients with their appointments, admissions, restricted lists and sensitive-record
        // audit, note titles, notes with their text, locks, additional signers and deletions,
        // and consults. Tabulon dates are kept as the text the client sent or the seed gave.
        {
            QStringLiteral("CREATE TABLE clinicians ("
                           " duz INTEGER PRIMARY KEY REFERENCES users(duz) ON DELETE CASCADE,"
                           " is_provider INTEGER NOT NULL DEFAULT 0,"
                           " needs_cosignature INTEGER NOT NULL DEFAULT 0,"
                           " group_notes INTEGER NOT NULL DEFAULT 1,"
                           " restricted_list TEXT NOT NULL DEFAULT '',"
                           " default_printer TEXT NOT NULL DEFAULT '',"
                           " list_source TEXT NOT NULL DEFAULT '',"
                           " list_source_ien INTEGER NOT NULL DEFAULT 0,"
                           " list_sort TEXT NOT NULL DEFAULT 'A',"
                           " note_location INTEGER NOT NULL DEFAULT 0,"
                           " note_cosigner INTEGER NOT NULL DEFAULT 0,"
                           " ask_note_subject INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE locations ("
                           " ien INTEGER PRIMARY KEY,"
                           " name TEXT NOT NULL,"
                           " abbreviation TEXT NOT NULL DEFAULT '',"
                           " kind TEXT NOT NULL CHECK (kind IN ('C', 'W', 'O')),"
                           " group_visits INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE specialties (ien INTEGER PRIMARY KEY, name TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE teams ("
                           " ien INTEGER PRIMARY KEY,"
                           " name TEXT NOT NULL,"
                           " care_team INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE patients ("
                           " dfn INTEGER PRIMARY KEY,"
                           " name TEXT NOT NULL,"
                           " sex TEXT NOT NULL CHECK (sex IN ('M', 'F')),"
                           " dob TEXT NOT NULL,"
                           " ssn TEXT NOT NULL UNIQUE,"
                           " icn TEXT NOT NULL DEFAULT '',"
                           " veteran INTEGER NOT NULL DEFAULT 0,"
                           " service_connected INTEGER NOT NULL DEFAULT 0,"
                           " sc_percent INTEGER NOT NULL DEFAULT 0,"
                           " cwad TEXT NOT NULL DEFAULT '',"
                           " sensitive INTEGER NOT NULL DEFAULT 0,"
                           " date_died TEXT NOT NULL DEFAULT '',"
                           " ward INTEGER REFERENCES locations(ien),"
                           " room_bed TEXT NOT NULL DEFAULT '',"
                           " admitted_at TEXT NOT NULL DEFAULT '',"
                           " specialty INTEGER REFERENCES specialties(ien),"
                           " provider INTEGER REFERENCES users(duz))"),
            QStringLiteral("CREATE TABLE team_patients ("
                           " team INTEGER NOT NULL REFERENCES teams(ien) ON DELETE CASCADE,"
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " PRIMARY KEY (team, dfn))"),
            QStringLiteral("CREATE TABLE combat_veterans ("
                           " dfn INTEGER PRIMARY KEY REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " branch TEXT NOT NULL,"
                           " status TEXT NOT NULL,"
                           " separated_on TEXT NOT NULL,"
                           " expires_on TEXT NOT NULL,"
                           " oef_oif TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE appointments ("
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " clinic INTEGER NOT NULL REFERENCES locations(ien),"
                           " at TEXT NOT NULL,"
                           " status TEXT NOT NULL DEFAULT '',"
                           " PRIMARY KEY (dfn, clinic, at))"),
            QStringLiteral("CREATE TABLE admissions ("
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " at TEXT NOT NULL,"
                           " ward INTEGER NOT NULL REFERENCES locations(ien),"
                           " kind TEXT NOT NULL DEFAULT '',"
                           " PRIMARY KEY (dfn, at))"),
            QStringLiteral("CREATE TABLE restricted_list_patients ("
                           " list TEXT NOT NULL,"
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " PRIMARY KEY (list, dfn))"),
            QStringLiteral("CREATE TABLE sensitive_record_log ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn),"
                           " duz INTEGER NOT NULL REFERENCES users(duz),"
                           " at INTEGER NOT NULL,"
                           " event TEXT NOT NULL CHECK (event IN ('ACCESS', 'BULLETIN')))"),
            QStringLiteral("CREATE TABLE note_titles ("
                           " ien INTEGER PRIMARY KEY,"
                           " name TEXT NOT NULL,"
                           " print_name TEXT NOT NULL,"
                           " consult INTEGER NOT NULL DEFAULT 0,"
                           " patient_flag INTEGER NOT NULL DEFAULT 0,"
                           " interdisciplinary INTEGER NOT NULL DEFAULT 0,"
                           " one_per_visit INTEGER NOT NULL DEFAULT 0,"
                           " cosignature_exempt INTEGER NOT NULL DEFAULT 0,"
                           " boilerplate TEXT NOT NULL DEFAULT '')"),
            QStringLiteral("CREATE TABLE user_note_titles ("
                           " duz INTEGER NOT NULL REFERENCES users(duz) ON DELETE CASCADE,"
                           " title INTEGER NOT NULL REFERENCES note_titles(ien) ON DELETE CASCADE,"
                           " position INTEGER NOT NULL,"
                           " is_default INTEGER NOT NULL DEFAULT 0,"
                           " PRIMARY KEY (duz, title))"),
            QStringLiteral("CREATE TABLE documents ("
                           " ien INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn),"
                           " title INTEGER NOT NULL REFERENCES note_titles(ien),"
                           " author INTEGER NOT NULL REFERENCES users(duz),"
                           " cosigner INTEGER NOT NULL DEFAULT 0,"
                           " reference_date TEXT NOT NULL,"
                           " location INTEGER NOT NULL DEFAULT 0,"
                           " visit TEXT NOT NULL,"
                           " subject TEXT NOT NULL DEFAULT '',"
                           " package_ref TEXT NOT NULL DEFAULT '',"
                           " parent INTEGER NOT NULL DEFAULT 0,"
                           " procedure_summary INTEGER NOT NULL DEFAULT 0,"
                           " procedure_date TEXT NOT NULL DEFAULT '',"
                           " status TEXT NOT NULL CHECK (status IN ('UNSIGNED', 'UNCOSIGNED', 'COMPLETED', 'DELETED')),"
                           " created_by INTEGER NOT NULL,"
                           " created_at INTEGER NOT NULL,"
                           " created_in_session INTEGER NOT NULL DEFAULT 0,"
                           " signed_by INTEGER NOT NULL DEFAULT 0,"
                           " signed_at INTEGER NOT NULL DEFAULT 0,"
                           " cosigned_by INTEGER NOT NULL DEFAULT 0,"
                           " cosigned_at INTEGER NOT NULL DEFAULT 0,"
                           " deleted_by INTEGER NOT NULL DEFAULT 0,"
                           " deleted_at INTEGER NOT NULL DEFAULT 0,"
                           " deletion_reason TEXT NOT NULL DEFAULT '')"),
            QStringLiteral("CREATE TABLE document_lines ("
                           " ien INTEGER NOT NULL REFERENCES documents(ien) ON DELETE CASCADE,"
                           " line INTEGER NOT NULL,"
                           " text TEXT NOT NULL,"
                           " PRIMARY KEY (ien, line))"),
            // The chunks of an upload in progress; the last chunk replaces the note's text.
            QStringLiteral("CREATE TABLE document_uploads ("
                           " ien INTEGER NOT NULL REFERENCES documents(ien) ON DELETE CASCADE,"
                           " line INTEGER NOT NULL,"
                           " text TEXT NOT NULL,"
                           " PRIMARY KEY (ien, line))"),
            QStringLiteral("CREATE TABLE document_locks ("
                           " ien INTEGER PRIMARY KEY REFERENCES documents(ien) ON DELETE CASCADE,"
                           " session INTEGER NOT NULL,"
                           " duz INTEGER NOT NULL,"
                           " locked_at INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE document_signers ("
                           " ien INTEGER NOT NULL REFERENCES documents(ien) ON DELETE CASCADE,"
                           " duz INTEGER NOT NULL REFERENCES users(duz),"
                           " added_by INTEGER NOT NULL,"
                           " PRIMARY KEY (ien, duz))"),
            QStringLiteral("CREATE TABLE consults ("
                           " ien INTEGER PRIMARY KEY,"
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " requested_at TEXT NOT NULL,"
                           " service TEXT NOT NULL,"
                           " procedure TEXT NOT NULL DEFAULT '',"
                           " status TEXT NOT NULL,"
                           " detail TEXT NOT NULL DEFAULT '')"),
        },
        // 5: the encounter package: each location's encounter forms (the lines of each form as
        // the procedures send them) and questions, item types with the locations' exclusions,
        // procedure modifiers, code sets, active problems, the lexicon, inactive providers and
        // GAF scores.
        {
            QStringLiteral("CREATE TABLE encounter_locations ("
                           " location INTEGER PRIMARY KEY REFERENCES locations(ien),"
                           " ask_level INTEGER NOT NULL DEFAULT 0,"
                           " force_entry INTEGER NOT NULL DEFAULT 0,"
                           " always_checkout INTEGER NOT NULL DEFAULT 0,"
                           " non_count INTEGER NOT NULL DEFAULT 0,"
                           " auto_visit_type INTEGER NOT NULL DEFAULT 0,"
                           " mental_health INTEGER NOT NULL DEFAULT 0,"
                           " default_provider INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE encounter_form_lines ("
                           " location INTEGER NOT NULL REFERENCES locations(ien),"
                           " form TEXT NOT NULL,"
                           " line INTEGER NOT NULL,"
                           " text TEXT NOT NULL,"
                           " PRIMARY KEY (location, form, line))"),
            QStringLiteral("CREATE TABLE encounter_item_types ("
                           " kind TEXT NOT NULL,"
                           " line INTEGER NOT NULL,"
                           " ien INTEGER NOT NULL,"
                           " text TEXT NOT NULL,"
                           " brings_procedure INTEGER NOT NULL DEFAULT 0,"
                           " PRIMARY KEY (kind, line))"),
            QStringLiteral("CREATE TABLE encounter_exclusions ("
                           " location INTEGER NOT NULL REFERENCES locations(ien),"
                           " type INTEGER NOT NULL,"
                           " ien INTEGER NOT NULL,"
                           " PRIMARY KEY (location, type, ien))"),
            QStringLiteral("CREATE TABLE modifiers (ien INTEGER PRIMARY KEY, name TEXT NOT NULL, code TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE procedure_modifiers ("
                           " procedure TEXT NOT NULL,"
                           " line INTEGER NOT NULL,"
                           " modifier INTEGER NOT NULL REFERENCES modifiers(ien),"
                           " PRIMARY KEY (procedure, line))"),
            QStringLiteral("CREATE TABLE code_set_codes ("
                           " code_set TEXT NOT NULL,"
                           " line INTEGER NOT NULL,"
                           " code TEXT NOT NULL,"
                           " name TEXT NOT NULL,"
                           " PRIMARY KEY (code_set, line))"),
            QStringLiteral("CREATE TABLE active_problems ("
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn),"
                           " line INTEGER NOT NULL,"
                           " text TEXT NOT NULL,"
                           " PRIMARY KEY (dfn, line))"),
            QStringLiteral("CREATE TABLE lexicon_terms ("
                           " application TEXT NOT NULL,"
                           " line INTEGER NOT NULL,"
                           " term TEXT NOT NULL,"
                           " text TEXT NOT NULL,"
                           " PRIMARY KEY (application, line))"),
            QStringLiteral("CREATE TABLE inactive_providers (duz INTEGER PRIMARY KEY)"),
            QStringLiteral("CREATE TABLE gaf_permission ("
                           " only_row INTEGER PRIMARY KEY CHECK (only_row = 1),"
                           " allowed INTEGER NOT NULL,"
                           " reference TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE gaf_scores ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn),"
                           " score INTEGER NOT NULL CHECK (score BETWEEN 1 AND 100),"
                           " determined_at TEXT NOT NULL,"
                           " staff INTEGER NOT NULL,"
                           " entered_by INTEGER NOT NULL,"
                           " comment TEXT NOT NULL DEFAULT '')"),
        },
        // 6: what the selection page meets besides a restricted record: a record the server only
        // warns about or refuses outright, and the other names a patient is found by.
        {
            QStringLiteral("CREATE TABLE patient_record_notices ("
                           " dfn INTEGER PRIMARY KEY REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " notice TEXT NOT NULL CHECK (notice IN ('WARNING', 'DENIED')))"),
            QStringLiteral("CREATE TABLE patient_aliases ("
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " name TEXT NOT NULL,"
                           " PRIMARY KEY (dfn, name))"),
            // When a team's list was last brought up to date, as the selection page shows it.
            QStringLiteral("ALTER TABLE teams ADD COLUMN updated_on TEXT NOT NULL DEFAULT ''"),
        },
        // 7: the visit store: a patient's visits with the answers on what each was related to
        // (-1 unanswered), their providers and coded items. Item pieces are kept as sent.
        {
            QStringLiteral("CREATE TABLE visits ("
                           " ien INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn),"
                           " location INTEGER NOT NULL,"
                           " visit_date TEXT NOT NULL,"
                           " date_value REAL NOT NULL,"
                           " category TEXT NOT NULL,"
                           " inpatient INTEGER NOT NULL DEFAULT 0,"
                           " parent INTEGER NOT NULL DEFAULT 0,"
                           " outside_location TEXT NOT NULL DEFAULT '',"
                           " sc INTEGER NOT NULL DEFAULT -1,"
                           " ao INTEGER NOT NULL DEFAULT -1,"
                           " ir INTEGER NOT NULL DEFAULT -1,"
                           " ec INTEGER NOT NULL DEFAULT -1,"
                           " mst INTEGER NOT NULL DEFAULT -1,"
                           " hnc INTEGER NOT NULL DEFAULT -1,"
                           " cv INTEGER NOT NULL DEFAULT -1,"
                           " shad INTEGER NOT NULL DEFAULT -1)"),
            QStringLiteral("CREATE INDEX visits_by_patient ON visits (dfn, location)"),
            QStringLiteral("CREATE TABLE visit_providers ("
                           " visit INTEGER NOT NULL REFERENCES visits(ien) ON DELETE CASCADE,"
                           " provider INTEGER NOT NULL REFERENCES users(duz),"
                           " is_primary INTEGER NOT NULL DEFAULT 0,"
                           " PRIMARY KEY (visit, provider))"),
            QStringLiteral("CREATE TABLE visit_items ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " visit INTEGER NOT NULL REFERENCES visits(ien) ON DELETE CASCADE,"
                           " kind TEXT NOT NULL,"
                           " code TEXT NOT NULL,"
                           " category TEXT NOT NULL,"
                           " narrative TEXT NOT NULL,"
                           " value5 TEXT NOT NULL,"
                           " provider TEXT NOT NULL,"
                           " value7 TEXT NOT NULL,"
                           " value8 TEXT NOT NULL,"
                           " value9 TEXT NOT NULL,"
                           " comment TEXT NOT NULL DEFAULT '')"),
        },
        // 8: what a note may be linked to besides a consult (surgery cases, patient record flag
        // actions), patients whose record takes no new note, and persons whose account is
        // inactive.
        {
            QStringLiteral("CREATE TABLE surgery_titles (title INTEGER PRIMARY KEY)"),
            QStringLiteral("CREATE TABLE surgery_cases ("
                           " ien INTEGER PRIMARY KEY,"
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " procedure TEXT NOT NULL,"
                           " at TEXT NOT NULL DEFAULT '',"
                           " surgeon TEXT NOT NULL DEFAULT '')"),
            QStringLiteral("CREATE TABLE flag_actions ("
                           " action_ien INTEGER PRIMARY KEY,"
                           " dfn INTEGER NOT NULL REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " title INTEGER NOT NULL,"
                           " flag TEXT NOT NULL,"
                           " flag_ien INTEGER NOT NULL,"
                           " action TEXT NOT NULL,"
                           " at TEXT NOT NULL DEFAULT '',"
                           " note TEXT NOT NULL DEFAULT '')"),
            QStringLiteral("CREATE TABLE note_refusals ("
                           " dfn INTEGER PRIMARY KEY REFERENCES patients(dfn) ON DELETE CASCADE,"
                           " reason TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE inactive_persons (duz INTEGER PRIMARY KEY)"),
        },
        // The electronic signature code locks like the sign-on: wrong codes in a row, counted
        // across sessions, and the moment the lock ends.
        {
            QStringLiteral("ALTER TABLE users ADD COLUMN failed_signatures INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("ALTER TABLE users ADD COLUMN signature_locked_until INTEGER NOT NULL DEFAULT 0"),
        },
        {
            // What revisions of active problems changed, field by field.
            QStringLiteral("CREATE TABLE problem_edits ("
                           " ien INTEGER NOT NULL,"
                           " field TEXT NOT NULL,"
                           " value TEXT NOT NULL,"
                           " PRIMARY KEY (ien, field))"),
        },
        // Vital signs, each measurement in F, IN or LB as the last vitals give them.
        {
            QStringLiteral("CREATE TABLE vitals ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " dfn INTEGER NOT NULL,"
                           " code TEXT NOT NULL,"
                           " value TEXT NOT NULL,"
                           " taken_at TEXT NOT NULL,"
                           " provider INTEGER NOT NULL,"
                           " entered_by INTEGER NOT NULL)"),
            QStringLiteral("CREATE INDEX vitals_by_patient ON vitals (dfn, code)"),
        },
        // The clients' debug reports, each entry in arrival order under its report's key.
        {
            QStringLiteral("CREATE TABLE debug_report_entries ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " report_key TEXT NOT NULL,"
                           " duz INTEGER NOT NULL REFERENCES users(duz) ON DELETE CASCADE,"
                           " kind TEXT NOT NULL,"
                           " line_count INTEGER NOT NULL,"
                           " lines TEXT NOT NULL)"),
        },
        // A lexicon term's sub-terms, found by the code of the term they belong to.
        {
            QStringLiteral("ALTER TABLE lexicon_terms ADD COLUMN under_code TEXT NOT NULL DEFAULT ''"),
        },
        // The token sign-on: identities bound to users, assertions already presented, the bind
        // constant.
        {
            QStringLiteral("CREATE TABLE iam_bindings ("
                           " secid TEXT PRIMARY KEY,"
                           " duz INTEGER NOT NULL REFERENCES users(duz) ON DELETE CASCADE,"
                           " upn TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE used_assertions (id TEXT PRIMARY KEY, expires_at INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE iam_bind_constant (value TEXT NOT NULL)"),
        },
    };
    // A new migration goes at the end of the list. Put in at place 3, it would move the last entry
    // from 14 to 15; a database at version 14 would never get the new one, and would run the old
    // last one again and fail because iam_bindings exists. Joining two entries or dropping one
    // shifts the numbers in the same way. The list is built on the first call and lives until the
    // program ends, so the reference returned here stays valid for the callers.
    return migrations;
}

// Reads the integer that SQLite keeps in the header of the database file for the application's own
// use. No table is needed for it, so this works on an empty database too, where the number is 0.
// SQLite attaches no meaning to the value; it says what MigrateSchema last wrote there. A failing
// query throws from RunQuery, so an unreadable database is not mistaken for a new one.
int UserVersion(const QSqlDatabase& database) {
    QSqlQuery query = RunQuery(database, QStringLiteral("PRAGMA user_version"));
    // A query stands before its first row until next() is called, so the value cannot be read
    // without it. Should there be no row, the database counts as new.
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

// The newest version is the length of the list, so adding a migration raises it with no constant
// to keep in step. With the 14 entries above it is 14; with an empty list it would be 0, and
// MigrateSchema would have nothing to run.
int LatestSchemaVersion() {
    // The cast is there because QList counts in qsizetype in Qt 6, while versions are handled as
    // int, the type UserVersion reads.
    return static_cast<int>(Migrations().size());
}

// Returns the version found before the work, not the one reached: 0 for a new database, 12 for one
// brought from 12 to 14, 14 for one that was up to date. After a normal return the database is at
// LatestSchemaVersion. When a migration fails, the exception passes to the caller, and the
// versions finished before it remain unless the caller has a transaction of its own around the
// call and rolls that back.
int MigrateSchema(QSqlDatabase& database) {
    // Read once, before anything is changed: the loop below raises the stored number step by step,
    // while the check, the start of the loop and the result all need the first value.
    const int found = UserVersion(database);
    // A higher number means that a program with a longer list has been at work on this database.
    // Without the check the loop would simply not run, and halvod would go on with tables whose
    // rules it does not know. Nothing has been written at this point, so the database stays as it
    // was. An equal number passes, and the loop then has nothing to do.
    if (found > LatestSchemaVersion())
        throw Exception(QStringLiteral("The database has schema version %1; this halvod knows only up to %2.")
                            .arg(found)
                            .arg(LatestSchemaVersion()));
    // Versions count from 1 and the list from 0, hence the version - 1 below. A database found at
    // 12 runs version 13 from index 12 and version 14 from index 13; a new one starts with version
    // 1 at index 0. No version may be skipped, since a later one can alter a table that an earlier
    // one creates.
    for (int version = found + 1; version <= LatestSchemaVersion(); ++version) {
        InTransaction(database, [&] {
            // The statements run in the order written, which matters within a migration too:
            // visits must exist before the index visits_by_patient. Each string holds a single
            // statement, because RunQuery prepares and executes one at a time. The first failure
            // throws, so the statements after it and the new version number are not reached. The
            // lambda takes version by reference, which is sound because InTransaction calls it
            // before the loop moves on.
            for (const QString& statement : Migrations()[version - 1])
                RunQuery(database, statement);
            // PRAGMA takes no bound values; the number is our own counter, never outside input.
            RunQuery(database, QStringLiteral("PRAGMA user_version = %1").arg(version));
        });
    }
    // Lets the caller tell a database that was just created (0) from an older one that was
    // upgraded, which the stored number no longer shows.
    return found;
}
