#pragma once

#include "DateRange.h"

#include "common/TabulonDates.h"

#include <QString>
#include <functional>

// What a date box does with its text, without the widget: the text is read and written through
// the two functions given. Typed texts are always the server's to read (ParseDateText).
class TDateBoxCore {
public:
    static inline const QString DateTimePattern = QStringLiteral("mmm d,yyyy@hh:nn");
    static inline const QString DatePattern = QStringLiteral("mmm d,yyyy");

    TDateBoxCore(std::function<QString()> GetText, std::function<void(const QString&)> SetText);

    // The text as the server reads it (0 for an empty text, -1 for one that is no date); also
    // kept as InternalTBDateTime.
    TTBDateTime TBDateTime();
    // A value above 0 is shown; 0 or below leaves the text, so the date it shows still reads.
    void SetTBDateTime(TTBDateTime Value);
    TTBDateTime InternalTBDateTime() const { return FTBDateTime; }

    bool DateOnly() const { return FDateOnly; }
    void SetDateOnly(bool Value);
    bool RequireTime() const { return FRequireTime; }
    void SetRequireTime(bool Value);
    QString Format() const { return FFormat; }
    void SetFormat(const QString& Value) { FFormat = Value; }

    // "NOW" after the dialog's Now or for a NOW text, else the T-form of the date; empty when
    // there is none.
    QString RelativeTime();
    void Validate(QString& ErrMsg);
    bool IsValid();

    TDateRange& DateRange() { return fDateRange; }
    TDateTime DateSelected() const { return fDateSelected; }
    void SetDateSelected(TDateTime Value) { fDateSelected = Value; }
    bool TimeIsNow() const { return FTimeIsNow; }
    void SetTimeIsNow(bool Value) { FTimeIsNow = Value; }

    // Any edit of the text.
    void TextChanged() { FTimeIsNow = false; }
    // Before the dialog opens: the text read once more, an unreadable one kept as no value.
    void TakeTextBeforeDialog();
    // The dialog's choice after OK.
    void TakeDialogChoice(TTBDateTime Value, const QString& RelativeTime, TDateTime Selected);

private:
    void Rewrite() { SetTBDateTime(FTBDateTime); }

    std::function<QString()> FGetText;
    std::function<void(const QString&)> FSetText;
    TTBDateTime FTBDateTime = 0;
    bool FDateOnly = false;
    bool FRequireTime = false;
    QString FFormat = DateTimePattern;
    bool FTimeIsNow = false;
    TDateTime fDateSelected = 0;
    TDateRange fDateRange;
};
