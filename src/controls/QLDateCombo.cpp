/*
 * A date is entered in parts, and FParts is the one value behind the controls. A choice, a typed
 * year or a step copies FParts, changes one part and goes through Show, which stores the result,
 * writes it back into the controls and calls OnChange if it differs. Changes of font or options go
 * through BuildControls, which makes the drop-downs anew and then shows FParts in them.
 * FRebuilding marks the times when the code itself fills the controls, so that their change events
 * are not taken for the user's.
 */
#include "QLDateCombo.h"

#include "DateHelpers.h"
#include "GuardedHandler.h"
#include "QLDateTimeDlg.h"
#include "QLStrings.h"

#include "common/FontHelpers.h"

#include <QEvent>
#include <QLocale>
#include <cmath>

namespace {

const QString RowMeasure = QStringLiteral("BEFHILMSTVWXZfgjmpqtyk");
constexpr int Gap = 2;

QString YearText(int Year) {
    // Year 0 means no year and appears as four blanks, matching the four places of the input mask.
    return Year == 0 ? QStringLiteral("    ") : QString::number(Year);
}

} // namespace

TQLYearEdit::TQLYearEdit(QWidget* Parent) : QLineEdit(Parent) {
    // In the mask, 0 allows a digit without requiring one, and the space after the semicolon is
    // the character shown in empty places.
    setInputMask(QStringLiteral("0000; "));
}

void TQLYearEdit::SetTemplateField(bool Value) {
    FTemplateField = Value;
    setFrame(!Value);
}

TQLYearUpDown::TQLYearUpDown(QWidget* Parent)
    : QWidget(Parent), FUp(new QToolButton(this)), FDown(new QToolButton(this)) {
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    FUp->setAccessibleName(QStringLiteral("Next year"));
    FDown->setAccessibleName(QStringLiteral("Previous year"));
    for (QToolButton* button : {FUp, FDown})
        button->setFocusPolicy(Qt::NoFocus);
    connect(FUp, &QToolButton::clicked, this, [this] { emit Stepped(1); });
    connect(FDown, &QToolButton::clicked, this, [this] { emit Stepped(-1); });
}

TQLDateCombo::TQLDateCombo(QWidget* Parent) : QWidget(Parent) {
    BuildControls();
}

void TQLDateCombo::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        BuildControls();
}

// Lays the controls out from left to right, with left as the running edge that finally becomes the
// fixed width. The drop-downs are replaced on each run, while the year field, its up-down and the
// calendar button are kept and only moved. Pointers to the drop-downs obtained earlier are
// therefore invalid afterwards.
void TQLDateCombo::BuildControls() {
    // A nested call, such as one from a font change during the build, returns at once instead of
    // deleting controls that are being set up.
    if (std::exchange(FRebuilding, true))
        return;
    // With a text height of 14 the row is 22 pixels high, or 14 in a template field.
    const int rowHeight = TextPixelHeight(font(), RowMeasure) + (FTemplateField ? 0 : 8);
    int left = 0;
    if (FIncludeMonth) {
        delete FMonthCombo;
        FMonthCombo = new TQLMonthCombo(this);
        FMonthCombo->SetListItemsOnly(true);
        FMonthCombo->SetDropDownCount(13);
        // The blank row takes index 0, so a row's index equals its month number and index 0 means
        // no month. Show and MonthChosen rely on this.
        FMonthCombo->Items().Add(QStringLiteral(" "));
        int widest = 0;
        for (int month = 1; month <= 12; ++month) {
            const QString name = QLocale().monthName(month, FLongMonths ? QLocale::LongFormat : QLocale::ShortFormat);
            FMonthCombo->Items().Add(name);
            widest = std::max(widest, TextPixelWidth(font(), name));
        }
        FMonthCombo->setGeometry(left, 0, widest + 24, rowHeight);
        FMonthCombo->SetCaption(QStringLiteral("Month"));
        FMonthCombo->OnChange = [this](QObject*) { MonthChosen(); };
        left += FMonthCombo->width() + Gap;
    } else {
        // The pointer becomes null because other methods test it to learn whether the part exists.
        delete std::exchange(FMonthCombo, nullptr);
    }
    if (FIncludeMonth && FIncludeDay) {
        delete FDayCombo;
        FDayCombo = new TQLDayCombo(this);
        FDayCombo->SetListItemsOnly(true);
        FDayCombo->SetDropDownCount(11);
        FDayCombo->setGeometry(left, 0, TextPixelWidth(font(), QStringLiteral("88")) + 24, rowHeight);
        FDayCombo->SetCaption(QStringLiteral("Day"));
        FDayCombo->OnChange = [this](QObject*) { DayChosen(); };
        left += FDayCombo->width() + Gap;
    } else {
        delete std::exchange(FDayCombo, nullptr);
    }
    if (!FYearEdit) {
        FYearEdit = new TQLYearEdit(this);
        FYearEdit->setAccessibleName(QStringLiteral("Year"));
        connect(FYearEdit, &QLineEdit::textEdited, this, &TQLDateCombo::YearTyped);
        FYearUD = new TQLYearUpDown(this);
        connect(FYearUD, &TQLYearUpDown::Stepped, this, &TQLDateCombo::YearStepped);
    }
    FYearEdit->SetTemplateField(FTemplateField);
    FYearEdit->setGeometry(left, 0, TextPixelWidth(font(), QStringLiteral("8888")) + 8, rowHeight);
    left += FYearEdit->width();
    FYearUD->setGeometry(left, 0, 16, rowHeight);
    FYearUD->UpButton()->setGeometry(0, 0, 16, rowHeight / 2);
    // The lower button takes the odd pixel: a row of 23 is split into 11 and 12.
    FYearUD->DownButton()->setGeometry(0, rowHeight / 2, 16, rowHeight - rowHeight / 2);
    left += FYearUD->width();
    if (FIncludeBtn) {
        if (!FCalBtn) {
            FCalBtn = new TQLDateButton(this);
            FCalBtn->setFocusPolicy(Qt::NoFocus);
            FCalBtn->SetBlackColorMode(FBlackColorMode);
            connect(FCalBtn, &QToolButton::clicked, this, Guarded(this, [this] { CalendarClick(); }));
        }
        left += Gap;
        FCalBtn->setGeometry(left, 0, rowHeight, rowHeight);
        left += rowHeight;
    } else {
        delete std::exchange(FCalBtn, nullptr);
    }
    // The year is typed first.
    if (FMonthCombo)
        setTabOrder(FYearEdit, FMonthCombo);
    if (FDayCombo)
        setTabOrder(FMonthCombo, FDayCombo);
    setFixedSize(left, rowHeight);
    FRebuilding = false;
    // The new controls are empty until filled here. Show is told not to notify because OnChange is
    // called below in any case, which also reports a part cleared by SetIncludeMonth or
    // SetIncludeDay.
    Show(FParts, false);
    if (OnChange)
        OnChange(this);
}

void TQLDateCombo::FillDays() {
    if (!FDayCombo)
        return;
    const int days = TDateParts::DaysInMonth(FParts.Year(), FParts.Month());
    // The list holds one blank row plus the days. Going from April to June needs 31 rows both
    // times, so nothing is refilled.
    if (FDayCombo->Items().Count() == days + 1)
        return;
    FDayCombo->Items().Clear();
    FDayCombo->Items().Add(QStringLiteral(" "));
    for (int day = 1; day <= days; ++day)
        FDayCombo->Items().Add(QString::number(day));
}

// FParts is compared before it is overwritten; afterwards the difference would be lost. OnChange
// comes last, when the controls already agree with the new value and FRebuilding is off, so a
// handler may set parts again.
void TQLDateCombo::Show(const TDateParts& Parts, bool Notify) {
    const bool changed = Notify && !(Parts == FParts);
    FParts = Parts;
    FRebuilding = true;
    // While the user types, the field keeps its own text; rewriting it would disturb the caret and
    // half-entered digits.
    if (!FYearChanging)
        FYearEdit->setText(YearText(FParts.Year()));
    FYearUD->SetPosition(FParts.Year() == 0 ? TQLYearUpDown::EmptyPosition : FParts.Year());
    if (FMonthCombo) {
        FMonthCombo->SetItemIndex(FParts.Month());
        FMonthCombo->setEnabled(FParts.Year() > 0);
    }
    if (FDayCombo) {
        // The days must be filled before the index is set, since the index has to exist in the
        // list for this month.
        FillDays();
        FDayCombo->SetItemIndex(FParts.Day());
        FDayCombo->setEnabled(FParts.Year() > 0 && FParts.Month() > 0);
    }
    FRebuilding = false;
    if (changed && OnChange)
        OnChange(this);
}

void TQLDateCombo::SetYear(int Value) {
    TDateParts parts = FParts;
    parts.SetYear(Value);
    Show(parts);
}

void TQLDateCombo::SetMonth(int Value) {
    TDateParts parts = FParts;
    // Without a month drop-down the month stays 0, so the value holds no part the user cannot see.
    parts.SetMonth(FMonthCombo ? Value : 0);
    Show(parts);
}

void TQLDateCombo::SetDay(int Value) {
    TDateParts parts = FParts;
    parts.SetDay(FDayCombo ? Value : 0);
    Show(parts);
}

void TQLDateCombo::SetTBDate(double Value) {
    TDateParts parts = FParts;
    parts.SetTBDate(Value);
    if (!FMonthCombo)
        parts.SetMonth(0);
    if (!FDayCombo)
        parts.SetDay(0);
    Show(parts);
}

void TQLDateCombo::MonthChosen() {
    // An index of -1, meaning no row, counts as the blank row.
    if (!FRebuilding)
        SetMonth(std::max(0, FMonthCombo->ItemIndex()));
}

void TQLDateCombo::DayChosen() {
    if (!FRebuilding)
        SetDay(std::max(0, FDayCombo->ItemIndex()));
}

void TQLDateCombo::YearTyped(const QString& Text) {
    FYearChanging = true;
    // A blank field gives 0 from toInt, which clears the year.
    SetYear(Text.trimmed().toInt());
    FYearChanging = false;
}

void TQLDateCombo::YearStepped(int Delta) {
    // From the empty position the year becomes this year, not 1800.
    if (FParts.Year() == 0) {
        SetYear(DateTimeFromValue(WorkstationNow()).date().year());
        return;
    }
    // Stepping past either limit leaves the year at that limit.
    SetYear(std::clamp(FParts.Year() + Delta, TDateParts::MinYear, TDateParts::MaxYear));
}

// Unlike Show, this writes the year field even while a year is being typed.
void TQLDateCombo::updateYear() {
    FYearUD->SetPosition(FParts.Year() == 0 ? TQLYearUpDown::EmptyPosition : FParts.Year());
    FYearEdit->setText(YearText(FParts.Year()));
}

void TQLDateCombo::SetIncludeMonth(bool Value) {
    FIncludeMonth = Value;
    if (!Value) {
        FIncludeDay = false;
        FParts.SetMonth(0);
    }
    BuildControls();
}

void TQLDateCombo::SetIncludeDay(bool Value) {
    // Asking for the day while the month is off has no effect, and turning the month on later does
    // not bring the day back.
    FIncludeDay = Value && FIncludeMonth;
    if (!FIncludeDay)
        FParts.SetDay(0);
    BuildControls();
}

void TQLDateCombo::SetIncludeBtn(bool Value) {
    FIncludeBtn = Value;
    BuildControls();
}

void TQLDateCombo::SetLongMonths(bool Value) {
    FLongMonths = Value;
    BuildControls();
}

void TQLDateCombo::SetTemplateField(bool Value) {
    FTemplateField = Value;
    BuildControls();
}

void TQLDateCombo::SetBlackColorMode(bool Value) {
    // Remembered as well as applied, because a calendar button created later takes its mode from
    // here.
    FBlackColorMode = Value;
    if (FCalBtn)
        FCalBtn->SetBlackColorMode(Value);
}

void TQLDateCombo::CalendarClick() {
    const QDate today = DateTimeFromValue(WorkstationNow()).date();
    // QDate needs a real year, month and day, so blank parts are completed before the dialog gets
    // a date.
    const TDateParts start = FParts.CompletedFor(today);
    TQLDateTimeDlg dialog;
    dialog.SetDateOnly(true);
    dialog.SetDateTime(DateValue(QDate(start.Year(), start.Month(), start.Day())));
    // Cancel leaves the parts as they were: the completion was only the dialog's start.
    if (!dialog.Execute(window()))
        return;
    TDateParts chosen;
    // floor drops any fraction, so only the whole-number date reaches the parts.
    chosen.SetTBDate(std::floor(dialog.TBDateTime()));
    Show(chosen);
}
