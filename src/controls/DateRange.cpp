/*
 * Holds a minimum and maximum moment; each setter checks the other limit before storing, so a
 * refused value changes nothing.
 */
#include "DateRange.h"

#include "platform/Exception.h"

void TDateRange::SetMinDate(TDateTime Value) {
    // Equal limits pass, leaving a single accepted moment.
    if (fMaxDate != -1 && fMaxDate < Value)
        throw Exception(QStringLiteral("Min date cannot be after Max date"));
    fMinDate = Value;
}

void TDateRange::SetMaxDate(TDateTime Value) {
    if (fMinDate != -1 && fMinDate > Value)
        throw Exception(QStringLiteral("Max date cannot be before Min date"));
    fMaxDate = Value;
}

bool TDateRange::IsBetweenMinAndMax(TDateTime D) const {
    if (fMinDate > D)
        return false;
    return D <= fMaxDate;
}
