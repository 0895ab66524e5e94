/*
 * Draws month calendars and handles their keys on top of QCalendarWidget. The base class catches
 * key presses of the inner grid and hands them to the virtual GridKey; its cells take their
 * background from the virtual CellBackground. The range calendar overrides both: its keys go
 * through ShowDate, which clamps to the limits set by SetValidRange, and days beyond those limits
 * are shaded.
 */
#include "QLCalendar.h"

#include "DateHelpers.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTableView>
#include <cmath>

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);

// Black or white per channel, whichever stands out on Background.
QColor ContrastText(const QColor& Background) {
    // Each channel is decided alone, so the result can be a colour: red (255, 0, 0) gives cyan (0,
    // 255, 255).
    const auto channel = [](int Value) { return Value < 129 ? 255 : 0; };
    return QColor(channel(Background.red()), channel(Background.green()), channel(Background.blue()));
}

QDate DateOf(TDateTime Value) {
    // Dropping the fraction removes the time of day, so 45000.75 and 45000 give the same date.
    return DateTimeFromValue(std::floor(Value)).date();
}

} // namespace

TQLCalendar::TQLCalendar(QWidget* Parent) : QCalendarWidget(Parent) {
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The day grid is a table view inside the calendar, so its keys have to be caught there.
    if (auto* grid = findChild<QTableView*>())
        grid->installEventFilter(this);
}

bool TQLCalendar::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress && GridKey(static_cast<QKeyEvent*>(Event)))
        return true;
    return QCalendarWidget::eventFilter(Watched, Event);
}

bool TQLCalendar::GridKey(QKeyEvent* Event) {
    // A key with any modifier is left to the grid's own handling.
    if (Event->modifiers() != Qt::NoModifier)
        return false;
    if (Event->key() == Qt::Key_PageUp)
        showPreviousMonth();
    else if (Event->key() == Qt::Key_PageDown)
        showNextMonth();
    else
        return false;
    return true;
}

QColor TQLCalendar::CellBackground(QDate) const {
    return palette().color(QPalette::Base);
}

void TQLCalendar::paintCell(QPainter* Painter, const QRect& Rect, QDate Date) const {
    Painter->save();
    QColor background = CellBackground(Date);
    const bool selected = Date == selectedDate();
    // The highlight must be chosen before the ink, which is worked out from the final background.
    if (selected && hasFocus())
        background = palette().color(QPalette::Highlight);
    Painter->fillRect(Rect, background);
    QFont font = Painter->font();
    QString text = QString::number(Date.day());
    if (Date == DateOf(WorkstationNow())) {
        text = u'[' + text + u']';
        font.setBold(true);
    }
    Painter->setFont(font);
    QColor ink = ContrastText(background);
    // Days of the neighbouring months are greyed only where the ink came out black; on a dark
    // background the contrasting ink stays, to remain readable.
    if (Date.month() != monthShown() && ink == QColor(Qt::black))
        ink = palette().color(QPalette::Disabled, QPalette::Text);
    Painter->setPen(ink);
    Painter->drawText(Rect, Qt::AlignCenter, text);
    if (selected && !hasFocus())
        Painter->drawRect(Rect.adjusted(1, 1, -2, -2));
    Painter->restore();
}

void TQLRangeCalendar::SetValidRange(const TDateRange* Range) {
    // Only the pointer is kept, so the range must outlive its use here. The limits are copied into
    // the calendar below; a range that changes later needs another call.
    fValidRange = Range;
    // A limit of 0 or less counts as unset and opens that side to the year 100 or 9999.
    setMinimumDate(Range && Range->MinDate() > 0 ? DateOf(Range->MinDate()) : QDate(100, 1, 1));
    setMaximumDate(Range && Range->MaxDate() > 0 ? DateOf(Range->MaxDate()) : QDate(9999, 12, 31));
    const QDate today = DateOf(ServerToday());
    // The limits must be set by now, because ShowDate clamps to them. With only a maximum, and
    // that in the past, today is passed in and comes out as the maximum.
    ShowDate(!Range || Range->IsBetweenMinAndMax(ServerToday()) || !(Range->MinDate() > 0) ? today
                                                                                        : DateOf(Range->MinDate()));
}

bool TQLRangeCalendar::DayAllowed(QDate Date) const {
    return Date >= minimumDate() && Date <= maximumDate();
}

void TQLRangeCalendar::ShowDate(QDate Date) {
    if (Date < minimumDate())
        Date = minimumDate();
    if (Date > maximumDate())
        Date = maximumDate();
    setSelectedDate(Date);
    setCurrentPage(Date.year(), Date.month());
}

bool TQLRangeCalendar::GridKey(QKeyEvent* Event) {
    // Steps start from the selected date, not from the page shown. addMonths falls back to the
    // last day of a shorter month, so Page Up on 31 March gives the end of February.
    const QDate shown = selectedDate();
    const bool ctrl = Event->modifiers() & Qt::ControlModifier;
    QDate next;
    switch (Event->key()) {
    case Qt::Key_Left: next = shown.addDays(-1); break;
    case Qt::Key_Right: next = shown.addDays(1); break;
    case Qt::Key_Up: next = shown.addDays(-7); break;
    case Qt::Key_Down: next = shown.addDays(7); break;
    case Qt::Key_PageUp: next = shown.addMonths(ctrl ? -11 : -1); break;
    case Qt::Key_PageDown: next = shown.addMonths(ctrl ? 11 : 1); break;
    default: return false;
    }
    // The key counts as handled even when the limit stops the move, so the grid does not act on it
    // too.
    ShowDate(next);
    return true;
}

QColor TQLRangeCalendar::CellBackground(QDate Date) const {
    // Without a limit the calendar still has its outer bounds, but no day is shaded for them.
    if (fValidRange && fValidRange->HasLimit() && !DayAllowed(Date))
        return Silver;
    return TQLCalendar::CellBackground(Date);
}
