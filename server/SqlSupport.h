#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

class QSqlDatabase;

// Every statement halvod runs: prepared, with the values bound, never spliced into the text.
// Failures throw Exception with the driver's text.
QSqlQuery RunQuery(const QSqlDatabase& database, const QString& statement, const QVariantList& values = {});

// All of Work or none of it: an exception rolls back and passes on. Calls may nest.
void InTransaction(QSqlDatabase& database, const std::function<void()>& Work);
