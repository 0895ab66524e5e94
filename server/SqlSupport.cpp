#include "SqlSupport.h"

#include "platform/Exception.h"

#include <QSqlDatabase>
#include <QSqlError>

QSqlQuery RunQuery(const QSqlDatabase& database, const QString& statement, const QVariantList& values) {
    QSqlQuery query(database);
    if (!query.prepare(statement))
        throw Exception(QStringLiteral("Database: %1: %2").arg(statement, query.lastError().text()));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw Exception(QStringLiteral("Database: %1: %2").arg(statement, query.lastError().text()));
    return query;
}

// A savepoint rather than BEGIN, so that work already inside a transaction (a user added while
// seeding) nests instead of failing.
void InTransaction(QSqlDatabase& database, const std::function<void()>& Work) {
    RunQuery(database, QStringLiteral("SAVEPOINT work"));
    try {
        Work();
    } catch (...) {
        RunQuery(database, QStringLiteral("ROLLBACK TO work"));
        RunQuery(database, QStringLiteral("RELEASE work"));
        throw;
    }
    RunQuery(database, QStringLiteral("RELEASE work"));
}
