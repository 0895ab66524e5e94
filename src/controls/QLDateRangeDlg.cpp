#include "QLDateRangeDlg.h"

#include "QLfrmDateRange.h"

#include <cmath>

namespace {

const QString DateTimeFormat = QStringLiteral("mmm d,yy@hh:nn");
const QString DateFormat = QStringLiteral("mmm d,yy");

// The box shows the end: its text, or its Tabulon date in the dialog's Format.
void ShowEnd(TQLDateBox* Box, const QString& Text, TTBDateTime Value, const QString& Format) {
    Box->setText(Text);
    if (Value > 0) {
        Box->SetTBDateTime(Value);
        Box->setText(FormatTBDateTime(Format, Value));
    }
}

} // namespace

void TQLDateRangeDlg::SetTextOfStart(const QString& Value) {
    FTextOfStart = Value;
    FTBDateStart = 0;
}

void TQLDateRangeDlg::SetTextOfStop(const QString& Value) {
    FTextOfStop = Value;
    FTBDateStop = 0;
}

void TQLDateRangeDlg::SetTBDateStart(TTBDateTime Value) {
    FTBDateStart = Value;
    FTextOfStart = FormatTBDateTime(FFormat, Value);
}

void TQLDateRangeDlg::SetTBDateStop(TTBDateTime Value) {
    FTBDateStop = Value;
    FTextOfStop = FormatTBDateTime(FFormat, Value);
}

void TQLDateRangeDlg::SetDateOnly(bool Value) {
    FDateOnly = Value;
    if (!Value)
        return;
    FRequireTime = false;
    // The format first: hours and minutes always print, so an end rewritten before it would
    // keep "@00:00".
    if (FFormat == DateTimeFormat)
        FFormat = DateFormat;
    // An end given as a text has no Tabulon date to rewrite, and keeps its text.
    if (FTBDateStart > 0)
        SetTBDateStart(std::floor(FTBDateStart));
    if (FTBDateStop > 0)
        SetTBDateStop(std::floor(FTBDateStop));
}

void TQLDateRangeDlg::SetRequireTime(bool Value) {
    FRequireTime = Value;
    if (!Value)
        return;
    if (FFormat == DateFormat)
        FFormat = DateTimeFormat;
    FDateOnly = false;
}

bool TQLDateRangeDlg::Execute(QWidget* Parent) {
    TQLfrmDateRange form(Parent);
    // The boxes take their switches before the ends: a switch rewrites a box's text in the box's
    // own pattern.
    for (TQLDateBox* box : {form.FCalStart, form.FCalStop}) {
        box->SetDateOnly(FDateOnly);
        box->SetRequireTime(FRequireTime);
    }
    ShowEnd(form.FCalStart, FTextOfStart, FTBDateStart, FFormat);
    ShowEnd(form.FCalStop, FTextOfStop, FTBDateStop, FFormat);
    form.lblInstruct->setText(FInstruction);
    form.lblStart->setText(FLabelStart);
    form.lblStop->setText(FLabelStop);
    if (form.ShowModal() != mrOk)
        return false;
    // Straight into the fields: the writers would put a formatted date over a typed T-30.
    FTextOfStart = form.FCalStart->text();
    FTextOfStop = form.FCalStop->text();
    FTBDateStart = form.FCalStart->TBDateTime();
    FTBDateStop = form.FCalStop->TBDateTime();
    FRelativeStart = form.FCalStart->RelativeTime();
    FRelativeStop = form.FCalStop->RelativeTime();
    return true;
}
