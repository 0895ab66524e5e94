#pragma once

#include "DateRange.h"

#include <QCalendarWidget>

// The month calendar of the date dialogs: today (the workstation's date) shows as "[day]" in
// bold; Page Up and Page Down show the previous and the next month.
class TQLCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TQLCalendar(QWidget* Parent = nullptr);

protected:
    void paintCell(QPainter* Painter, const QRect& Rect, QDate Date) const override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // A key of the day grid; true when handled.
    virtual bool GridKey(QKeyEvent* Event);
    // The cell's background, and whether it is shaded as outside the dates allowed.
    virtual QColor CellBackground(QDate Date) const;
};

// The calendar of the date/time dialog, kept within a date range (not owned): days outside its
// limits are shaded and cannot be selected. Left and Right move a day, Up and Down a week,
// Page Up and Page Down a month, Ctrl with them eleven months; a move stops at the limit.
class TQLRangeCalendar : public TQLCalendar {
    Q_OBJECT
public:
    using TQLCalendar::TQLCalendar;

    const TDateRange* ValidRange() const { return fValidRange; }
    // Shows the server's today when the range holds it, else the range's minimum.
    void SetValidRange(const TDateRange* Range);
    TDateTime MinDateTime() const { return fValidRange ? fValidRange->MinDate() : -1; }
    TDateTime MaxDateTime() const { return fValidRange ? fValidRange->MaxDate() : -1; }
    // Shows Date, moved into the limits.
    void ShowDate(QDate Date);
    bool DayAllowed(QDate Date) const;

protected:
    bool GridKey(QKeyEvent* Event) override;
    QColor CellBackground(QDate Date) const override;

private:
    const TDateRange* fValidRange = nullptr;
};
