/*
 * Fetches the first column of a query's first row straight from the server's SQLite file, over a
 * read-only connection opened for that one call. Without a row the result is an invalid QVariant.
 */
#include "StoredValue.h"

#include "HalvodProcess.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

QVariant StoredValue(const HalvodProcess& Server, const QString& Query, const QVariantList& Values) {
    const QString connection = QStringLiteral("stored-value-reader");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(Server.DatabasePath());
        // Waits up to five seconds when the server holds a lock.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery query(db);
        query.prepare(Query);
        for (const QVariant& v : Values)
            query.addBindValue(v);
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
        if (query.next())
            value = query.value(0);
    }
    // Comes after the block because Qt wants the database and query objects gone before their
    // connection is removed.
    QSqlDatabase::removeDatabase(connection);
    return value;
}
