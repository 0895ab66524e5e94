#pragma once

#include "AccessibleTexts.h"
#include "DateRange.h"
#include "QLCalendar.h"
#include "QLDtTmListBox.h"
#include "frm2006Compatibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// The window of the date/time dialog: a calendar, a time field with hour and minute lists, and
// Today, Now and Midnight. A range, when given, limits the days, hours and minutes offered and
// the buttons that could leave it.
class TQLfrmDtTm : public Tfrm2006Compatibility {
    Q_OBJECT
public:
    static const TAccessibleTexts AccessibleTexts;

    explicit TQLfrmDtTm(QWidget* Parent = nullptr);

    QLabel* pnlDate;
    QToolButton* bbtnPrevMonth;
    QToolButton* bbtnNextMonth;
    TQLRangeCalendar* calSelect;
    QLineEdit* txtTime;
    TQLDtTmListBox* lstHour;
    TQLDtTmListBox* lstMinute;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdToday;
    QPushButton* cmdNow;
    QPushButton* cmdMidnight;
    QLabel* TxtDateSelected;
    QLabel* lblCalendar;

    // Applied quietly: the caption says what the range allows; the calendar keeps to it.
    void ApplyRange(const TDateRange& Range);
    void ShowDate(TDateTime Value);
    void SetDateOnly();
    void SetTimeIsRequired(bool Value) { TimeIsRequired = Value; }
    // The time field written by the form itself.
    void SetTimeText(const QString& Text);
    bool NowPressed() const { return FNowPressed; }
    // The calendar's day; without a time.
    TDateTime ChosenDate() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CalendarChanged();
    void TodayClick();
    void NowClick();
    void MidnightClick();
    void TimeEdited();
    void HourClick();
    void MinuteClick();
    void OKClick();
    void Speak(const QString& Text) const;
    bool HasRange() const { return FRange.HasLimit(); }
    void ClearLists();
    void UpdateRangeButtons();
    void RenewDayLimits();
    // The hour after the limits of its day have been applied to the minute list.
    int RenewMinuteLimits(int Hour);
    void Layout();

    TDateRange FRange;
    bool FFromSelf = false;
    bool FNowPressed = false;
    bool TimeIsRequired = false;
    bool FQuiet = false;
};
