#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

class HalvodProcess;

// The first column of the first row of Query, read from the server's database as it is now;
// an empty value when no row matches. Throws std::runtime_error when the query fails.
QVariant StoredValue(const HalvodProcess& Server, const QString& Query, const QVariantList& Values = {});
