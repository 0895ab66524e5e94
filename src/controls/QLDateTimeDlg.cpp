/*
 * Holds one date and time as a day count whose fraction is the time of day, and lets the user
 * change it in a modal form. Execute copies the state into the form and reads it back only on OK,
 * so a cancelled dialog keeps the earlier values. Turning on DateOnly turns RequireTime off, and
 * the other way round.
 */
#include "QLDateTimeDlg.h"

#include "DateHelpers.h"
#include "DtTmLogic.h"
#include "QLfrmDtTm.h"

#include <cmath>

TQLDateTimeDlg::TQLDateTimeDlg() : FDateTime(ServerToday()) {}

TTBDateTime TQLDateTimeDlg::TBDateTime() const {
    return DateTimeToTBDateTime(FDateTime);
}

void TQLDateTimeDlg::SetTBDateTime(TTBDateTime Value) {
    if (Value > 0)
        FDateTime = TBDateToDateTimeOrZero(Value);
}

void TQLDateTimeDlg::SetDateOnly(bool Value) {
    FDateOnly = Value;
    if (Value) {
        FRequireTime = false;
        FDateTime = std::floor(FDateTime);
    }
}

void TQLDateTimeDlg::SetRequireTime(bool Value) {
    FRequireTime = Value;
    if (Value)
        FDateOnly = false;
}

bool TQLDateTimeDlg::Execute(QWidget* Parent) {
    TQLfrmDtTm form(Parent);
    form.ShowDate(FDateTime);
    form.ApplyRange(fDateRange ? *fDateRange : TDateRange());
    form.ShowDate(FDateTime);
    form.SetTimeIsRequired(FRequireTime);
    if (FDateOnly)
        form.SetDateOnly();
    if (form.ShowModal() != mrOk)
        return false;
    FDateTime = form.ChosenDate();
    // 18:00 adds 64800000 / 86400000 = 0.75 of a day; a text that gives no time adds nothing.
    if (const std::optional<QTime> time = ReadTimeText(form.txtTime->text()); time && !FDateOnly)
        FDateTime += time->msecsSinceStartOfDay() / 86400000.0;
    FRelativeTime = form.NowPressed() ? QStringLiteral("NOW") : RelativeDateText(FDateTime);
    return true;
}
