/*
 * Turns a date box's text into a date value and back, through two functions instead of a widget.
 * Reading parses the current text afresh and keeps the result in FTBDateTime; the mode setters
 * rebuild the text from that kept value, not from the text. For the dialog, TakeTextBeforeDialog
 * refreshes the kept value first and TakeDialogChoice stores the result.
 */
#include "DateBoxCore.h"

#include "DateHelpers.h"

#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");

} // namespace

TDateBoxCore::TDateBoxCore(std::function<QString()> GetText, std::function<void(const QString&)> SetText)
    : FGetText(std::move(GetText)), FSetText(std::move(SetText)) {}

TTBDateTime TDateBoxCore::TBDateTime() {
    const QString text = FGetText();
    FTBDateTime = text.isEmpty() ? 0 : ParseDateText(text);
    return FTBDateTime;
}

void TDateBoxCore::SetTBDateTime(TTBDateTime Value) {
    FTBDateTime = Value;
    if (Value <= 0)
        return;
    // Only the standard date-time pattern loses its time part for a whole-day value: 3230501 shows
    // as "May 1,2023" without "@00:00". A custom format is used as it stands.
    const QString pattern = FFormat == DateTimePattern && !HasTimePart(Value) ? DatePattern : FFormat;
    FSetText(FormatTBDateTime(pattern, Value));
}

void TDateBoxCore::SetDateOnly(bool Value) {
    FDateOnly = Value;
    if (Value) {
        // A required time and date-only exclude each other, so each setter clears the other's flag
        // when it turns its own on.
        FRequireTime = false;
        FTBDateTime = std::floor(FTBDateTime);
        FFormat = DatePattern;
    } else {
        FFormat = DateTimePattern;
    }
    Rewrite();
}

void TDateBoxCore::SetRequireTime(bool Value) {
    FRequireTime = Value;
    if (Value) {
        FFormat = DateTimePattern;
        SetDateOnly(false);
    } else {
        FFormat = FDateOnly ? DatePattern : DateTimePattern;
    }
}

QString TDateBoxCore::RelativeTime() {
    const QString text = FGetText();
    if (FTimeIsNow || IsNowText(text))
        return QStringLiteral("NOW");
    if (text.isEmpty())
        return {};
    const TTBDateTime value = TBDateTime();
    return value > 0 ? RelativeDateText(TBDateToDateTimeOrZero(value)) : QString();
}

void TDateBoxCore::Validate(QString& ErrMsg) {
    ErrMsg.clear();
    if (FGetText().isEmpty())
        return;
    const TTBDateTime value = TBDateTime();
    if (value <= 0)
        ErrMsg += QStringLiteral("Invalid Date/Time") + CRLF;
    // An unreadable text has no fraction either, so with a required time it collects both
    // messages.
    if (FRequireTime && !HasTimePart(value))
        ErrMsg += QStringLiteral("Time Required") + CRLF;
    if (FDateOnly && HasTimePart(value))
        ErrMsg += QStringLiteral("Time not Required") + CRLF;
    if (ErrMsg.isEmpty()) {
        const QString pattern = FDateOnly ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("mm/dd/yyyy hh:nn:ss");
        const QString word = FDateOnly ? QStringLiteral("Date") : QStringLiteral("Date/Time");
        const TDateTime moment = TBDateToDateTimeOrZero(value);
        const QString shown = FormatTBDateTime(pattern, value);
        // An open end is -1 and fails the > 0 test, so it is not checked. Limits are exact
        // moments, not whole days.
        if (fDateRange.MinDate() > 0 && moment < fDateRange.MinDate())
            ErrMsg += word + QStringLiteral(" selected (") + shown + QStringLiteral(" )") + CRLF +
                      QStringLiteral("can't be less than ") + FormatDateTimeValue(pattern, fDateRange.MinDate()) + CRLF;
        if (fDateRange.MaxDate() > 0 && moment > fDateRange.MaxDate())
            ErrMsg += word + QStringLiteral(" selected (") + shown + u')' + CRLF +
                      QStringLiteral("can't be greater than ") + FormatDateTimeValue(pattern, fDateRange.MaxDate()) +
                      CRLF;
    }
    ErrMsg = ErrMsg.trimmed();
}

// An empty text passes Validate without a message but does not count as valid here.
bool TDateBoxCore::IsValid() {
    QString message;
    Validate(message);
    return message.isEmpty() && !FGetText().isEmpty();
}

void TDateBoxCore::TakeTextBeforeDialog() {
    if (FGetText().isEmpty())
        return;
    const TTBDateTime value = ParseDateText(FGetText());
    FTBDateTime = value <= -1 ? 0 : value;
}

void TDateBoxCore::TakeDialogChoice(TTBDateTime Value, const QString& RelativeTime, TDateTime Selected) {
    SetTBDateTime(Value);
    // Set after the text is written: a change reported during the write would clear the flag again
    // through TextChanged.
    FTimeIsNow = RelativeTime == QStringLiteral("NOW");
    fDateSelected = Selected;
}
