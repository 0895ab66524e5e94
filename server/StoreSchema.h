#pragma once

class QSqlDatabase;

// The database layout, versioned by SQLite's user_version. Migrations run in order, each in its
// own transaction, so a database is always at one version or the next.

int LatestSchemaVersion();
// Brings the database up to the latest version and returns the version it had: 0 for a new one.
// A database newer than this program is refused rather than guessed at.
int MigrateSchema(QSqlDatabase& database);
