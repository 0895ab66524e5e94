#pragma once

#include <QString>

// The display name of an entry of a server file: 44 locations, 200 persons.

// Broker errors reach the caller.
QString EntryDisplayName(qint64 IEN, int FileNumber);
// Never raises: any failure gives "".
QString SafeEntryDisplayName(const QString& IEN, const QString& FileNumber);
