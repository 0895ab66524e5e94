#pragma once

#include "DateRange.h"

#include "common/TabulonDates.h"

#include <QString>

class QWidget;
class TQLfrmDtTm;

// The date/time dialog, asked for a date and (unless DateOnly) a time. It starts from the
// server's today; a range lent by the caller limits what can be chosen.
class TQLDateTimeDlg {
public:
    TQLDateTimeDlg();

    // Shows the dialog; true when closed with OK, with DateTime, TBDateTime and RelativeTime then
    // holding the choice.
    bool Execute(QWidget* Parent = nullptr);

    TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TDateTime Value) { FDateTime = Value; }
    TTBDateTime TBDateTime() const;
    // 0 or below is ignored.
    void SetTBDateTime(TTBDateTime Value);
    bool DateOnly() const { return FDateOnly; }
    void SetDateOnly(bool Value);
    bool RequireTime() const { return FRequireTime; }
    void SetRequireTime(bool Value);
    QString RelativeTime() const { return FRelativeTime; }
    // Not owned; none for no limits.
    TDateRange* DateRange() const { return fDateRange; }
    void SetDateRange(TDateRange* Value) { fDateRange = Value; }

private:
    TDateTime FDateTime;
    bool FDateOnly = false;
    bool FRequireTime = false;
    QString FRelativeTime;
    TDateRange* fDateRange = nullptr;
};
