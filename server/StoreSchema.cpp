#include "StoreSchema.h"

#include "SqlSupport.h"

#include "platform/Exception.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

namespace {

// Never edit a migration that has shipped; add the next one.
const QList<QStringList>& Migrations() {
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
    };
    return migrations;
}

int UserVersion(const QSqlDatabase& database) {
    QSqlQuery query = RunQuery(database, QStringLiteral("PRAGMA user_version"));
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

int LatestSchemaVersion() {
    return static_cast<int>(Migrations().size());
}

int MigrateSchema(QSqlDatabase& database) {
    const int found = UserVersion(database);
    if (found > LatestSchemaVersion())
        throw Exception(QStringLiteral("The database has schema version %1; this halvod knows only up to %2.")
                            .arg(found)
                            .arg(LatestSchemaVersion()));
    for (int version = found + 1; version <= LatestSchemaVersion(); ++version) {
        InTransaction(database, [&] {
            for (const QString& statement : Migrations()[version - 1])
                RunQuery(database, statement);
            // PRAGMA takes no bound values; the number is our own counter, never outside input.
            RunQuery(database, QStringLiteral("PRAGMA user_version = %1").arg(version));
        });
    }
    return found;
}
