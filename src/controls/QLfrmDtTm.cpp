/*
 * Lets the user choose a day in a calendar and a time by typing, by the hour and minute lists or
 * by shortcut buttons, within an optional date range. txtTime holds the resulting time: list picks
 * and buttons write it through SetTimeText, and typing clears the list selection. A change of day
 * runs through CalendarChanged, which renews the list limits and the buttons when a range is set.
 * FFromSelf marks text written by the form itself, and FQuiet silences speech while code sets the
 * form up. OKClick checks the text before the dialog is accepted.
 */
#include "QLfrmDtTm.h"

#include "DateHelpers.h"
#include "DtTmLogic.h"
#include "GuardedHandler.h"

#include "access/KW508AccessibilityRouter.h"
#include "common/AccessibleColors.h"
#include "common/FontHelpers.h"
#include "common/MessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString PanelPattern = QStringLiteral("mmmm d, yyyy");

// A TDateTime counts days, with the time as the fraction; floor drops it, so 45000.75 gives the
// day of 45000.
QDate DateOf(TDateTime Value) {
    return DateTimeFromValue(std::floor(Value)).date();
}

int HourOf(TDateTime Value) {
    return DateTimeFromValue(Value).time().hour();
}

int MinuteOf(TDateTime Value) {
    return DateTimeFromValue(Value).time().minute();
}

QString HourMinute(TDateTime Value) {
    return DateTimeFromValue(Value).time().toString(QStringLiteral("HH:mm"));
}

QPushButton* Button(const QString& Caption, const QString& Name, QWidget* Parent) {
    auto* button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    // In a dialog an auto-default button is pressed by Enter; switching this off keeps Enter in
    // the time field from pressing one of these.
    button->setAutoDefault(false);
    button->setFixedWidth(TextPixelWidth(button->font(), Caption) + 6
                          + 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin));
    return button;
}

TQLDtTmListBox* TimeList(const QStringList& Rows, const QString& Name, QWidget* Parent) {
    auto* list = new TQLDtTmListBox(Parent);
    list->setObjectName(Name);
    list->addItems(Rows);
    int widest = 0;
    for (const QString& row : Rows)
        widest = std::max(widest, TextPixelWidth(list->font(), row));
    list->setFixedWidth(widest + 6 + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth());
    return list;
}

// The text as typed, in quotes; never markup.
void ShowIncorrectTime(const QString& Text) {
    ShowMessageBox(QStringLiteral("Incorrect time value \"") + Text + u'"', QStringLiteral("Invalid Time value"), MB_OK);
}

} // namespace

const TAccessibleTexts TQLfrmDtTm::AccessibleTexts = {
    {QStringLiteral("txtTime"), QStringLiteral("Time selected")},
    {QStringLiteral("lstHour"), QStringLiteral("Hours")},
    {QStringLiteral("lstMinute"), QStringLiteral("Minutes")},
    {QStringLiteral("bbtnPrevMonth"), QStringLiteral("Previous month")},
    {QStringLiteral("bbtnNextMonth"), QStringLiteral("Next month")},
};

TQLfrmDtTm::TQLfrmDtTm(QWidget* Parent)
    : Tfrm2006Compatibility(Parent),
      pnlDate(new QLabel(this)),
      bbtnPrevMonth(new QToolButton(this)),
      bbtnNextMonth(new QToolButton(this)),
      calSelect(new TQLRangeCalendar(this)),
      txtTime(new QLineEdit(this)),
      lstHour(TimeList(HourRows(), QStringLiteral("lstHour"), this)),
      lstMinute(TimeList(MinuteRows(), QStringLiteral("lstMinute"), this)),
      cmdOK(Button(QStringLiteral("OK"), QStringLiteral("cmdOK"), this)),
      cmdCancel(Button(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), this)),
      cmdToday(Button(QStringLiteral("Today"), QStringLiteral("cmdToday"), this)),
      cmdNow(Button(QStringLiteral("Now"), QStringLiteral("cmdNow"), this)),
      cmdMidnight(Button(QStringLiteral("Midnight"), QStringLiteral("cmdMidnight"), this)),
      TxtDateSelected(new QLabel(this)),
      lblCalendar(new QLabel(this)) {
    setObjectName(QStringLiteral("QLfrmDtTm"));
    setWindowTitle(QStringLiteral("Select Date/Time"));
    setFont(MainFont());
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    pnlDate->setTextFormat(Qt::PlainText);
    pnlDate->setAlignment(Qt::AlignCenter);
    bbtnPrevMonth->setObjectName(QStringLiteral("bbtnPrevMonth"));
    bbtnPrevMonth->setArrowType(Qt::LeftArrow);
    bbtnNextMonth->setObjectName(QStringLiteral("bbtnNextMonth"));
    bbtnNextMonth->setArrowType(Qt::RightArrow);
    calSelect->setObjectName(QStringLiteral("calSelect"));
    calSelect->setNavigationBarVisible(false);
    txtTime->setObjectName(QStringLiteral("txtTime"));
    for (QLabel* hidden : {TxtDateSelected, lblCalendar}) {
        hidden->setTextFormat(Qt::PlainText);
        hidden->hide();
    }
    TxtDateSelected->setObjectName(QStringLiteral("TxtDateSelected"));
    lblCalendar->setObjectName(QStringLiteral("lblCalendar"));
    lblCalendar->setText(QStringLiteral(
        "Date calendar selector. Use the left and right arrow buttons to cycle through the months."));
    calSelect->setAccessibleDescription(lblCalendar->text());
    ApplyAccessTexts(AccessibleTexts);
    Layout();
    // Rows match hours, so the list opens with hour 6 at the top.
    lstHour->scrollToItem(lstHour->item(6), QAbstractItemView::PositionAtTop);

    // What the server is asked for (today, now) can fail; the failure is reported, the form stays.
    connect(calSelect, &QCalendarWidget::selectionChanged, this, Guarded(this, [this] { CalendarChanged(); }));
    // addMonths keeps the day where the month has it and otherwise takes the month's last: going
    // back from 31 March leads to the end of February.
    connect(bbtnPrevMonth, &QToolButton::clicked, this,
            [this] { calSelect->ShowDate(calSelect->selectedDate().addMonths(-1)); });
    connect(bbtnNextMonth, &QToolButton::clicked, this,
            [this] { calSelect->ShowDate(calSelect->selectedDate().addMonths(1)); });
    connect(cmdToday, &QPushButton::clicked, this, Guarded(this, [this] { TodayClick(); }));
    connect(cmdNow, &QPushButton::clicked, this, Guarded(this, [this] { NowClick(); }));
    connect(cmdMidnight, &QPushButton::clicked, this, &TQLfrmDtTm::MidnightClick);
    connect(cmdOK, &QPushButton::clicked, this, &TQLfrmDtTm::OKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtTime, &QLineEdit::textChanged, this, &TQLfrmDtTm::TimeEdited);
    connect(lstHour, &TQLDtTmListBox::Picked, this, &TQLfrmDtTm::HourClick);
    connect(lstMinute, &TQLDtTmListBox::Picked, this, &TQLfrmDtTm::MinuteClick);
    lstHour->installEventFilter(this);
    lstMinute->installEventFilter(this);
    UpdateColorsForAccessibility(this, false);
}

bool TQLfrmDtTm::eventFilter(QObject* Watched, QEvent* Event) {
    // Entering a list says which row is chosen there.
    if (Event->type() == QEvent::FocusIn && (Watched == lstHour || Watched == lstMinute)) {
        const auto* list = static_cast<TQLDtTmListBox*>(Watched);
        const int row = list->ItemIndex();
        Speak(row < 0 ? QStringLiteral("No value selected") : list->item(row)->text());
    }
    return Tfrm2006Compatibility::eventFilter(Watched, Event);
}

void TQLfrmDtTm::Layout() {
    auto* dateBar = new QHBoxLayout;
    dateBar->addWidget(bbtnPrevMonth);
    dateBar->addWidget(pnlDate, 1);
    dateBar->addWidget(bbtnNextMonth);
    auto* dateColumn = new QVBoxLayout;
    dateColumn->addLayout(dateBar);
    dateColumn->addWidget(calSelect, 1);
    auto* dateButtons = new QHBoxLayout;
    dateButtons->addWidget(cmdToday);
    dateButtons->addStretch();
    dateButtons->addWidget(cmdOK);
    dateButtons->addWidget(cmdCancel);
    dateColumn->addLayout(dateButtons);

    auto* lists = new QHBoxLayout;
    lists->addWidget(lstHour);
    lists->addWidget(lstMinute);
    auto* timeButtons = new QHBoxLayout;
    timeButtons->addWidget(cmdNow);
    timeButtons->addWidget(cmdMidnight);
    auto* timeColumn = new QVBoxLayout;
    timeColumn->addWidget(txtTime);
    timeColumn->addLayout(lists, 1);
    timeColumn->addLayout(timeButtons);

    auto* form = new QHBoxLayout(this);
    form->addLayout(dateColumn, 1);
    form->addLayout(timeColumn);
}

// Hidden controls stay alive, so code that reads txtTime or the lists keeps working. The whole
// title is replaced, so this has to run before ApplyRange, which appends the range to the title.
void TQLfrmDtTm::SetDateOnly() {
    setWindowTitle(QStringLiteral("Select Date"));
    for (QWidget* control : std::initializer_list<QWidget*>{txtTime, lstHour, lstMinute, cmdNow, cmdMidnight})
        control->hide();
}

void TQLfrmDtTm::ApplyRange(const TDateRange& Range) {
    FQuiet = true;
    FRange = Range;
    // -1 means no limit. A range with only a minimum gets the last representable day as its
    // maximum; RenewDayLimits and RenewMinuteLimits recognise that value and set no upper time
    // limit for it.
    if (FRange.MinDate() != -1 && FRange.MaxDate() == -1)
        FRange.SetMaxDate(LastRepresentableDay);
    if (FRange.HasLimit())
        setWindowTitle(windowTitle() + RangeCaptionSuffix(FRange));
    const QDate shown = calSelect->selectedDate();
    // The calendar receives the address of the form's own copy, not of the argument, so the
    // pointer does not depend on the caller's object.
    calSelect->SetValidRange(&FRange);
    calSelect->ShowDate(shown);
    if (HasRange())
        RenewDayLimits();
    UpdateRangeButtons();
    FQuiet = false;
}

void TQLfrmDtTm::ShowDate(TDateTime Value) {
    FQuiet = true;
    calSelect->ShowDate(DateOf(Value));
    pnlDate->setText(FormatDateTimeValue(PanelPattern, std::floor(Value)));
    // A fraction of 0 counts as a date without a time and leaves the time text alone; 45000.5
    // writes "12:00".
    if (Value - std::floor(Value) != 0)
        SetTimeText(HourMinute(Value));
    FQuiet = false;
}

void TQLfrmDtTm::SetTimeText(const QString& Text) {
    // setText emits textChanged at once, which reaches TimeEdited; without the flag a pick in a
    // list would clear that same list.
    FFromSelf = true;
    txtTime->setText(Text);
    FFromSelf = false;
}

TDateTime TQLfrmDtTm::ChosenDate() const {
    return DateValue(calSelect->selectedDate());
}

void TQLfrmDtTm::Speak(const QString& Text) const {
    if (!FQuiet && ScreenReaderFrameworkActive())
        ScreenReaderInstance().Speak(Text);
}

void TQLfrmDtTm::ClearLists() {
    lstHour->SetItemIndex(-1);
    lstMinute->SetItemIndex(-1);
}

void TQLfrmDtTm::CalendarChanged() {
    const QDate day = calSelect->selectedDate();
    pnlDate->setText(FormatDateTimeValue(PanelPattern, DateValue(day)));
    FNowPressed = false;
    if (!FQuiet && ScreenReaderFrameworkActive()) {
        TxtDateSelected->setText(pnlDate->text() + u' ' + QLocale().dayName(day.dayOfWeek(), QLocale::LongFormat));
        Speak(TxtDateSelected->text());
    }
    if (HasRange()) {
        RenewDayLimits();
        // The chosen hour may break the limits of the new day, so MinuteClick brings it within
        // them and rewrites the time.
        if (TimeIsRequired && lstHour->ItemIndex() >= 0)
            MinuteClick();
        UpdateRangeButtons();
    }
}

void TQLfrmDtTm::TodayClick() {
    calSelect->ShowDate(DateOf(ServerToday()));
    if (!HasRange()) {
        ClearLists();
        SetTimeText(QString());
    }
}

void TQLfrmDtTm::NowClick() {
    const TDateTime now = ServerNowDateTime();
    calSelect->ShowDate(DateOf(now));
    // The order matters: changing the day can select list rows, rewrite the time and reset
    // FNowPressed, so text, lists and flag are set after it.
    SetTimeText(HourMinute(now));
    ClearLists();
    FNowPressed = true;
    Speak(txtTime->text());
}

void TQLfrmDtTm::MidnightClick() {
    // Midnight is written as the last minute of the chosen day, so the date does not move on.
    SetTimeText(QStringLiteral("23:59"));
    ClearLists();
    Speak(pnlDate->text() + u' ' + txtTime->text());
}

void TQLfrmDtTm::TimeEdited() {
    if (FFromSelf)
        return;
    // Typed text replaces a list choice, so neither list goes on showing a row that may disagree
    // with it.
    ClearLists();
    FNowPressed = false;
}

void TQLfrmDtTm::HourClick() {
    int hour = lstHour->SelectedNumber();
    // The limits may move the hour: with a minimum of 08:12 on the chosen day, picking 6 continues
    // as 8.
    hour = RenewMinuteLimits(hour);
    lstMinute->item(0)->setText(FirstMinuteRow(hour));
    if (lstMinute->ItemIndex() >= 0)
        MinuteClick();
    else
        SetTimeText(TimeForHour(hour, txtTime->text()));
}

void TQLfrmDtTm::MinuteClick() {
    int hour = lstHour->SelectedNumber();
    // Without a picked hour, the hour of the typed time is used, and 0 when that cannot be read.
    if (hour < 0) {
        const std::optional<QTime> typed = ReadTimeText(txtTime->text());
        hour = typed ? typed->hour() : 0;
    }
    hour = RenewMinuteLimits(hour);
    // Read after RenewMinuteLimits, which can change the selected row. Rows stand five minutes
    // apart, so row 7 means 35.
    const int row = lstMinute->ItemIndex();
    int minute = row < 0 ? 0 : row * 5;
    if (lstMinute->MinTime() != -1 && minute < lstMinute->MinTime())
        minute = lstMinute->MinTime();
    // For a maximum of 17:42 at hour 17, row 9 means 45 and is cut to 42. That is no multiple of
    // 5, so only the text gets it.
    if (lstMinute->MaxTime() != -1 && minute > lstMinute->MaxTime())
        minute = lstMinute->MaxTime();
    if (minute % 5 == 0)
        lstMinute->SetItemIndex(minute / 5);
    SetTimeText(TimeForHourMinute(hour, minute));
}

void TQLfrmDtTm::UpdateRangeButtons() {
    const TRangeButtons buttons = RangeButtons(FRange, calSelect->selectedDate(), WorkstationNow(), ServerToday());
    cmdNow->setEnabled(buttons.Now);
    cmdToday->setEnabled(buttons.Today);
    cmdMidnight->setEnabled(buttons.Midnight);
    bbtnPrevMonth->setEnabled(buttons.PrevMonth);
    bbtnNextMonth->setEnabled(buttons.NextMonth);
}

void TQLfrmDtTm::RenewDayLimits() {
    // Limits left from the day before would bind the new one, so both lists start without any.
    for (TQLDtTmListBox* list : {lstHour, lstMinute}) {
        list->SetMinTime(-1);
        list->SetMaxTime(-1);
    }
    const TDateTime day = ChosenDate();
    const std::optional<QTime> typed = ReadTimeText(txtTime->text());
    // The time as a fraction of a day of 86400000 ms: 06:00 is 21600000 ms, or 0.25. Unreadable
    // text counts as the start of the day.
    const TDateTime shown = day + (typed ? typed->msecsSinceStartOfDay() / 86400000.0 : 0);
    const TDateTime min = FRange.MinDate();
    const TDateTime max = FRange.MaxDate();
    if (min > 0 && day <= std::floor(min)) {
        lstHour->SetMinTime(HourOf(min));
        lstMinute->SetMinTime(MinuteOf(min));
        if (shown < min) {
            int hour = HourOf(min);
            // Rounds up to the next five-minute row: a minimum of 08:12 gives 15, while 08:57
            // gives 60 and so 09:00. From 23:57 the hour would be 24, and nothing is selected.
            int minute = (MinuteOf(min) + 4) / 5 * 5;
            if (minute == 60) {
                ++hour;
                minute = 0;
            }
            if (hour < 24) {
                lstHour->SetItemIndex(hour);
                lstMinute->SetItemIndex(minute / 5);
            }
        }
    } else if (max > 0 && max != LastRepresentableDay && day >= std::floor(max)) {
        lstHour->SetMaxTime(HourOf(max));
        lstMinute->SetMaxTime(MinuteOf(max));
        if (shown > max) {
            lstHour->SetItemIndex(HourOf(max));
            // Rounds down, so the row stays within the maximum: 17:42 selects row 8, which is 40.
            lstMinute->SetItemIndex(MinuteOf(max) / 5);
        }
    } else {
        lstHour->SetItemIndex(6);
        lstMinute->SetItemIndex(0);
    }
}

// Sets the minute limits for Hour on the chosen day and returns the hour to use, which is moved to
// the limit's own hour when it lies outside. Callers must go on with the returned value.
int TQLfrmDtTm::RenewMinuteLimits(int Hour) {
    lstMinute->SetMinTime(-1);
    lstMinute->SetMaxTime(-1);
    if (!HasRange())
        return Hour;
    const TDateTime day = ChosenDate();
    const TDateTime min = FRange.MinDate();
    const TDateTime max = FRange.MaxDate();
    if (min > 0 && day == std::floor(min)) {
        if (Hour > HourOf(min)) {
            lstMinute->SetItemIndex(0);
        } else {
            Hour = HourOf(min);
            lstHour->SetItemIndex(Hour);
            lstMinute->SetMinTime(MinuteOf(min));
            // First row not before the minimum: 12 gives (12 + 4) / 5 = 3, the row of 15.
            const int firstRow = (MinuteOf(min) + 4) / 5;
            if (MinuteOf(min) > 55) {
                // Row 11 stands for 55, the last in an hour, so for a minimum of 08:57 no row
                // fits; the selection is dropped and the exact time is written.
                lstMinute->SetItemIndex(-1);
                SetTimeText(TimeForHourMinute(Hour, MinuteOf(min)));
            } else if (lstMinute->ItemIndex() < firstRow) {
                lstMinute->SetItemIndex(firstRow);
            }
        }
    }
    // A separate test, not an else, so a day holding both limits has its hour checked against
    // each.
    if (max > 0 && max != LastRepresentableDay && day == std::floor(max)) {
        if (Hour < HourOf(max)) {
            lstMinute->SetItemIndex(0);
        } else {
            Hour = HourOf(max);
            lstHour->SetItemIndex(Hour);
            lstMinute->SetMaxTime(MinuteOf(max));
        }
    }
    return Hour;
}

void TQLfrmDtTm::OKClick() {
    QString text = txtTime->text();
    if (!TimeIsRequired) {
        // What cannot be read as a time is asked again, never dropped with the dialog.
        if (!text.trimmed().isEmpty() && !ReadTimeText(text)) {
            ShowIncorrectTime(text);
            return;
        }
        accept();
        return;
    }
    if (text.trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("An entry for time is required."), QStringLiteral("Missing Time"), MB_OK);
        return;
    }
    // Replaced before reading, so the range check and the text left in the field both use 00:01.
    if (IsMidnightText(text))
        text = QStringLiteral("00:01");
    const std::optional<QTime> time = ReadTimeText(text);
    if (!time) {
        ShowIncorrectTime(text);
        return;
    }
    if (HasRange() && !FRange.IsBetweenMinAndMax(ChosenDate() + time->msecsSinceStartOfDay() / 86400000.0)) {
        ShowMessageBox(
            QStringLiteral("Time entered %1 is outside of the allowed range.\r\nPlease enter a valid time.").arg(text),
            QStringLiteral("Invalid Time"), MB_OK);
        return;
    }
    // Written only when the checks have passed, so a refused entry stays in the field as typed.
    SetTimeText(text);
    accept();
}
