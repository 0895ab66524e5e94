#pragma once

#include <QString>
#include <QStringList>

// Pages of the long lists the list controls ask for (OnNeedData): the rows after StartFrom
// (Direction 1) or before it (-1), for the control to take at once.

// Persons: IEN^NAME^title.
QStringList PersonListPage(const QString& StartFrom, int Direction);
QStringList ProviderListPage(const QString& StartFrom, int Direction);
// Providers active on DateText (a Tabulon date), in mixed case.
QStringList ProviderListPageOnDate(const QString& StartFrom, int Direction, const QString& DateText);
// Clinics, in mixed case.
QStringList ClinicListPage(const QString& StartFrom, int Direction);
// The places offered for a group visit.
QStringList QVLocationListPage(const QString& StartFrom, int Direction);
