#pragma once

#include "DateParts.h"
#include "QLComboBox.h"
#include "QLDateBox.h"

#include "common/AccessibleColors.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <functional>

class TQLMonthCombo : public TQLComboBox {
    Q_OBJECT
public:
    using TQLComboBox::TQLComboBox;
};

class TQLDayCombo : public TQLComboBox {
    Q_OBJECT
public:
    using TQLComboBox::TQLComboBox;
};

// The year part: four optional digits, blanks shown.
class TQLYearEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQLYearEdit(QWidget* Parent = nullptr);
    bool TemplateField() const { return FTemplateField; }
    void SetTemplateField(bool Value);

private:
    bool FTemplateField = false;
};

// The up-down beside the year: 1799 is its empty position.
class TQLYearUpDown : public QWidget {
    Q_OBJECT
public:
    static constexpr int EmptyPosition = 1799;

    explicit TQLYearUpDown(QWidget* Parent = nullptr);
    int Position() const { return FPosition; }
    void SetPosition(int Value) { FPosition = std::clamp(Value, EmptyPosition, TDateParts::MaxYear); }
    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

signals:
    void Stepped(int Delta);

private:
    QToolButton* FUp;
    QToolButton* FDown;
    int FPosition = EmptyPosition;
};

// A possibly imprecise date entered in parts: month and day drop-downs, a four-digit year with
// an up-down, and a button for the date dialog. Its value is a Tabulon date whose month or day
// may be 00.
class TQLDateCombo : public QWidget, public IQLBlackColorModeCompatible {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TQLDateCombo(QWidget* Parent = nullptr);

    int Year() const { return FParts.Year(); }
    void SetYear(int Value);
    int Month() const { return FParts.Month(); }
    void SetMonth(int Value);
    int Day() const { return FParts.Day(); }
    void SetDay(int Value);
    double TBDate() const { return FParts.TBDate(); }
    void SetTBDate(double Value);
    QString DateText() const { return FParts.DateText(FLongMonths); }
    QString Text() const { return FParts.Text(FLongMonths); }

    bool IncludeMonth() const { return FIncludeMonth; }
    // Off also clears IncludeDay, the month and the day.
    void SetIncludeMonth(bool Value);
    bool IncludeDay() const { return FIncludeDay; }
    // Only together with IncludeMonth; off clears the day.
    void SetIncludeDay(bool Value);
    bool IncludeBtn() const { return FIncludeBtn; }
    void SetIncludeBtn(bool Value);
    bool LongMonths() const { return FLongMonths; }
    void SetLongMonths(bool Value);
    bool TemplateField() const { return FTemplateField; }
    void SetTemplateField(bool Value);
    void SetBlackColorMode(bool Value) override;

    // The year written into the up-down and the year field.
    void updateYear();
    // Opens the date dialog on the date with its missing parts completed from today.
    void CalendarClick();

    TQLMonthCombo* MonthCombo() const { return FMonthCombo; }
    TQLDayCombo* DayCombo() const { return FDayCombo; }
    TQLYearEdit* YearEdit() const { return FYearEdit; }
    TQLYearUpDown* YearUpDown() const { return FYearUD; }
    TQLDateButton* CalendarButton() const { return FCalBtn; }

    TNotifyEvent OnChange;

protected:
    virtual void BuildControls();
    void changeEvent(QEvent* Event) override;

private:
    // The parts show Parts; with Notify, OnChange when they differ from before.
    void Show(const TDateParts& Parts, bool Notify = true);
    void FillDays();
    void MonthChosen();
    void DayChosen();
    void YearTyped(const QString& Text);
    void YearStepped(int Delta);

    TDateParts FParts;
    TQLMonthCombo* FMonthCombo = nullptr;
    TQLDayCombo* FDayCombo = nullptr;
    TQLYearEdit* FYearEdit = nullptr;
    TQLYearUpDown* FYearUD = nullptr;
    TQLDateButton* FCalBtn = nullptr;
    bool FIncludeMonth = true;
    bool FIncludeDay = true;
    bool FIncludeBtn = true;
    bool FLongMonths = false;
    bool FTemplateField = false;
    bool FBlackColorMode = false;
    bool FRebuilding = false;
    bool FYearChanging = false;
};
