#pragma once

#include "common/DateTimeValue.h"

// The dates a date box or the date/time dialog accepts; -1 is no limit.
class TDateRange {
public:
    TDateTime MinDate() const { return fMinDate; }
    TDateTime MaxDate() const { return fMaxDate; }
    // Raises "Min date cannot be after Max date" when a maximum is set before Value.
    void SetMinDate(TDateTime Value);
    // Raises "Max date cannot be before Min date" when a minimum is set after Value.
    void SetMaxDate(TDateTime Value);
    // False below the minimum, else D <= MaxDate taken as it stands (-1 included).
    bool IsBetweenMinAndMax(TDateTime D) const;
    bool HasLimit() const { return fMinDate != -1 || fMaxDate != -1; }

private:
    TDateTime fMinDate = -1;
    TDateTime fMaxDate = -1;
};
